#pragma once
// Whole-image size changes: the integer-factor reduction of previews and the centre crop of an
// image to the proportions of a print size.
//
// Ownership: `createScaledOffscreen` answers the offscreen the caller keeps from now on, so
// `image = createScaledOffscreen(image, factor)` is always safe: the reduced copy (the offscreen
// passed in is then disposed) or, when nothing is reduced or the copy fails, the offscreen passed
// in, untouched. `cropGWorldToNewSize` never touches its source: it answers a new offscreen the
// caller owns, or null on any failure (the caller still owns its source).

#include "imaging/Offscreen.h"

// Reduces by the integer `factor` (in and out) unless the image is small:
// 1. factor 2 and a side below 500: unchanged, factor stays 2;
// 2. factor above 7: doubled when both sides exceed 1200, doubled again when both exceed 2400;
//    then 6 when a side is below 600, then 4 when a side is below 400;
// 3. factor 1 (or below, which is taken as 1): unchanged.
// Otherwise the offscreen is replaced by a protected plain scaled copy of width / factor by
// height / factor (at least 1 x 1) and the factor used goes back in `factor`. When the copy
// cannot be made the offscreen comes back unchanged with `factor` 1. A null offscreen answers
// null after 4101/13.
GWorldPtr createScaledOffscreen(GWorldPtr world, short& factor);

// A new protected offscreen of `size` (v and h, landscape: h the long side) turned to the
// image's orientation (width greater than height: v rows and h columns; otherwise h rows and v
// columns), holding the centred crop of the image with the same proportions, copied plainly
// (filter type 1) or resampled with `filterType`; a crop less than a pixel across (an image far
// thinner than the proportions) is held to one pixel. A size without area shows "Invalid Crop
// Size!" and answers null; a null source shows 4101/13; a failed copy or resampling answers null.
GWorldPtr cropGWorldToNewSize(GWorldPtr world, Point size, short filterType);
