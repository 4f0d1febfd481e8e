/*
 * Wraps a command number in a TCommand that calls DoMenuCommand on its receiver when it runs. The
 * classes differ only in where DoIt finds the receiver: the command's context, or a reference to a
 * window or view. postMenuChoice takes another path, through Qt's event queue to MenuChoice.
 */
#include "platform/framework/PostedCommands.h"

#include "platform/framework/Application.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

UInt32 ticksNow() { return gApplication ? gApplication->Now() : TickCount(); }

} // namespace

TPostMenuCommand::TPostMenuCommand(long commandNumber, unsigned long delay)
    : TCommand(commandNumber, gApplication), fDelay(delay), fPostTicks(ticksNow()) {}

void TPostMenuCommand::DoIt() { DeliverTo(GetContext()); }

void TPostMenuCommand::DeliverTo(TEventHandler* receiver) {
    if (receiver)
        receiver->DoMenuCommand(GetCommandNumber());
}

TPostWindowMenuCommand::TPostWindowMenuCommand(TWindow* window, long commandNumber, unsigned long delay)
    : TPostMenuCommand(commandNumber, delay) {
    // A reference, not a pointer, so a window destroyed in the meantime reads as null and
    // DeliverTo drops the command.
    if (window)
        fTargetWindow = window->Reference();
}

void TPostWindowMenuCommand::DoIt() { DeliverTo(GetTargetWindow()); }

// The cast holds because the constructor stores only a TWindow's reference.
TWindow* TPostWindowMenuCommand::GetTargetWindow() const { return static_cast<TWindow*>(fTargetWindow.get()); }

TPostViewMenuCommand::TPostViewMenuCommand(TView* view, long commandNumber, unsigned long delay)
    : TPostMenuCommand(commandNumber, delay) {
    if (view)
        fTargetView = view->Reference();
}

void TPostViewMenuCommand::DoIt() { DeliverTo(GetTargetView()); }

TView* TPostViewMenuCommand::GetTargetView() const { return static_cast<TView*>(fTargetView.get()); }

void postMenuChoice(long commandNumber) {
    // Runs after this function has returned, so the number is captured by value and gApplication
    // is tested at that time.
    const auto choose = [commandNumber] {
        if (gApplication)
            gApplication->MenuChoice(commandNumber);
    };
    if (QCoreApplication* loop = QCoreApplication::instance())
        QMetaObject::invokeMethod(loop, choose, Qt::QueuedConnection);
    else
        choose();
}

void postMenuCommand(long commandNumber, unsigned long delay) {
    // Tested before new, since only PostCommand takes ownership of the command.
    if (gApplication)
        gApplication->PostCommand(new TPostMenuCommand(commandNumber, delay));
}

void postWindowMenuCommand(TWindow* window, long commandNumber, unsigned long delay) {
    if (gApplication)
        gApplication->PostCommand(new TPostWindowMenuCommand(window, commandNumber, delay));
}

void postViewMenuCommand(TView* view, long commandNumber, unsigned long delay) {
    if (gApplication)
        gApplication->PostCommand(new TPostViewMenuCommand(view, commandNumber, delay));
}
