#pragma once
// The spooler's filter switch: how a rectangle of one offscreen is drawn into a rectangle of
// another by a job's resampling filter (the two resizing words of the job header), and the
// scaled drawing that stands in for the old platform's Quartz drawing.

#include "platform/graphics/QuickDraw.h"

// The filters a job may name: 1 nearest (plain scaling copy), 2 box/linear, 3 Lanczos-2,
// 4 Lanczos-3 drawn through DrawResizedGWorld.
bool isSpoolerFilter(short filter);

// srcRect of src into dstRect of dst by the filter. False when nothing or not all was drawn: a
// filter outside 1 to 4 (a job that names one is bad, not printed without the picture), a
// failed or cancelled resampling. `cancelable` lets the operator stop a long resampling.
bool spoolerDrawWithFilter(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect, short filter,
                           bool cancelable);

// The sub-job's placement: 1 and 4 copy, 2 and 3 resample with filter type 2; any other
// filter fails as above.
bool spoolerPlaceSubJobPicture(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect, short filter);

// srcRect of src drawn to fill dstRect of dst exactly, straight from the source's pixels with
// Lanczos-3 (in place of the old platform's Quartz drawing). False for a missing offscreen or
// a failed resampling.
bool DrawResizedGWorld(GWorldPtr dst, GWorldPtr src, const Rect& srcRect, const Rect& dstRect);
