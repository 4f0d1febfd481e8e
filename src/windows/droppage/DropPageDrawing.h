#pragma once
// Drawing into the page's offscreen with a painter: frames, placeholders and text that the
// offscreen routines do not draw. The part of the offscreen is taken out as a picture, painted
// and put back, so everything drawn before stays underneath.

#include "platform/graphics/QuickDraw.h"

#include <QRect>

#include <functional>

class QPainter;

// Paints `area` of the offscreen (its own coordinates, cut to its bounds); the painter's
// coordinates are the offscreen's. False when the offscreen cannot be drawn into.
bool paintIntoOffscreen(GWorldPtr world, const Rect& area, const std::function<void(QPainter&)>& paint);
// The colour of the pixel at column x, row y (from the offscreen's top left corner); false
// outside it.
bool offscreenColourAt(GWorldPtr world, int x, int y, RGBColor& colour);
