/*
 * Runs the program's command queue, undo state and idle time on top of Qt's event loop. Posted
 * commands leave the queue from the head, one at a time, through a queued Qt call or an explicit
 * dispatch; each runs inside HandleEvent and is then kept for undo, held until CommandFinished, or
 * freed. fEventDepth is the shared guard: while it is above zero no command is dispatched and
 * objects given to deleteAfterEvent wait. The end of the outermost event releases them and plans
 * the next dispatch and idle pass.
 */
#include "platform/framework/Application.h"

#include "platform/framework/CommandEnabling.h"
#include "platform/framework/DeleteAfterEvent.h"
#include "platform/framework/WindowTargets.h"
#include "platform/toolbox/Diagnostics.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>

TApplication* gApplication = nullptr;

namespace {

void reportFailure(const std::string& what) {
    reportDiagnostic(tDiagnostic{eDiagnosticCategory::framework, "An event failed: " + what, 0, noErr, {}, what});
}

// Ticks to milliseconds for the idle timer, at least one tick so that a handler idling at
// every pass does not spin the processor.
int idleIntervalMs(UInt32 ticks) {
    const UInt64 clamped = ticks < 1 ? 1 : ticks;
    // One tick gives 1 * 1000 / 60 = 16 ms. The product is taken in 64 bits so that a large tick
    // count cannot overflow, and the cap of one day keeps the result within int.
    return int(std::min<UInt64>(clamped * 1000 / 60, 24 * 60 * 60 * 1000));
}

// QPointer turns null when its object is destroyed by someone else, such as its parent, so a
// waiting object is not deleted twice.
std::vector<QPointer<QObject>>& heldUntilEventIsOver() {
    static std::vector<QPointer<QObject>> objects;
    return objects;
}

// Even now the Qt event that carried the one just handled (a click, a menu's choice, a socket's
// read) may be on the stack: Qt's deferred delete waits until its loop has it back.
void releaseAfterEvent() {
    // The list is taken out first: a destructor that handles an event of its own comes back here
    // and must not change the vector being walked.
    std::vector<QPointer<QObject>> objects = std::move(heldUntilEventIsOver());
    heldUntilEventIsOver().clear();
    for (const QPointer<QObject>& object : objects) {
        if (!object)
            continue;
        if (QCoreApplication::instance())
            object->deleteLater();
        else
            delete object.data();
    }
}

} // namespace

void deleteAfterEvent(QObject* object) {
    if (!object)
        return;
    // Outside an event the object is deleted at once, so callers must not use it after this call.
    if (gApplication && gApplication->IsHandlingEvent())
        heldUntilEventIsOver().emplace_back(object);
    else
        delete object;
}

// The Qt side of the loop: exists only while Run runs it, so that outside Run the queue is
// driven by the explicit dispatch calls alone.
struct TApplication::CLoop {
    // Receiver of the timer connection and the queued dispatch calls. Destroying it drops those
    // still pending, so none of them reaches a destroyed application.
    QObject context;
    QTimer idleTimer;
    QEventLoop* eventLoop = nullptr;
    bool dispatchScheduled = false;
};

TApplication::TApplication() : fLoop(std::make_unique<CLoop>()) {
    fPreviousApplication = gApplication;
    gApplication = this;
    fIdle.InstallIdler(this);
    // PlanIdle starts the timer anew for each wait, with the interval that fits then.
    fLoop->idleTimer.setSingleShot(true);
    QObject::connect(&fLoop->idleTimer, &QTimer::timeout, &fLoop->context, [this] { IdleTimerFired(); });
}

TApplication::~TApplication() {
    releaseAfterEvent();
    // The commands are freed while gApplication still names this object, so their destructors can
    // reach it.
    fCommands.clear();
    fFinishingLater.clear();
    fLastCommand.reset();
    if (gApplication == this)
        gApplication = fPreviousApplication;
}

void TApplication::DoInitialState() {}

void TApplication::Close() {
    fClosed = true;
    fLoop->idleTimer.stop();
    // There is no loop yet when DoInitialState closes the application; Run then sees fClosed and
    // starts none.
    if (fLoop->eventLoop)
        fLoop->eventLoop->exit(0);
}

