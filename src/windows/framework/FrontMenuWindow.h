#pragma once
// Which window the menus serve when none was clicked: the front shown window that takes the
// activation. Floating windows (palettes, the thumbnail strip, the print toolbar) and windows
// that never take the focus (a backdrop) are passed over: a click on them leaves the operator in
// the window behind. Defined beside the menu target rule (WindowWidgets.cpp).

class TWindow;

// Null when no such window is shown.
TWindow* frontMenuWindow();
