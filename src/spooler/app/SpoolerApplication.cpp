#include "spooler/app/SpoolerApplication.h"

#include "platform/framework/CommandEnabling.h"
#include "platform/framework/PostedCommands.h"
#include "spooler/loop/JobWorker.h"

namespace {

TSpoolerCommands::tHooks commandHooks(TSpoolerApplication& application, const TSpoolerApplication::tHooks& hooks,
                                      std::unique_ptr<CSpoolerJobLoop>& jobLoop, const tSpoolerSession& session) {
    TSpoolerCommands::tHooks commands;
    commands.windows = hooks.windows;
    commands.createJobLoop = [&jobLoop, &session]() -> TPrintJobTaskManager* {
        jobLoop = std::make_unique<CSpoolerJobLoop>(session);
        return &jobLoop->Manager();
    };
    if (hooks.askToEmpty)
        commands.askToEmpty = hooks.askToEmpty;
    commands.endProgram = [&application] { application.Close(); };
    return commands;
}

// The idle frequency for a rest, in ticks (1/60 s).
UInt32 restTicks(std::chrono::milliseconds rest) { return UInt32(rest.count() * 60 / 1000); }

} // namespace

TSpoolerApplication::TSpoolerApplication(const tSpoolerSession& session, tHooks hooks)
    : fSession(session), fHooks(std::move(hooks)),
      fCommands(session.spoolFolder, commandHooks(*this, fHooks, fJobLoop, session)) {
    // Until the loop exists only the stop check idles.
    SetIdleFreq(restTicks(std::chrono::milliseconds(250)));
}

TSpoolerApplication::~TSpoolerApplication() = default;

void TSpoolerApplication::DoInitialState() {
    TApplication::DoInitialState();
    fCommands.CheckForSpecialStartup(fHooks.shiftHeldAtStart);
    postMenuCommand(kCmdCreateJobLoop);
}

void TSpoolerApplication::DoMenuCommand(CommandNumber command) {
    if (fCommands.DoMenuCommand(command)) {
        planNextPass();
        return;
    }
    // A quit the rule does not allow now (the loop runs) is no quit.
    if (command == kCmdSpoolerQuit)
        return;
    TApplication::DoMenuCommand(command);
}

void TSpoolerApplication::DoSetupMenus() {
    TApplication::DoSetupMenus();
    for (long command : kSpoolerMenuCommands)
        Enable(command, fCommands.IsCommandEnabled(command));
}

bool TSpoolerApplication::DoIdle(IdlePhase phase) {
    if (phase != idleContinue)
        return false;
    if (fHooks.stopRequested && fHooks.stopRequested()) {
        fCommands.EnableBackgroundPrinting(false);
        Close();
        return false;
    }
    // An alert shown inside a step runs a nested event loop, whose idle time must not start
    // another step of the same job.
    if (fJobLoop && !fJobLoop->Manager().IsBusyWithTask())
        jobWorkerPass(fJobLoop->Manager());
    planNextPass();
    return false;
}

void TSpoolerApplication::planNextPass() {
    if (fJobLoop)
        SetIdleFreq(restTicks(jobWorkerRest(fJobLoop->Manager())));
}

bool TSpoolerApplication::RequestQuit() {
    if (!fCommands.JobLoopExists()) {
        Close();
        return true;
    }
    return fCommands.DoScriptCommand(kScriptCommandQuit) == tScriptAnswer::quit;
}
