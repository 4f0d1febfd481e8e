#pragma once
// The application object: the end of every handler chain, the owner of the command queue and
// the idle scheduler, and the event loop, which runs on Qt's core event loop. Every event the
// program handles goes through HandleEvent, so idle time ends before it and the commands it
// posts run after it, one per event, in the order they were posted. Nothing queued runs inside
// another event: a nested event loop (a modal window, a progress call) dispatches no commands.
//
// Headless runs and tests drive the same queue without waiting: DispatchNextEvent, RunEvents
// and RunUntilIdle, with the clock of their choice (SetTickSource).

#include "platform/framework/Command.h"
#include "platform/framework/EventHandler.h"
#include "platform/framework/IdleWork.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TApplication : public TEventHandler {
public:
    TApplication();
    ~TApplication() override;

    // Start-up work, run by Run as the first event; the commands it posts run after it.
    virtual void DoInitialState();
    // Shutdown; the base ends the event loop and no queued command runs afterwards. Overrides do
    // their own shutdown and then call the base.
    virtual void Close();
    // The end of every chain: cQuit closes the application, cUndo and cRedo act on the last
    // undoable command; other numbers are not handled.
    void DoMenuCommand(CommandNumber command) override;
    // Enables cUndo while the last undoable command is done and cRedo while it is undone, as
    // long as the handler it acts on is there.
    void DoSetupMenus() override;

    // Runs DoInitialState, then the event loop until Close; makes a QCoreApplication when the
    // program has none. Answers the exit code, 0.
    int Run();
    bool IsRunning() const { return fRunning; }
    bool IsClosed() const { return fClosed; }

    // The queue owns the command from here on and frees it after it ran (or at destruction).
    void PostCommand(TCommand* command);
    void PostCommand(std::unique_ptr<TCommand> command);
    size_t CountPendingCommands() const { return fCommands.size(); }
    // A command that finished later is done: it is kept for Undo when it can be undone, else
    // freed. Does nothing for a command the application does not hold.
    void CommandFinished(TCommand* command);
    // The last undoable command that ran (null when none), and whether it is undone.
    TCommand* GetLastCommand() const { return fLastCommand.get(); }
    bool IsLastCommandUndone() const { return fLastCommandUndone; }

    // Handles one event: ends the idle time, runs `handle`, then lets the queue and the idle
    // continue. A failure thrown out of it is reported and the loop goes on.
    void HandleEvent(const std::function<void()>& handle);
    bool IsHandlingEvent() const { return fEventDepth > 0; }

    // The handler that menu choices go to first; the application when none is set or it is gone.
    TEventHandler* GetTarget() const;
    void SetTarget(TEventHandler* target);
    // A menu set-up pass over the target chain (CommandEnabling.h).
    void SetupTheMenus();
    // A menu choice: answers false, and does nothing, when the command is not enabled.
    bool MenuChoice(CommandNumber command);

    // The application idles first, then the cohandlers in the order they were installed.
    TIdleScheduler& GetIdleScheduler() { return fIdle; }
    void InstallCohandler(TEventHandler* handler, bool install);
    void SetTickSource(TickSource ticks) { fIdle.SetTickSource(std::move(ticks)); }
    UInt32 Now() const { return fIdle.Now(); }

    // Runs the oldest posted command when it is ready; false when there is none to run, inside
    // another event, or after Close.
    bool DispatchNextEvent();
    // Dispatches up to `maxEvents` commands; answers how many ran.
    size_t RunEvents(size_t maxEvents);
    // Dispatches commands, delivers Qt's pending events and runs idle passes until nothing more
    // is waiting or `maxEvents` commands ran; answers how many commands ran.
    // A failure that escapes an event is reported as a framework diagnostic ("An event failed: "
    // and its text; the text alone as the detail) and the queue goes on.
    size_t RunUntilIdle(size_t maxEvents = 100000);

private:
    struct CLoop;
    bool HeadIsReady() const;
    // After a command's Process: keeps it while it finishes later, else commits it.
    void Settle(std::unique_ptr<TCommand> command);
    void Commit(std::unique_ptr<TCommand> command);
    // A last command whose context is gone (its window closed) has nothing left to undo: it is
    // forgotten, and a new window offers no Undo that does nothing.
    void forgetCommandWithoutContext();
    void ScheduleDispatch();
    void PlanIdle();
    void IdleTimerFired();

    std::unique_ptr<CLoop> fLoop;
    std::deque<std::unique_ptr<TCommand>> fCommands;
    std::vector<std::unique_ptr<TCommand>> fFinishingLater;
    std::unique_ptr<TCommand> fLastCommand;
    bool fLastCommandUndone = false;
    TIdleScheduler fIdle;
    CHandlerRef fTarget;
    TApplication* fPreviousApplication = nullptr;
    int fEventDepth = 0;
    bool fRunning = false;
    bool fClosed = false;

public:
    // Drops the last undoable command when it is `command` (its window or object went, so there
    // is nothing left for it to undo): Undo and Redo are off until the next command.
    void ForgetLastCommand(const TCommand* command);
};

// The one application object of the program; null when there is none.
extern TApplication* gApplication;
