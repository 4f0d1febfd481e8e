#include "layout/drawing/PicturePlacement.h"

#include "imaging/Offscreen.h"
#include "imaging/Resampling.h"
#include "preferences/general/ResizeSettings.h"

short chooseResampling(const Rect& srcRect, const Rect& dstRect) {
    const tResizePrefStruct* prefs = getMyResizePrefs();
    const bool reducing = srcRect.width() >= dstRect.width() && srcRect.height() >= dstRect.height();
    return reducing ? prefs->reduceResampling : prefs->enlargeResampling;
}

bool placeResampled(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect, short type) {
    if (type == kResampleNearest)
        return myCopyBits(src, dst, &srcRect, &dstRect, srcCopy, nullptr);
    return betterResizeGworldToGworld(src, srcRect, dst, dstRect, type, true);
}

bool isLandscapeRect(const Rect& r) { return r.width() > r.height(); }

bool orientationsDiffer(const Rect& a, const Rect& b) { return isLandscapeRect(a) != isLandscapeRect(b); }

Rect boundsAtOrigin(GWorldPtr world) {
    Rect bounds{};
    if (world)
        GetPortBounds(world, &bounds);
    return Rect{0, 0, SInt16(bounds.height()), SInt16(bounds.width())};
}
