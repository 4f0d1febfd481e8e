#pragma once
// The order the station's windows stand in on the display, and the layers it keeps them in.
//
// Qt cannot read the display's stacking order, and a photo station's display may run without a
// window manager, where a window stays where it was last shown, raised or lowered: a window raised
// over its floating windows buries them. So the framework keeps the layers a window manager would
// keep, itself: floating (tool) windows over the ordinary windows, modal windows over both. A
// window's widget shown or raised comes to the front of its layer, and the windows of the layers
// above it are raised over it again; a window sent to the back goes behind every other one. The
// order it asked for is recorded, front first, so that the station can come forward as the
// operator left it.
//
// The window filter (WindowWidgets.h) raises every window's widget as it shows and notes every
// raise; a window goes to the back only through sendWindowToBack. Event thread only.

#include <vector>

class QWidget;
class TWindow;

// The window filter: the window's widget was raised (QEvent::ZOrderChange).
void noteWindowRaised(QWidget& top);
// The window's widget goes behind every other window (a backdrop behind the window it serves).
void sendWindowToBack(QWidget& top);
// The window's widget goes behind the program's other windows and stays over other programs'
// (a backdrop: without a window manager, one sent behind every window would let a program
// started earlier show through between the station's windows). It raises the program's windows.
void sendWindowBehindOwnWindows(QWidget& top);
// The shown windows' widgets as they stand on the display, front first (those never shown or
// raised through the framework left out).
std::vector<QWidget*> windowsAsStacked();
// The framework's shown windows as they stand on the display, front first: what the operator sees
// in front, which a drop, a click and Close Window go by (the framework's list keeps the order of
// activation, which a floating window shown again without taking the keys does not change). A
// shown window never stacked through the framework follows, in the order it was last activated.
std::vector<TWindow*> shownWindowsFrontToBack();
// Every shown window raised again in the order it stands in, so that they all come over another
// program's windows without changing places among themselves; shown top-level widgets the
// framework does not stack (an alert box) come over them.
void raiseWindowsAsStacked();
// The questions waiting (the modal windows, an alert box) raised again as they stand, over another
// program's window that came up after them; the other windows stay where they are.
void raiseQuestionsAsStacked();
// The program comes in front of another program's windows, asked by a message: every window
// raised as it stands, and the keys given to the modal question waiting, else the window last
// active, else the front window that takes them (no floating palette, no backdrop).
void bringProgramToFront();