void TApplication::DoMenuCommand(CommandNumber command) {
    switch (command) {
    case cQuit:
        Close();
        break;
    case cUndo:
        forgetCommandWithoutContext();
        if (fLastCommand && !fLastCommandUndone) {
            // The flag turns before UndoIt runs, so code called from it already sees the command
            // as undone.
            fLastCommandUndone = true;
            fLastCommand->UndoIt();
        }
        break;
    case cRedo:
        forgetCommandWithoutContext();
        if (fLastCommand && fLastCommandUndone) {
            fLastCommandUndone = false;
            fLastCommand->RedoIt();
        }
        break;
    default:
        break;
    }
}

void TApplication::DoSetupMenus() {
    TEventHandler::DoSetupMenus();
    forgetCommandWithoutContext();
    Enable(cUndo, fLastCommand && !fLastCommandUndone);
    Enable(cRedo, fLastCommand && fLastCommandUndone);
}

int TApplication::Run() {
    std::unique_ptr<QCoreApplication> ownQtApplication;
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv, so they must outlive it.
        static int argc = 1;
        static char name[] = "vorn";
        static char* argv[] = {name, nullptr};
        ownQtApplication = std::make_unique<QCoreApplication>(argc, argv);
    }
    fRunning = true;
    HandleEvent([this] { DoInitialState(); });
    if (!fClosed) {
        QEventLoop eventLoop;
        fLoop->eventLoop = &eventLoop;
        // Commands posted by DoInitialState could not be scheduled while eventLoop was null, so
        // the first dispatch is started here.
        ScheduleDispatch();
        PlanIdle();
        eventLoop.exec();
        fLoop->eventLoop = nullptr;
    }
    fLoop->idleTimer.stop();
    fRunning = false;
    return 0;
}

void TApplication::PostCommand(TCommand* command) { PostCommand(std::unique_ptr<TCommand>(command)); }

void TApplication::PostCommand(std::unique_ptr<TCommand> command) {
    if (!command)
        return;
    // A null context later means that the command's handler is gone and drops its undo, so a
    // command posted without one is tied to the application.
    if (!command->GetContext())
        command->SetContext(this);
    fCommands.push_back(std::move(command));
    ScheduleDispatch();
}

// Looks at the head alone: a command that is not ready holds back those behind it, which keeps the
// posted order.
bool TApplication::HeadIsReady() const { return !fCommands.empty() && fCommands.front()->IsReadyToRun(); }

void TApplication::ScheduleDispatch() {
    // At most one dispatch call is pending at a time. The refusals here are made good later:
    // HandleEvent schedules again when the outermost event ends, and the idle timer does so for a
    // head that was not ready.
    if (!fLoop->eventLoop || fLoop->dispatchScheduled || fEventDepth > 0 || !HeadIsReady())
        return;
    fLoop->dispatchScheduled = true;
    // One command per Qt event, so the program's other events interleave in the order they came.
    QMetaObject::invokeMethod(
        &fLoop->context,
        [this] {
            // Cleared first so that the next call can be scheduled. If a nested loop delivers this
            // call inside an event, DispatchNextEvent declines.
            fLoop->dispatchScheduled = false;
            DispatchNextEvent();
            ScheduleDispatch();
            PlanIdle();
        },
        Qt::QueuedConnection);
}

void TApplication::HandleEvent(const std::function<void()>& handle) {
    fIdle.EndIdle();
    ++fEventDepth;
    // Catching here keeps exceptions out of Qt's event loop and makes sure that the depth is
    // counted down again.
    try {
        handle();
    } catch (const std::exception& failure) {
        reportFailure(failure.what());
    } catch (...) {
        reportFailure("unknown failure");
    }
    --fEventDepth;
    if (fEventDepth == 0) {
        releaseAfterEvent();
        ScheduleDispatch();
        PlanIdle();
    }
}

bool TApplication::DispatchNextEvent() {
    if (fClosed || fEventDepth > 0 || !HeadIsReady())
        return false;
    // The command leaves the queue before it runs, and this local owns it until Settle, so posting
    // from Process cannot disturb it.
    std::unique_ptr<TCommand> command = std::move(fCommands.front());
    fCommands.pop_front();
    TCommand* running = command.get();
    HandleEvent([&] { running->Process(); });
    // HandleEvent may already have queued the next dispatch, but that waits for the Qt loop, so
    // this command is settled first. One whose Process threw is settled too.
    Settle(std::move(command));
    return true;
}

