/*
 * Poses a modal window that names a log file and can open the folder holding it. The window gets
 * its path before it is posed, and the caller gets the answer, or 0 when the template yields no
 * window of this class.
 */
#include "app/views/EndLogFileWindow.h"

#include "platform/files/FileSpecs.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QDesktopServices>
#include <QUrl>

#include <memory>
#include <utility>

namespace {

void openInDesktop(const std::filesystem::path& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

FolderRevealer gRevealer = openInDesktop;

} // namespace

FolderRevealer setFolderRevealer(FolderRevealer revealer) {
    // An empty revealer puts the desktop opener back, so gRevealer stays callable; the previous
    // one is returned so that a caller can restore it.
    return std::exchange(gRevealer, revealer ? std::move(revealer) : FolderRevealer(openInDesktop));
}

void TEndLogFileWindow::SetLogFile(const FSSpec& file) {
    // While the path is empty, DoEvent skips the reveal.
    fPath.clear();
    (void)pathFromFSSpec(&file, &fPath);
    if (auto* text = findSubViewAs<TStaticText>(*this, fourCC("file")))
        text->SetText(fPath.string());
}

void TEndLogFileWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == fourCC("reve") && !fPath.empty())
        gRevealer(fPath.parent_path());
    TWindow::DoEvent(eventNumber, source);
}

OSType showEndLogFileWindow(const FSSpec& logFile) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kEndLogFileViewID);
    auto* window = dynamic_cast<TEndLogFileWindow*>(made.get());
    if (!window)
        return 0;
    window->SetLogFile(logFile);
    const OSType answer = PoseModally(*window);
    window->Show(false);
    return answer;
}
