#pragma once
// A window on its top-level widget: the close box asks the window to Close, keys that no control
// took reach the window's handler chain (Escape 27, Return 13, the arrows 28 to 31, other
// characters as Mac OS Roman), and activating the window brings it to the front of the
// framework's list and makes it the target of menu commands. A command key pressed in a window
// without a menu bar (a tool window) chooses the item of the front window's bar. Help balloons and
// tool-tips show over every window, active or not.
//
// The keyboard is kept as a window manager keeps it, for displays without one: a window that
// shows takes the keys (not a palette, nor one shown without activation), and when the window
// holding them goes, or a modal pose or dialog ends, the modal window or the front window that
// takes the menus gets them back.
//
// Modal task windows: PoseModally shows the window and runs a nested event loop until a
// dismissing view is pressed ('ok  ', 'canc' or a button whose property `dismisses` is true),
// answering its identifier. Return presses the default button, Escape and the close box 'canc'.
// The posed window is asked to the front with the keys in its first text field (tab order), unless
// its set-up already gave the focus to one of its views.

#include "platform/framework/Views.h"

#include <functional>
#include <memory>

class QObject;
class QWidget;

// Calls `resized` each time the widget changes size, for as long as the answer lives.
std::unique_ptr<QObject> watchResize(QWidget& widget, std::function<void()> resized);

// A window that checks its own values when OK is pressed (one that shows a refusal beside its
// field rather than in an alert): OK dismisses it only when CheckBeforeOK answers true.
class MChecksBeforeOK {
public:
    virtual ~MChecksBeforeOK() = default;
    virtual bool CheckBeforeOK() = 0;
};

void attachWindowWidget(TWindow& window, QWidget* widget);

// A window whose clicks leave the keyboard where it was (a palette of tools, a strip of
// thumbnails): it never accepts the focus, nor any of its controls, so the keys and their
// shortcuts keep acting on the window the operator works in.
void keepOffTheKeyboard(QWidget& top);

// Shows the window, the keys left with the window that holds them: a floating window that takes
// them as it opens (the slide show's controls) does not take them when it only comes back (Tab),
// nor does the spooler the station starts on its own.
void showLeavingTheKeys(TWindow& window);

// The rule by which the menus follow the window in front without a click, for a program's wiring
// to install as gMenuTargetRule (WindowTargets.h): a target whose window is shown keeps them (a
// palette's field being edited too); a palette clicked, or a window gone, hands them to the front
// window that takes them, the palette's owner.
TEventHandler* frontWindowTarget(TEventHandler* target);

// Paints now what the program's windows have waiting to be painted, for a long loop on the event
// thread that wants the screen up to date between its steps; from another thread nothing.
void paintWindowsThatNeedIt();

OSType PoseModally(TWindow& window);
// The program is ending from outside (a quit signal): the windows posing now answer 'canc', open
// dialogs are rejected and later poses answer 'canc' at once, so the quit waiting in the command
// queue gets to run.
// `refuse` false lets windows pose again.
void refuseModalPoses(bool refuse = true);
// Whether poses are refused now (alerts then answer as if closed, without showing).
bool modalPosesRefused();
// Whether the window is posing modally now.
bool isPosingModally(const TWindow& window);
// Which pose of the window runs: a number new with every modal pose, 0 while it poses none. Tests
// tell one pose of a window from the next by it.
unsigned long modalPoseNumber(const TWindow& window);
// A button of `view`'s window was pressed: ends the window's modal pose when it dismisses.
void noteButtonPress(TView& view);

inline constexpr OSType kOKIdentifier = 0x6F6B2020;     // 'ok  '
inline constexpr OSType kCancelIdentifier = 0x63616E63; // 'canc'
