#pragma once
// The screen picture of a key view's offscreen. A camera picture keyed whole is tens of millions
// of pixels, of which the screen shows a window's worth: so only the part of the scaled picture
// that is drawn is made, straight from the offscreen's bytes (no full-size copy), in bands on the
// job pool. The scaling is the smooth one the other pictures get: each shown pixel the average
// of the image area it covers where the picture is reduced, linear between pixel centres where
// it is enlarged.

#include "platform/graphics/QuickDraw.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vorn {

// Writes `part` of the offscreen scaled to `shownSize` (the whole offscreen fits that size)
// into `into` at `at`; the part must lie inside both. False for no offscreen, one that is not
// 32-bit, or a part outside the picture (nothing is then written).
bool makeScreenPart(GWorldPtr world, QSize shownSize, const QRect& part, QImage& into, QPoint at);

// The part as a picture of its own (Format_RGB32); null when it cannot be made.
QImage makeScreenPart(GWorldPtr world, QSize shownSize, const QRect& part);

} // namespace vorn
