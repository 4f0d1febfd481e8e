#pragma once
// The program's menu bar in a window: the menus of the menu bar model (MenuBar.h) as a Qt menu
// bar at the top of the window, following the model's changes (menus installed or removed, the
// bar hidden for the operator screens). Opening a menu runs the menu set-up pass and shows each
// item enabled and checked as the target chain left it; choosing an item, or pressing its
// shortcut, makes the menu choice of its command. Item texts come from the menu models, so menus
// that code fills (printers, fonts) show what the code put in them.

class QMenuBar;
class TWindow;

// Gives the window the menu bar; a window made from a view resource with the property
// `hasMenuBar` gets it when it is made. Answers the bar (owned by the window's widget); null
// when the window has no widget.
QMenuBar* attachMenuBar(TWindow& window);
