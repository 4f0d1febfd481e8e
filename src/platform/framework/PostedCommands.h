#pragma once
// Menu commands posted for later: a command number delivered to the application, a window or a
// view once the event being handled is over, in the order of posting, straight to the
// receiver's DoMenuCommand whatever the menus' enabling says. A caller makes one with new and
// hands it to gApplication->PostCommand, which owns it from then on.
//
// The delay is recorded with the tick count at creation, and does not hold the command back:
// callers rely only on the command running after their own event. A window or view that is
// destroyed before its command runs receives nothing.

#include "platform/framework/Command.h"

class TView;
class TWindow;

class TPostMenuCommand : public TCommand {
public:
    TPostMenuCommand(long commandNumber, unsigned long delay);
    // Delivers to the application the command was posted to.
    void DoIt() override;

    unsigned long GetDelay() const { return fDelay; }
    UInt32 GetPostTicks() const { return fPostTicks; }

protected:
    // Delivers the command number to `receiver` when it still exists.
    void DeliverTo(TEventHandler* receiver);

private:
    unsigned long fDelay;
    UInt32 fPostTicks;
};

class TPostWindowMenuCommand : public TPostMenuCommand {
public:
    TPostWindowMenuCommand(TWindow* window, long commandNumber, unsigned long delay);
    void DoIt() override;
    // Null once the window is destroyed.
    TWindow* GetTargetWindow() const;

private:
    CHandlerRef fTargetWindow;
};

class TPostViewMenuCommand : public TPostMenuCommand {
public:
    TPostViewMenuCommand(TView* view, long commandNumber, unsigned long delay);
    void DoIt() override;
    // Null once the view is destroyed.
    TView* GetTargetView() const;

private:
    CHandlerRef fTargetView;
};

// A menu item chosen (by the mouse or its shortcut): the choice runs as
// TApplication::MenuChoice once the event that chose it is over, in the loop that delivered it
// (a modal pose's included), so that the command may close the window, menu bar or menu that
// chose it. At once when the program has no event loop object.
void postMenuChoice(long commandNumber);

// Shorthands for the common case: make the command and post it to gApplication (nothing
// happens when there is no application).
void postMenuCommand(long commandNumber, unsigned long delay = 0);
void postWindowMenuCommand(TWindow* window, long commandNumber, unsigned long delay = 0);
void postViewMenuCommand(TView* view, long commandNumber, unsigned long delay = 0);
