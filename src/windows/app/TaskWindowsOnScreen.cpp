/*
 * Answers the launchers' requests for task windows. A view resource is posed modally and its
 * answer returned, layouts and the finished log go to their own windows, and the utilities window
 * is brought forward again when a task is done with it.
 */
#include "windows/app/TaskWindowsOnScreen.h"

#include "windows/app/EndLogFileWindow.h"
#include "windows/app/UtilitiesWindow.h"
#include "windows/chromakey/ChromakeyFolderWindow.h"
#include "windows/layout/DesignWindow.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewPlacement.h"

#include <QWidget>

#include <memory>

OSType TTaskWindowsOnScreen::PoseTaskWindow(short viewID) {
    if (!hasViewResource(viewID))
        return kTaskWindowMissing;
    std::unique_ptr<TWindow> window;
    // A resource that is there may still fail to become a window; the launcher gets the same
    // answer as for a missing one.
    try {
        window = NewTemplateWindow(viewID);
    } catch (const TFailure&) {
        return kTaskWindowMissing;
    }
    const OSType answer = PoseModally(*window);
    window->Show(false);
    return answer;
}

bool TTaskWindowsOnScreen::NewLayout(OSType fileType) {
    newLayoutInDesigner(fileType, nullptr);
    return true;
}

bool TTaskWindowsOnScreen::OpenLayout(OSType fileType, const FSSpec& file, TWindow* returnTo) {
    // A file the reader refuses was named to the operator by the reader: the designer is there.
    openLayoutFileInDesigner(fileType, file, returnTo);
    return true;
}

OSType TTaskWindowsOnScreen::PickChromaKeyTemplate(FSSpec* file) {
    return pickChromaKeyTemplate(file, thumbnailStripHeight(getMyPreviewPrefs()->thumbnailSize));
}

bool TTaskWindowsOnScreen::ReportCompiledLog(const FSSpec& logFile) {
    showEndLogFileWindow(logFile);
    return true;
}

// Does nothing unless the window is shown, so a hidden one is not brought up. Activating gives it
// the keys, and update asks Qt for a repaint.
void TTaskWindowsOnScreen::RefreshUtilitiesWindow() {
    if (!gUtilitiesWindow || !gUtilitiesWindow->IsShown())
        return;
    gUtilitiesWindow->Select();
    if (auto* widget = widgetOf(*gUtilitiesWindow)) {
        widget->activateWindow();
        widget->update();
    }
}

// Made on the first call and kept until the program ends.
TTaskWindowsOnScreen& taskWindowsOnScreen() {
    static TTaskWindowsOnScreen windows;
    return windows;
}
