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

// The other way round: what lies beneath `rect` of `page` once turned by `degrees` as
// DrawRotatedGWorld turns it, read back into `dest` (the whole of it, scaled to the
// rectangle's size) as it is before turning; a pixel of `dest` drawn turned lands on the page
// pixel it was read from. Pixels that fall off the page take the nearest edge pixel. False
// when nothing could be read.
bool ReadBeneathRotatedRect(short degrees, GWorldPtr page, GWorldPtr dest, const Rect& rect);
