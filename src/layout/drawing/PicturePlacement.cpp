/*
 * Chooses how pictures are scaled and places a finished picture in a slot of the page. The placing
 * turns the picture if asked, then either crops the source to fill the slot or shrinks the
 * destination to fit, and leaves the pixel copy to the caller's function.
 */
#include "layout/drawing/PicturePlacement.h"

#include "imaging/CropGeometry.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "imaging/Rotation.h"
#include "preferences/general/ResizeSettings.h"

short chooseResampling(const Rect& srcRect, const Rect& dstRect) {
    const tResizePrefStruct* prefs = getMyResizePrefs();
    // Both directions must shrink or stay equal: 1200 x 800 into 600 x 900 counts as enlarging.
    const bool reducing = srcRect.width() >= dstRect.width() && srcRect.height() >= dstRect.height();
    return reducing ? prefs->reduceResampling : prefs->enlargeResampling;
}

bool placeResampled(GWorldPtr src, const Rect& srcRect, GWorldPtr dst, const Rect& dstRect, short type,
                    bool cancelable) {
    if (type == kResampleNearest)
        return myCopyBits(src, dst, &srcRect, &dstRect, srcCopy, nullptr);
    return betterResizeGworldToGworld(src, srcRect, dst, dstRect, type, cancelable);
}

bool isLandscapeRect(const Rect& r) { return r.width() > r.height(); }

bool orientationsDiffer(const Rect& a, const Rect& b) { return isLandscapeRect(a) != isLandscapeRect(b); }

Rect boundsAtOrigin(GWorldPtr world) {
    Rect bounds{};
    if (world)
        GetPortBounds(world, &bounds);
    return Rect{0, 0, SInt16(bounds.height()), SInt16(bounds.width())};
}

bool placeFinishedPictureInSlot(GWorldPtr picture, GWorldPtr page, const Rect& slotRect,
                                const tFinishedPicturePlacement& placement, const tFinishedPictureCopy& copy,
                                Rect* placed) {
    if (!picture || !page)
        return false;
    Rect bounds = boundsAtOrigin(picture);
    // Owns the turned copy and must outlive the call to `copy`; the caller's picture is not
    // disposed.
    vorn::tOwnedOffscreen turned;
    if (placement.matchOrientation && orientationsDiffer(bounds, slotRect)) {
        turned.reset(rotateGWorld90DegreesDoNotDispose(placement.rotation == 1 ? 1 : 2, picture));
        if (!turned)
            return false;
        picture = turned.get();
        // A quarter turn swaps width and height, so the crop or fit below needs the new bounds.
        bounds = boundsAtOrigin(picture);
    }
    Rect source = bounds;
    Rect destination = slotRect;
    if (placement.fill)
        source = CropAndResize(bounds, slotRect, placement.cropWhere);
    else
        destination = ResizeToFit(slotRect, bounds);
    // Set before copying, so it is filled in even when the copy fails.
    if (placed)
        *placed = destination;
    return copy(picture, source, page, destination);
}
