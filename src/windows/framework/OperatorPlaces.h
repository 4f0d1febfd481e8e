#pragma once
// The place the operator gave a floating window: where a move the program did not make left it
// (its title bar dragged under a window manager). The placement rules (ClearPlacement.h) choose
// the places the program picks and never move a window off the one the operator gave; they only
// keep it on its display. Reset Floating Windows, which moves every window, forgets it, as does any
// other move the program makes. The program's own moves come back from the X server as reports,
// some time after the program made them, or never (a place Qt already had): a report of one of the
// places the program last asked for is not the operator's, unless it asked for the operator's. A
// drop on exactly such a place counts as the program's. A late report of an earlier place, which Qt
// takes as where the window stands, is followed by the place asked last. Event thread only.

class QMoveEvent;
class QRect;
class QWidget;

// Notes a move of a shown floating window: the program's own (sent as it set the place) or one the
// window system reports. Whether it is a report of a place the program asked for: no new place,
// as the program placed the other windows knowing it.
bool noteFloatingWindowMove(QWidget& top, const QMoveEvent& move);
// Whether the window stands where the operator put it.
bool standsWhereTheOperatorPutIt(const QWidget& top);
// The window's place now is the operator's (remembered from an earlier run, or kept on the display).
void takeAsTheOperatorsPlace(QWidget& top);
// Sets the window's inside there, asking the window system for its size too. A report of a size
// asked before leaves Qt's window at that size while the widget keeps the one asked last (the two
// alike but for the place, Qt tells the widget of no resize); a move alone would then ask for the
// window at the size reported, and the window manager would show it so, moved to keep it on the
// display.
void placeWithItsSize(QWidget& top, const QRect& inside);
