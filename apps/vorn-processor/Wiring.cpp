#include "Wiring.h"

#include "platform/framework/Alerts.h"
#include "platform/framework/Displays.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/WindowTargets.h"
#include "windows/framework/WindowWidgets.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <atomic>

namespace {

std::atomic<bool> gQuitSignalled{false};

extern "C" void noteQuitSignal(int) { gQuitSignalled = true; }

} // namespace

CProcessorScreenWiring::CProcessorScreenWiring() {
    fInstallations.Install(gAlertPresenter, static_cast<MAlertPresenter*>(&fAlertWindows));
    fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fScreenDisplays));
    fInstallations.Install(gFileDialogPresenter, static_cast<MFileDialogPresenter*>(&fFileDialogWindows));
    // The progress window's redraw paints what every window has waiting.
    fInstallations.Install(gUpdateAllWindowsHook, UpdateAllWindowsHook(paintWindowsThatNeedIt));
    // The menus serve the window in front, without a click into it.
    fInstallations.Install(gMenuTargetRule, &frontWindowTarget);
    // Somebody is there to answer: the spooler shows its messages.
    setMessagePolicy(MessagePolicy::spooler);
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &fPreviousInterrupt);
    sigaction(SIGTERM, &action, &fPreviousTerminate);
    // The timer fires in a modal window's loop too, where the application's idle time does not.
    QObject::connect(&fSignalWatch, &QTimer::timeout, [] {
        if (StopRequested())
            refuseModalPoses();
    });
    fSignalWatch.start(250);
}

CProcessorScreenWiring::~CProcessorScreenWiring() {
    fSignalWatch.stop();
    sigaction(SIGINT, &fPreviousInterrupt, nullptr);
    sigaction(SIGTERM, &fPreviousTerminate, nullptr);
    fInstallations.Restore();
}

bool CProcessorScreenWiring::StopRequested() { return gQuitSignalled.load(); }
