#pragma once
// A camera picture turned and mirrored as its stored orientation says (the EXIF values 1 to 8),
// so that it shows upright: the panel that adjusts a camera file shows it this way.

#include "imaging/Offscreen.h"

namespace vorn {

// A new offscreen (the caller owns it) of `source` shown upright; orientations 5 to 8 exchange
// width and height. Orientation 1, or one outside 1 to 8, gives a plain copy. Null without a
// source or memory.
GWorldPtr newUprightCopy(GWorldPtr source, int orientation);

} // namespace vorn
