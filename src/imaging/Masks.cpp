#include "imaging/Masks.h"

#include "imaging/LockedPixels.h"
#include "imaging/MaskPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/TransformMessages.h"
#include "platform/graphics/PortStateGuard.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/PlatformHooks.h"

using vorn::CLockedPixels;
using vorn::tOwnedOffscreen;

namespace {

void showOffscreenMessage(short entry) { DisplayNormalMessage(kOffscreenMessages, entry); }

bool setAlpha(GWorldPtr world, UInt8 alpha) {
    CLockedPixels pixels(world);
    if (!pixels.isLocked())
        return false;
    vorn::setAlphaBytes(pixels.view(), alpha);
    return true;
}

// Locks the pixels of up to three worlds (the same world may come twice) and gives the states
// back in the reverse order, so that a world locked twice ends as it began.
class CLockedMaps {
public:
    bool lock(GWorldPtr world) {
        GWorldFlags state = 0;
        PixMapHandle pm = GetPixMapAndLockIt(world, &state);
        if (!pm)
            return false;
        fMaps[fCount] = pm;
        fStates[fCount] = state;
        ++fCount;
        return true;
    }
    ~CLockedMaps() {
        while (fCount > 0) {
            --fCount;
            mySetPixelsState(fMaps[fCount], fStates[fCount]);
        }
    }

private:
    PixMapHandle fMaps[3] = {};
    GWorldFlags fStates[3] = {};
    int fCount = 0;
};

// The word the platform stores for a colour in a 32-bit offscreen, read back from a pixel
// painted in a scratch offscreen, so that it matches pixels drawn in that colour exactly.
bool platformWordForColor(const RGBColor& color, UInt32& word) {
    Rect onePixel{0, 0, 1, 1};
    tOwnedOffscreen scratch(myNewGWorld(&onePixel));
    if (!scratch)
        return false;
    {
        CPortStateGuard scope(scratch.get(), CPortStateGuard::tColors::kBlackOnWhite);
        RGBForeColor(&color);
        PaintRect(&onePixel);
    }
    CLockedPixels pixels(scratch.get());
    if (!pixels.isLocked())
        return false;
    word = vorn::loadPixelWord(pixels.view().base);
    return true;
}

// Runs a copy into the destination with its worlds locked (the mask may be null) and the
// destination current, black on white; false after 4101/14 for a null destination, 4101/3 when a
// lock fails.
template <typename Copy> bool lockedCopy(GWorldPtr source, GWorldPtr mask, CGrafPtr destination, Copy copy) {
    if (!destination) {
        showOffscreenMessage(kCopyDestinationMissingEntry);
        return false;
    }
    CLockedMaps locks;
    if (!locks.lock(source) || (mask && !locks.lock(mask)) || !locks.lock(destination)) {
        showOffscreenMessage(kPixelsNotLockedEntry);
        return false;
    }
    CPortStateGuard scope(destination, CPortStateGuard::tColors::kBlackOnWhite);
    copy();
    waitForQDDone();
    return true;
}

} // namespace

namespace {

// Runs a kernel over two offscreens locked together; false when either cannot be locked or
// their sizes differ, and nothing is done then.
template <typename Kernel> bool withSameSizePixels(GWorldPtr first, GWorldPtr second, Kernel kernel) {
    CLockedPixels firstPixels(first);
    if (!firstPixels.isLocked())
        return false;
    CLockedPixels secondPixels(second);
    if (!secondPixels.isLocked())
        return false;
    if (!firstPixels.view().sameSizeAs(secondPixels.view()))
        return false;
    kernel(firstPixels.view(), secondPixels.view());
    return true;
}

} // namespace

bool myFillOffscreen(GWorldPtr world) { return setAlpha(world, 0xFF); }

bool myClearOffscreen(GWorldPtr world) { return setAlpha(world, 0); }

bool myCopyMaskGworldToAlphaChannel(GWorldPtr image, GWorldPtr mask) {
    return withSameSizePixels(image, mask, vorn::orLuminanceIntoAlpha);
}

