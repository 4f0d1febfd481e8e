#pragma once
// A command object: work handed to the application's command queue (TApplication::PostCommand)
// that runs once, after the event being handled, when it reports itself ready. An undoable
// command is then kept as the application's last command, for the one level of Undo and Redo;
// any other is freed. A command that finishes later (a tracker following the mouse) is kept
// until it tells the application it is done (TApplication::CommandFinished).

#include "platform/framework/EventHandler.h"

class TCommand {
public:
    // The context is the handler the command belongs to (not owned); commands of this
    // framework are not undoable and cause no change unless a subclass says otherwise.
    explicit TCommand(CommandNumber commandNumber, TEventHandler* context = nullptr, bool canUndo = false,
                      bool causesChange = false);
    virtual ~TCommand() = default;
    TCommand(const TCommand&) = delete;
    TCommand& operator=(const TCommand&) = delete;

    CommandNumber GetCommandNumber() const { return fCommandNumber; }
    // Null once the context is destroyed.
    TEventHandler* GetContext() const { return fContext.get(); }
    void SetContext(TEventHandler* context) { fContext = context ? context->Reference() : CHandlerRef(); }
    bool CanUndo() const { return fCanUndo; }
    // A command that ended up doing nothing has nothing to undo.
    void SetCanUndo(bool canUndo) { fCanUndo = canUndo; }
    bool CausesChange() const { return fCausesChange; }

    // Whether the queue may run the command now; a command not ready keeps its place, and those
    // behind it wait, so commands always run in the order they were posted.
    virtual bool IsReadyToRun() const { return true; }
    virtual void DoIt() {}
    virtual void UndoIt() {}
    virtual void RedoIt() { DoIt(); }

    // What the queue calls; the base does the command. A command that goes on after its event
    // overrides it and answers IsFinishingLater until it is done.
    virtual void Process() { DoIt(); }
    virtual bool IsFinishingLater() const { return false; }

private:
    CommandNumber fCommandNumber;
    CHandlerRef fContext;
    bool fCanUndo;
    bool fCausesChange;
};