void TApplication::Settle(std::unique_ptr<TCommand> command) {
    if (command->IsFinishingLater())
        fFinishingLater.push_back(std::move(command));
    else
        Commit(std::move(command));
}

void TApplication::Commit(std::unique_ptr<TCommand> command) {
    // A command that cannot be undone is freed here and leaves the earlier undoable one in place
    // for Undo.
    if (!command->CanUndo())
        return;
    fLastCommand = std::move(command);
    fLastCommandUndone = false;
}

void TApplication::CommandFinished(TCommand* command) {
    const auto it = std::find_if(fFinishingLater.begin(), fFinishingLater.end(),
                                 [command](const auto& held) { return held.get() == command; });
    if (it == fFinishingLater.end())
        return;
    std::unique_ptr<TCommand> finished = std::move(*it);
    fFinishingLater.erase(it);
    // This may free the command, so one that reports itself finished must not touch its members
    // afterwards.
    Commit(std::move(finished));
}

size_t TApplication::RunEvents(size_t maxEvents) {
    size_t ran = 0;
    while (ran < maxEvents && DispatchNextEvent())
        ++ran;
    return ran;
}

size_t TApplication::RunUntilIdle(size_t maxEvents) {
    size_t ran = 0;
    while (!fClosed && ran < maxEvents) {
        ran += RunEvents(maxEvents - ran);
        // Inside an event nothing can be dispatched, so a ready head would keep this loop turning
        // forever. With three ready commands and a limit of 2, it stops here with one still
        // queued.
        if (fClosed || ran >= maxEvents || fEventDepth > 0)
            break;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        fIdle.RunIdlePass();
        // Checked last, because Qt's events and the idle pass may have posted commands or made the
        // head ready.
        if (!HeadIsReady())
            break;
    }
    return ran;
}

void TApplication::PlanIdle() {
    if (!fLoop->eventLoop || fClosed)
        return;
    if (!fCommands.empty()) {
        // A command that is not ready yet is looked at again a tick later.
        if (!HeadIsReady())
            fLoop->idleTimer.start(idleIntervalMs(1));
        return;
    }
    const UInt32 ticks = fIdle.TicksUntilNextIdle();
    // No idler is due, so the timer rests until a later event plans again.
    if (ticks >= kMaxIdleTime)
        fLoop->idleTimer.stop();
    else
        fLoop->idleTimer.start(idleIntervalMs(ticks));
}

void TApplication::IdleTimerFired() {
    if (fEventDepth > 0 || fClosed)
        return;
    // While commands wait, no idle pass runs; the timer then serves to look at the head again.
    if (fCommands.empty())
        fIdle.RunIdlePass();
    ScheduleDispatch();
    PlanIdle();
}

TEventHandler* TApplication::GetTarget() const {
    TEventHandler* target = fTarget.get();
    return target ? target : const_cast<TApplication*>(this);
}

void TApplication::SetTarget(TEventHandler* target) { fTarget = target ? target->Reference() : CHandlerRef(); }

void TApplication::SetupTheMenus() {
    DisableAllCommands();
    chainStartOf(menuTargetOf(GetTarget()))->HandleSetupMenus();
}

bool TApplication::MenuChoice(CommandNumber command) {
    // A fresh pass, so the check below goes by the present state and not by that of the last menu
    // set-up.
    SetupTheMenus();
    if (!IsCommandEnabled(command))
        return false;
    HandleEvent([&] { chainStartOf(menuTargetOf(GetTarget()))->HandleMenuCommand(command); });
    return true;
}

void TApplication::InstallCohandler(TEventHandler* handler, bool install) {
    // The constructor installed the application as an idler; ignoring it here keeps it from being
    // added twice or removed.
    if (handler == this)
        return;
    if (install)
        fIdle.InstallIdler(handler);
    else
        fIdle.RemoveIdler(handler);
}

void TApplication::forgetCommandWithoutContext() {
    if (fLastCommand && !fLastCommand->GetContext())
        ForgetLastCommand(fLastCommand.get());
}

void TApplication::ForgetLastCommand(const TCommand* command) {
    if (!command || fLastCommand.get() != command)
        return;
    fLastCommand.reset();
    fLastCommandUndone = false;
}