bool myCreateMaskBits(GWorldPtr source, GWorldPtr destination) {
    return withSameSizePixels(source, destination, vorn::writeGreyMaskFromAlpha);
}

GWorldPtr myCreateMaskGWorld(GWorldPtr source) {
    if (!source)
        return nullptr;
    protectTheGworld(source);
    Rect bounds;
    GetPortBounds(source, &bounds);
    tOwnedOffscreen mask(myNewGWorld(&bounds));
    if (!mask || !myCreateMaskBits(source, mask.get()))
        return nullptr;
    protectTheGworld(mask.get());
    return mask.release();
}

GWorldPtr myCreateMaskGWorld(const Rect& bounds, short percent) {
    Rect r = bounds;
    tOwnedOffscreen mask(myNewGWorld(&r));
    if (!mask)
        return nullptr;
    const long level = vorn::maskLevelForPercent(percent);
    if (!fillPixelMap(mask.get(), level << 16 | level << 8 | level))
        return nullptr;
    protectTheGworld(mask.get());
    return mask.release();
}

bool myCopyDeepMask(GWorldPtr source, GWorldPtr mask, CGrafPtr destination, const Rect* srcRect, const Rect* maskRect,
                    const Rect* dstRect, short mode, RgnHandle maskRgn) {
    if (!source || !mask) {
        showOffscreenMessage(kCopySourceMissingEntry);
        return false;
    }
    if (destination && (!srcRect || !maskRect || !dstRect))
        return false;
    return lockedCopy(source, mask, destination, [&] {
        CopyDeepMask(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(mask),
                     GetPortPixMapForDrawing(destination), srcRect, maskRect, dstRect, mode, maskRgn);
    });
}

bool myCopyOverlayWithMask(short useMask, GWorldPtr overlay, CGrafPtr destination, Rect srcRect, Rect dstRect) {
    if (!overlay) {
        showOffscreenMessage(kCopySourceMissingEntry);
        return false;
    }
    if (!destination) {
        showOffscreenMessage(kCopyDestinationMissingEntry);
        return false;
    }
    CPortStateGuard scope;
    if (!useMask)
        return myCopyBits(overlay, destination, &srcRect, &dstRect, transparent, nullptr);
    bool hasAlpha = false;
    {
        CLockedPixels pixels(overlay);
        if (!pixels.isLocked())
            return false;
        hasAlpha = vorn::anyAlpha(pixels.view());
    }
    if (!hasAlpha)
        return myCopyBits(overlay, destination, &srcRect, &dstRect, srcCopy, nullptr);
    // Blended by its own alpha as it is read: no mask is made for it.
    return lockedCopy(overlay, nullptr, destination, [&] {
        CopyBitsByAlpha(GetPortBitMapForCopyBits(overlay), GetPortPixMapForDrawing(destination), &srcRect, &dstRect);
    });
}

GWorldPtr myDuplicateGWorldWithMask(GWorldPtr source) {
    if (!source)
        return nullptr;
    Rect bounds;
    GetPortBounds(source, &bounds);
    tOwnedOffscreen copy(myNewGWorld(&bounds));
    if (!copy || !myCopyGWorldToGWorldPixelByPixel(source, copy.get()))
        return nullptr;
    protectTheGworld(copy.get());
    return copy.release();
}

bool myCopyGWorldToGWorldPixelByPixel2(GWorldPtr source, GWorldPtr destination, const Rect& dstRect,
                                       const RGBColor& keyColor) {
    CLockedPixels sourcePixels(source);
    if (!sourcePixels.isLocked())
        return false;
    CLockedPixels destinationPixels(destination);
    if (!destinationPixels.isLocked())
        return false;
    const vorn::tPixelView& from = sourcePixels.view();
    if (dstRect.width() != from.width || dstRect.height() != from.height)
        return false;
    UInt32 keyWord = 0;
    if (!platformWordForColor(keyColor, keyWord))
        return false;
    vorn::copyKeyPixels(from, destinationPixels.view(), Point{dstRect.top, dstRect.left}, keyWord);
    return true;
}
