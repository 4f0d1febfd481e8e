#pragma once
// Which window the menus serve when none was clicked: the front shown window that takes the
// activation. Floating windows (palettes, the thumbnail strip, the print toolbar) and windows
// that never take the focus (a backdrop) are passed over: a click on them leaves the operator in
// the window behind. Defined beside the menu target rule (WindowWidgets.cpp).

class TWindow;

// Null when no such window is shown.
TWindow* frontMenuWindow();

// The window the operator works in, which Close Window closes: a floating window that takes the
// activation (the slide show's controls) when it lies in front, never a palette or a status
// window shown without activation (the capture status); else the front window the menus serve.
// Null when no such window is shown.
TWindow* activeWindow();
