#pragma once
// The small port calls the program's drawing code uses, over a QPainter.

#include <QRect>

class QPaintDevice;
class QPainter;
class TWindow;

// The rectangle of what the painter draws on, at (0, 0), in device-independent pixels.
QRect myGetPortRect(const QPainter& painter);
// The pen draws solid, or in the standard grey (every other pixel, in a checkerboard), in its
// own colour.
void myBlackPattern(QPainter& painter);
void myGrayPattern(QPainter& painter);
// The window's drawing surface, to begin a painter on while the window draws; null for a window
// without a widget.
QPaintDevice* mySetWindowPort(const TWindow& window);
