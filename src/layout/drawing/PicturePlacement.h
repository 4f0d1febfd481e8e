#pragma once
// Putting a picture's rectangle into a rectangle of the page, and the small rectangle rules
// the print renderers share.

#include "platform/graphics/QuickDraw.h"

#include <functional>

// The resampling type for srcRect into dstRect: the resizing settings' reducing type when the
// source is at least as wide and as high as the destination, else their enlarging type.
short chooseResampling(const Rect& srcRect, const Rect& dstRect);
// srcRect of src into dstRect of dst by the type: 1 the plain scaling copy, others the
// resampler (cancelable unless drawn for the screen). False when it failed or was cancelled.
bool placeResampled(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect, short type,
                    bool cancelable = true);

// Landscape: wider than high; a square counts as portrait.
bool isLandscapeRect(const Rect& r);
bool orientationsDiffer(const Rect& a, const Rect& b);
// The offscreen's bounds moved to (0, 0).
Rect boundsAtOrigin(GWorldPtr world);

// How a finished picture goes into an image slot: the composed page of review modes 5 and 6
// (a job's sub-job) and a chroma-key order's template. The spooler placing a job's sub-job and
// the station's own prints of the same page (preview, file, direct output) go by this one rule.
struct tFinishedPicturePlacement {
    bool matchOrientation = false; // turned a quarter when its orientation and the slot's differ
    short rotation = 0;            // that quarter: 1 a quarter counter-clockwise, any other clockwise
    bool fill = true;              // fills the slot, cropped at `cropWhere`; else fits inside it
    short cropWhere = 0;
};
// Copies the source rectangle of the picture into the destination rectangle of the page.
using tFinishedPictureCopy =
    std::function<bool(GWorldPtr picture, const Rect& source, GWorldPtr page, const Rect& destination)>;
// Places the picture into `slotRect` of the page by the rule, through `copy`; `placed` gets the
// rectangle it covers. The picture stays the caller's. False when turning or copying failed.
bool placeFinishedPictureInSlot(GWorldPtr picture, GWorldPtr page, const Rect& slotRect,
                                const tFinishedPicturePlacement& placement, const tFinishedPictureCopy& copy,
                                Rect* placed = nullptr);
