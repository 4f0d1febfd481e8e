/*
 * Runs the utilities window, from which the operator starts the station's side tasks. An event's
 * source is looked up by identifier in two tables, one of buttons with the function each starts
 * and one of layout popups. The return button, Escape and the close box all post the same command
 * back to the main window. The window is destroyed by closeUtilitiesWindow, not by its own Close.
 */
#include "windows/app/UtilitiesWindow.h"

#include "app/CommandDispatch.h"
#include "app/StationWindows.h"
#include "app/UtilityLaunchers.h"
#include "windows/capture/kodak/KodakUtilWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "utilities/operator/ProgressIndicator.h"

#include <memory>

TUtilitiesWindow* gUtilitiesWindow = nullptr;

namespace {

// Owns the window, while gUtilitiesWindow is the plain pointer others look at; GoToUtilitiesWindow
// sets both together.
std::unique_ptr<TWindow> gOwned;

void postReturnToMain() {
    if (gApplication)
        gApplication->PostCommand(new TPostMenuCommand(cReturnToMain, 0));
}

struct tLauncher {
    OSType source;
    void (*launch)();
};

constexpr tLauncher kLaunchers[] = {
    {fourCC("imov"), GoToImportWindow},
    {fourCC("uplf"), GoToInternetUploadWindow},
    {fourCC("bckp"), GoToBackupWindow},
    {fourCC("dels"), GoToDeleteSittingFolderWindow},
    {fourCC("pckw"), GoToSetupPackageWindow},
    {fourCC("fmkd"), GoToFormatCardWindow},
    {fourCC("kodu"), runKodakUtilWindow},
    {fourCC("node"), GoToNodeWindow},
    {fourCC("tmpl"), GoToTemplateWindow},
    {fourCC("chtp"), GoToChromaKeyTemplateWindow},
    {fourCC("dtbs"), GoToStudentDatabaseWindow},
    {fourCC("colo"), GoToCompileLogFile},
};

// The layout popups: item 3 makes a new layout of the type, item 4 opens one.
struct tLayoutPopup {
    OSType popup;
    OSType fileType;
};

constexpr tLayoutPopup kLayoutPopups[] = {
    {fourCC("pop7"), kNodeFileType},
    {fourCC("pop8"), kTemplateFileType},
    {fourCC("pop9"), kChromaKeyTemplateFileType},
};

} // namespace

// Clears the shared pointer only if it means this window, so one discarded before it was taken up
// leaves the current one alone.
TUtilitiesWindow::~TUtilitiesWindow() {
    if (gUtilitiesWindow == this)
        gUtilitiesWindow = nullptr;
}

void TUtilitiesWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // Burning a CD is not offered here.
    if (auto* burn = findSubViewAs<TControl>(*this, fourCC("burn")))
        burn->Show(false);
}

void TUtilitiesWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    // A source that is no view gets 0, which matches no entry in the tables, so the popup cast
    // below never meets a null view.
    const OSType from = view ? view->GetIdentifier() : 0;
    for (const tLauncher& launcher : kLaunchers)
        if (from == launcher.source) {
            launcher.launch();
            return;
        }
    if (from == fourCC("rtrn")) {
        postReturnToMain();
        return;
    }
    for (const tLayoutPopup& layout : kLayoutPopups)
        if (from == layout.popup) {
            const short item = static_cast<TPopup*>(view)->GetChosenItem();
            if (item == 3)
                CreateNewLayout(layout.fileType);
            else if (item == 4)
                EditExistingLayout(layout.fileType);
            return;
        }
    // Events of other sources stop here.
    (void)eventNumber;
}

void TUtilitiesWindow::DoKeyEvent(const tKeyEvent& event) {
    const bool progressShown = gProgressIndicator && gProgressIndicator->IsVisible();
    // 27 is Escape. While the progress indicator shows, the key goes on to the base window and
    // does not leave the utilities.
    if (event.character == 27 && !progressShown) {
        postReturnToMain();
        return;
    }
    TWindow::DoKeyEvent(event);
}

void TUtilitiesWindow::Close() { postReturnToMain(); }

// A second call while the window exists does nothing. The main window is hidden only after the new
// one is made, so a failure leaves the operator where he was.
void GoToUtilitiesWindow() {
    if (gUtilitiesWindow)
        return;
    std::unique_ptr<TWindow> made = NewTemplateWindow(kUtilitiesViewID);
    auto* window = dynamic_cast<TUtilitiesWindow*>(made.get());
    if (!window)
        return;
    gOwned = std::move(made);
    gUtilitiesWindow = window;
    stationWindows().HideMainWindow();
    window->Show(true);
    window->Select();
}

void closeUtilitiesWindow() {
    if (!gUtilitiesWindow)
        return;
    gUtilitiesWindow->Show(false);
    // The destructor run here sets gUtilitiesWindow to null, which lets the window be opened anew
    // and makes a second close harmless.
    gOwned.reset();
}
