#pragma once
// Drawing an offscreen turned by any angle, in place of the old platform's Quartz drawing into
// offscreens: the whole source, scaled to a rectangle's size, turned clockwise about the
// rectangle's centre and laid over the destination through the source's alpha. Pixels are
// taken without interpolation (the nearest source pixel), so quarter and half turns move pixels
// exactly.

#include "platform/graphics/QuickDraw.h"

// Turns by `degrees` (exactly, with pi); nothing for a null offscreen, an empty rectangle or
// pixels that cannot be reached.
void DrawRotatedGWorld(short degrees, GWorldPtr dest, GWorldPtr src, const Rect& rect);
