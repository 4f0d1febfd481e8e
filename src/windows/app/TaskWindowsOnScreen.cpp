#include "app/views/TaskWindowsOnScreen.h"

#include "app/views/EndLogFileWindow.h"
#include "app/views/UtilitiesWindow.h"
#include "chromakey/views/ChromakeyFolderWindow.h"
#include "layout/views/DesignWindow.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/framework/windows/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewPlacement.h"

#include <QWidget>

#include <memory>

OSType TTaskWindowsOnScreen::PoseTaskWindow(short viewID) {
    if (!hasViewResource(viewID))
        return kTaskWindowMissing;
    std::unique_ptr<TWindow> window;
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

void TTaskWindowsOnScreen::RefreshUtilitiesWindow() {
    if (!gUtilitiesWindow || !gUtilitiesWindow->IsShown())
        return;
    gUtilitiesWindow->Select();
    if (auto* widget = widgetOf(*gUtilitiesWindow)) {
        widget->activateWindow();
        widget->update();
    }
}

TTaskWindowsOnScreen& taskWindowsOnScreen() {
    static TTaskWindowsOnScreen windows;
    return windows;
}
