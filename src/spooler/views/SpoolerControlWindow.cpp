/*
 * Shows the spooler's state in a window and passes its buttons on to the application. Refresh does
 * the showing and reads everything afresh from the application, because the window keeps no state
 * of its own. It runs after creation, after a button or close request, and at idle for as long as
 * the window is installed as a cohandler. Start and preferences go out as menu choices, Exit as a
 * request to quit.
 */
#include "spooler/views/SpoolerControlWindow.h"

#include "platform/framework/Application.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "spooler/app/SpoolerApplication.h"

#include <string_view>

namespace {

constexpr OSType kStatusText = fourCC("stat");
constexpr OSType kFolderText = fourCC("fold");
constexpr OSType kWaitingText = fourCC("wait");
constexpr OSType kStartButton = fourCC("strt");
constexpr OSType kPreferencesButton = fourCC("setg");
constexpr OSType kExitButton = fourCC("exit");
// Four times a second, as the loop rests between jobs.
constexpr UInt32 kRefreshTicks = 15;

// Null when there is no application or it is of another class, so callers test the result.
TSpoolerApplication* spoolerApplication() { return dynamic_cast<TSpoolerApplication*>(gApplication); }

// A label that already shows the text is not set again, so a refresh that finds nothing new leaves
// the labels alone. A missing label is passed over.
void setText(TView& window, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(window, identifier); label && label->GetText() != text)
        label->SetText(text);
}

void enable(TView& window, OSType identifier, bool enabled) {
    if (auto* control = findSubViewAs<TControl>(window, identifier); control && control->IsEnabled() != enabled)
        control->SetEnabled(enabled);
}

} // namespace

std::string startButtonTitle(bool running, bool neverStarted) {
    // Running takes precedence: `neverStarted` is not looked at while the loop runs.
    if (running)
        return "&Pause";
    return neverStarted ? "&Start\xE2\x80\xA6" : "&Resume\xE2\x80\xA6";
}

// Undoes the installation made in DoPostCreate, so the application does not go on calling a
// destroyed window.
TSpoolerControlWindow::~TSpoolerControlWindow() {
    if (gApplication)
        gApplication->InstallCohandler(this, false);
}

void TSpoolerControlWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    SetIdleFreq(kRefreshTicks);
    if (gApplication)
        gApplication->InstallCohandler(this, true);
    Refresh();
}

void TSpoolerControlWindow::Refresh() {
    TSpoolerApplication* application = spoolerApplication();
    if (!application)
        return;
    const TSpoolerCommands& commands = application->Commands();
    setText(*this, kStatusText, commands.Status());
    setText(*this, kFolderText, application->Session().spoolFolder.string());
    // Stays empty without a job loop, which blanks the line. With three jobs listed and one
    // current it reads "3, one of them being printed".
    std::string waiting;
    if (CSpoolerJobLoop* loop = application->JobLoop()) {
        TPrintJobTaskManager& manager = loop->Manager();
        waiting = std::to_string(manager.Scanner().JobList().Size());
        if (manager.HasCurrentJob())
            waiting += ", one of them being printed";
    }
    setText(*this, kWaitingText, waiting);
    // That the loop was never started is recognised by the status text, compared by its
    // characters.
    if (auto* start = findSubViewAs<TButton>(*this, kStartButton))
        start->SetTitle(startButtonTitle(commands.IsBackgroundPrintingEnabled(),
                                         commands.Status() == std::string_view(kNeverStartedStatus)));
    enable(*this, kStartButton, commands.IsCommandEnabled(kCmdStartPause));
    enable(*this, kPreferencesButton, commands.IsCommandEnabled(kCmdSpoolerSettings));
    enable(*this, kExitButton, commands.IsCommandEnabled(kCmdSpoolerQuit));
}

void TSpoolerControlWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    // Stays 0 for other events and for sources that are not views, so those fall through to
    // TWindow at the end.
    const OSType from = view && eventNumber == mButtonHit ? view->GetIdentifier() : 0;
    if (from == kStartButton || from == kPreferencesButton) {
        if (gApplication)
            gApplication->MenuChoice(from == kStartButton ? kCmdStartPause : kCmdSpoolerSettings);
        Refresh();
        return;
    }
    // Takes the same way as Close, so the button follows the same quit rule.
    if (from == kExitButton) {
        Close();
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

bool TSpoolerControlWindow::DoIdle(IdlePhase phase) {
    if (phase == idleContinue)
        Refresh();
    return false;
}

// With a spooler application the window only asks for the quit and does not close itself. The
// refresh afterwards shows the state that the request left.
void TSpoolerControlWindow::Close() {
    if (TSpoolerApplication* application = spoolerApplication())
        application->RequestQuit();
    else
        TWindow::Close();
    Refresh();
}

std::unique_ptr<TWindow> openSpoolerControlWindow() {
    // Loaded first and regardless of whether the window can then be made.
    LoadMenuBar(kSpoolerMenuBarID);
    std::unique_ptr<TWindow> window = NewTemplateWindow(kSpoolerControlWindowViewID);
    if (window)
        window->Show(true);
    return window;
}
