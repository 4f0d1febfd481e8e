#pragma once
// How an image fills a rectangle: crops to a print proportion, the largest rectangle of one
// proportion inside another, the crop rectangle of a print size, and the zoom and shift that
// move a source rectangle inside the image and a destination rectangle inside a slot together.
// Pure arithmetic; nothing here touches pixels.
//
// Every routine is safe for any input: sizes are worked out in wider types and stored back
// into the 16-bit coordinates held to their range, and a rectangle of zero or negative size
// where a formula would divide by it gets a defined answer (said at each routine) instead of
// the meaningless quotient.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

// Crop positions: anchored at the top (or left), at the bottom (or right); any other centres.
enum : short {
    kCropCentered = 1,
    kCropTopOrLeft = 2,
    kCropBottomOrRight = 3,
};

// Orientations of GetRectOrientation.
enum : short {
    kRectLandscape = 1,
    kRectPortrait = 2,
    kRectSquare = 3,
};

// Crop types of getCropRect that carry their own proportions.
enum : short {
    kCropTypeWholeImage = 1,
    kCropType8x10 = 2,
    kCropType5x7 = 4,
};

// Destination width / source width, set by the zoom and read by the destination routines.
extern float gScaleFactor;

// The crop of `image`'s size with `target`'s proportions, at (0, 0). An image without area
// gives an empty rectangle; a target without area gives the whole image (nothing to crop to).
Rect CropAndResize(Rect image, Rect target, short position);
Rect CropAndResizeTop(Rect image, Rect target);
Rect CropAndResizeBottom(Rect image, Rect target);

// The largest rectangle of `source`'s proportions inside `target`, centred, in the target's
// coordinates. When either has no area the answer is the empty rectangle at the target's centre.
Rect ResizeToFit(Rect target, Rect source);
// The same relative to (0, 0); a source smaller than the target keeps its size unless
// `alwaysScale`. When either has no area the answer is the empty rectangle at the centre.
Rect CalculateMaximumRect(Rect target, Rect source, bool alwaysScale);

// A rectangle at (0, 0) with the print proportions in the image's orientation. Type 1, and
// sizes that give no proportion (zero, negative or not finite), give the image rectangle itself.
Rect getCropRect(Rect image, short cropType, float width, float height, short resolution);

// 1 landscape, 2 portrait, 3 square.
short GetRectOrientation(Rect rect);

// Zoom by `zoom` image pixels (positive in, negative out) anchored by `position`. Leaves both
// rectangles as they are when the source, destination, image or slot has no area. A zoom that
// would take the source below one pixel is held so that one pixel remains.
void InsetRects(Rect& source, Rect& destination, Rect image, Rect slot, short zoom, short position);
void InsetRectsFromWhere(Rect& source, Rect& destination, Rect image, Rect slot, short zoom, short position);

// Shift by `offset`, pinning the source to the image's edges and moving the destination
// instead, then limiting the destination to the slot. Leaves both rectangles as they are when
// the source or the destination has no width or height.
void OffsetRects(Rect& source, Rect& destination, Rect image, Rect slot, Point offset);

// The parts of the zoom; each returns 1. `amounts` holds the vertical (v) and horizontal (h)
// inset. A rectangle without area in a ratio counts as square.
short InsetSrcBound_Compute(Point& amounts, short zoom, Rect source, Rect image);
short SrcBound_ComputeTopOrLeft(Rect& source, Rect image, Point amounts);
short SrcBound_ComputeBottomOrRight(Rect& source, Rect image, Point amounts);
short SrcBound_ComputeCenter(Rect& source, Rect image, Point amounts);
// Fit the slot's width (Landscape) or height (Portrait) with the source's proportions; a
// source or slot without area leaves the destination as it is.
short DstBound_ComputeLandscape(Rect source, Rect& destination, Rect image, Rect slot, Point amounts);
short DstBound_ComputePortrait(Rect source, Rect& destination, Rect image, Rect slot, Point amounts);
