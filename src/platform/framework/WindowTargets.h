#pragma once
// The target of a window: the view (its focused one) that menu set-up, menu commands and keys
// reach first while the window is the application's target. From it they go up its superviews to
// the window and on to the application, each handler passing on what it does not handle, as the
// chain of any handler does. A window without a target view is its own start of the chain.

#include "platform/framework/EventHandler.h"
#include "platform/toolbox/Installed.h"

class TView;
class TWindow;

// The window's target view; null when none was set, or the view went or left the window.
TView* targetViewOf(TWindow& window);
// Makes the view (null: none) the target of the window it lies in.
void setTargetView(TWindow& window, TView* view);
// Where a menu set-up, command or key aimed at the handler starts: a window's target view (or
// the window itself), any other handler itself.
TEventHandler* chainStartOf(TEventHandler* handler);

// Where menu set-up and menu commands start for the application's target: the target as the
// installed rule sees it, else the target itself. A program with windows installs the window
// library's rule in its wiring (`frontWindowTarget`: the front window when the target's window
// went, or is a palette).
using tMenuTargetRule = TEventHandler* (*)(TEventHandler* target);
extern vorn::Installed<tMenuTargetRule> gMenuTargetRule;
TEventHandler* menuTargetOf(TEventHandler* target);
