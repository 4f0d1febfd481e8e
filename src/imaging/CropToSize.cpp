/*
 * Makes smaller offscreens from whole images, either by an integer factor or by cropping to a
 * print proportion. Both routines build the result in an owning holder and release it to the
 * caller only after the copy has succeeded, so a failure leaves the source usable. They differ in
 * what happens to that source: the reduction disposes it on success, the crop leaves it alone.
 */
#include "imaging/CropToSize.h"

#include "imaging/CropGeometry.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "imaging/TransformMessages.h"
#include "platform/graphics/PortStateGuard.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>

namespace {

constexpr short kPlainCopyFilter = 1;

// The factor of the preview rule, worked in int so that doubling a large factor cannot wrap.
int previewFactor(int factor, int width, int height) {
    // A 3000 by 2600 image with factor 8 passes both size tests and ends at 32. A 1300 by 500
    // image with factor 8 is not doubled and drops to 6.
    if (factor > 7) {
        if (width > 1200 && height > 1200)
            factor *= 2;
        if (width > 2400 && height > 2400)
            factor *= 2;
        if (width < 600 || height < 600)
            factor = 6;
        // Must follow the 600 test, because a side below 400 passes both and the last assignment
        // wins.
        if (width < 400 || height < 400)
            factor = 4;
    }
    // The caller stores the result in a short, so 20000 doubled twice comes back as 32767 rather
    // than a wrapped value.
    return std::min(factor, 32767);
}

// An image far thinner than the print's proportions has a crop less than a pixel across; one
// pixel of it is kept, so that the print gets the image's colour rather than nothing.
SInt16 oneSpanStart(SInt16 start, SInt16 end, int size) {
    // An empty span that starts at the far edge moves back inside: start and end 100 with size 100
    // give 99, and the caller then sets the end to 100.
    return end > start ? start : SInt16(std::clamp<int>(start, 0, std::max(0, size - 1)));
}

Rect holdToOnePixel(Rect crop, const Rect& image) {
    crop.top = oneSpanStart(crop.top, crop.bottom, image.height());
    crop.bottom = std::max<SInt16>(crop.bottom, SInt16(crop.top + 1));
    crop.left = oneSpanStart(crop.left, crop.right, image.width());
    crop.right = std::max<SInt16>(crop.right, SInt16(crop.left + 1));
    return crop;
}

} // namespace

GWorldPtr createScaledOffscreen(GWorldPtr world, short& factor) {
    if (!world) {
        DisplayNormalMessage(kOffscreenMessages, kCopySourceMissingEntry);
        return nullptr;
    }
    Rect bounds;
    GetPortBounds(world, &bounds);
    const int width = bounds.width();
    const int height = bounds.height();
    if (factor == 2 && (width < 500 || height < 500))
        return world;
    const int used = previewFactor(factor, width, height);
    if (used <= 1 || width < 1 || height < 1) {
        factor = std::max<short>(factor, 1);
        return world;
    }
    // The lower bound matters for thin images: 1000 by 3 with factor 8 uses 4, and 3 / 4 would
    // otherwise leave no rows.
    Rect reduced{0, 0, SInt16(std::max(1, height / used)), SInt16(std::max(1, width / used))};
    vorn::tOwnedOffscreen made(myNewGWorld(&reduced));
    if (!made || !copyGWorldToGWorld(world, made.get(), &bounds, &reduced)) {
        factor = 1;
        return world;
    }
    protectTheGworld(made.get());
    // Disposed only now that the pixels are copied. The caller's old pointer is dead from here on,
    // so it must take the returned one.
    myDisposeGWorld(world);
    factor = SInt16(used);
    return made.release();
}

GWorldPtr cropGWorldToNewSize(GWorldPtr world, Point size, short filterType) {
    if (!world) {
        DisplayNormalMessage(kOffscreenMessages, kCopySourceMissingEntry);
        return nullptr;
    }
    if (size.v <= 0 || size.h <= 0) {
        DisplayNormalMessage("Invalid Crop Size!");
        return nullptr;
    }
    Rect bounds;
    GetPortBounds(world, &bounds);
    // Rect takes top, left, bottom, right. With v 1200 and h 1800, a wide image gets 1200 rows and
    // 1800 columns; a tall or square one gets 1800 rows and 1200 columns.
    Rect target = bounds.width() > bounds.height() ? Rect{0, 0, size.v, size.h} : Rect{0, 0, size.h, size.v};
    // The crop comes in the image's coordinates from (0, 0); the copies take the port's.
    Rect crop = holdToOnePixel(CropAndResize(bounds, target, kCropCentered), bounds);
    OffsetRect(crop, bounds.left, bounds.top);

    vorn::tOwnedOffscreen made(myNewGWorld(&target));
    if (!made)
        return nullptr;
    bool filled = false;
    {
        CPortStateGuard scope(made.get());
        filled = filterType == kPlainCopyFilter
                     ? myCopyBits(world, made.get(), &crop, &target, srcCopy, nullptr)
                     : betterResizeGworldToGworld(world, crop, made.get(), target, filterType, false);
    }
    if (!filled)
        return nullptr;
    protectTheGworld(made.get());
    return made.release();
}
