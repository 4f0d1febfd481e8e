/*
 * Turns the filter numbers 1 to 4 into either a scaling copy or a call of
 * betterResizeGworldToGworld. The general switch and the sub-job switch treat the same number
 * differently, so a change to one does not carry over to the other.
 */
#include "spooler/drawing/SpoolerImageFilter.h"

#include "imaging/Offscreen.h"
#include "imaging/Resampling.h"

namespace {

enum : short { kFilterNearest = 1, kFilterBox = 2, kFilterLanczos2 = 3, kFilterLanczos3 = 4 };

} // namespace

bool isSpoolerFilter(short filter) { return filter >= kFilterNearest && filter <= kFilterLanczos3; }

// Takes the destination before the source, unlike the two switches below; swapped offscreens would
// still compile.
bool DrawResizedGWorld(GWorldPtr dst, GWorldPtr src, const Rect& srcRect, const Rect& dstRect) {
    if (!src || !dst)
        return false;
    return betterResizeGworldToGworld(src, srcRect, dst, dstRect, kFilterLanczos3, false);
}

bool spoolerDrawWithFilter(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect, short filter,
                           bool cancelable) {
    switch (filter) {
    case kFilterNearest:
        return copyGWorldToGWorld(src, dst, &srcRect, &dstRect);
    case kFilterBox:
    case kFilterLanczos2:
        return betterResizeGworldToGworld(src, srcRect, dst, dstRect, filter, cancelable);
    case kFilterLanczos3:
        // The cancelable flag is dropped here: DrawResizedGWorld passes false, so the operator
        // cannot stop filter 4.
        return DrawResizedGWorld(dst, src, srcRect, dstRect);
    default:
        return false;
    }
}

bool spoolerPlaceSubJobPicture(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect, short filter) {
    switch (filter) {
    case kFilterNearest:
    case kFilterLanczos3:
        return copyGWorldToGWorld(src, dst, &srcRect, &dstRect);
    case kFilterBox:
    case kFilterLanczos2:
        return betterResizeGworldToGworld(src, srcRect, dst, dstRect, kFilterBox, true);
    default:
        return false;
    }
}
