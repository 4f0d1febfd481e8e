#pragma once
// A 32-bit offscreen as a QImage, for the screen and the printer.
//
// The offscreen's bytes are alpha, red, green, blue, and its alpha byte is no opacity (new
// offscreens hold 0 there; masks and keyed graphics use it for their own ends). Qt has no format
// that reads those bytes with the first one ignored: its x-byte formats require the x to be
// 0xFF. So the picture is made once, as the screen shows it, and kept by the view that draws it.

#include "platform/graphics/QuickDraw.h"

#include <QImage>

// The offscreen's colours, opaque (Format_RGB32); null for no offscreen or one that is not
// 32-bit.
QImage offscreenToImage(GWorldPtr world);
// The offscreen's size in pixels; empty for none.
QSize offscreenSize(GWorldPtr world);
