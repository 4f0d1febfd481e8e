/*
 * Shows where a log file was saved and, on request, opens its folder; showEndLogFileWindow sets
 * the path before posing the window, as DoEvent works from it.
 */
#include "windows/app/EndLogFileWindow.h"

#include "app/DesktopOpening.h"
#include "platform/files/FileSpecs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <memory>

void TEndLogFileWindow::SetLogFile(const FSSpec& file) {
    // Cleared first, so the path of an earlier file is not kept when the lookup fails.
    fPath.clear();
    (void)pathFromFSSpec(&file, &fPath);
    if (auto* text = findSubViewAs<TStaticText>(*this, fourCC("file")))
        text->SetText(fPath.string());
}

void TEndLogFileWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == fourCC("reve") && !fPath.empty())
        (void)FinderLaunch({fPath.parent_path()});
    TWindow::DoEvent(eventNumber, source);
}

OSType showEndLogFileWindow(const FSSpec& logFile) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kEndLogFileViewID);
    auto* window = dynamic_cast<TEndLogFileWindow*>(made.get());
    // Null too when the view resource makes a window of another class.
    if (!window)
        return 0;
    window->SetLogFile(logFile);
    const OSType answer = PoseModally(*window);
    window->Show(false);
    return answer;
}
