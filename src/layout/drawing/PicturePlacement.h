#pragma once
// Putting a picture's rectangle into a rectangle of the page, and the small rectangle rules
// the print renderers share.

#include "platform/graphics/QuickDraw.h"

// The resampling type for srcRect into dstRect: the resizing settings' reducing type when the
// source is at least as wide and as high as the destination, else their enlarging type.
short chooseResampling(const Rect& srcRect, const Rect& dstRect);
// srcRect of src into dstRect of dst by the type: 1 the plain scaling copy, others the
// resampler (cancelable). False when it failed or was cancelled.
bool placeResampled(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect, short type);

// Landscape: wider than high; a square counts as portrait.
bool isLandscapeRect(const Rect& r);
bool orientationsDiffer(const Rect& a, const Rect& b);
// The offscreen's bounds moved to (0, 0).
Rect boundsAtOrigin(GWorldPtr world);
