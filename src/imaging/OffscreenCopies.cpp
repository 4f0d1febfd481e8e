/*
 * Copies pixels between offscreens and into ports. The CopyBits copies with a named destination go
 * through myCopyBits, which locks both pixel maps and puts their states back; those into the
 * current port go through drawIntoCurrentPort, whose callers lock the source first. Two functions
 * turn to betterResizeGworldToGworld when a side grows, and one of them, copyGWorldToScreen, may
 * replace the caller's offscreen.
 */
#include "imaging/Offscreen.h"

#include "imaging/Resampling.h"

#include "platform/graphics/PortStateGuard.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/PlatformHooks.h"

#include <cstring>

namespace {

void showOffscreenMessage(short entry) { DisplayNormalMessage(kOffscreenMessages, entry); }

// One growing side is enough even when the other shrinks: 100 x 100 into 50 x 120 counts, because
// of the height.
bool enlarges(const Rect& srcRect, const Rect& dstRect) {
    return srcRect.width() < dstRect.width() || srcRect.height() < dstRect.height();
}

// Copies into the current port with mode and scaling, foreground black and background white.
void drawIntoCurrentPort(GWorldPtr world, const Rect& srcRect, const Rect& dstRect, short mode) {
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!port)
        return;
    // CopyBits applies the port's foreground and background colours to what it copies, so other
    // colours than these would tint the picture.
    CPortStateGuard colors(CPortStateGuard::tColors::kBlackOnWhite);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortPixMapForDrawing(port), &srcRect, &dstRect, mode, nullptr);
    waitForQDDone();
}

} // namespace

// False means nothing was copied. The null checks come before either lock, so those returns have
// no pixel state to put back.
bool myCopyBits(GWorldPtr src, CGrafPtr dst, const Rect* srcRect, const Rect* dstRect, short mode, RgnHandle maskRgn) {
    if (!src) {
        showOffscreenMessage(13);
        return false;
    }
    if (!dst) {
        showOffscreenMessage(14);
        return false;
    }
    if (!srcRect || !dstRect)
        return false;
    GWorldFlags srcState = 0, dstState = 0;
    PixMapHandle srcPM = GetPixMapAndLockIt(src, &srcState);
    if (!srcPM) {
        showOffscreenMessage(3);
        return false;
    }
    PixMapHandle dstPM = GetPixMapAndLockIt(dst, &dstState);
    if (!dstPM) {
        mySetPixelsState(srcPM, srcState);
        showOffscreenMessage(3);
        return false;
    }
    {
        CPortStateGuard scope(dst, CPortStateGuard::tColors::kBlackOnWhite);
        CopyBits(GetPortBitMapForCopyBits(src), GetPortPixMapForDrawing(dst), srcRect, dstRect, mode, maskRgn);
        waitForQDDone();
    }
    // The states go back in the reverse order of locking. If src and dst are one offscreen,
    // dstState was taken while it was already locked, so srcState, the original one, has to be
    // written last.
    mySetPixelsState(dstPM, dstState);
    mySetPixelsState(srcPM, srcState);
    return true;
}

bool copyGWorldToGWorld(GWorldPtr src, GWorldPtr dst, const Rect* srcRect, const Rect* dstRect) {
    return myCopyBits(src, dst, srcRect, dstRect, srcCopy, nullptr);
}

void CopyWorldBits(GWorldPtr world, CGrafPtr windowPort, const Rect* dstRect) {
    Rect bounds;
    GetPortBounds(world, &bounds);
    (void)myCopyBits(world, windowPort, &bounds, dstRect, srcCopy, nullptr); // the window draws again when updated
}

void simpleDraw(GWorldPtr world, const Rect& srcRect, const Rect& dstRect) {
    GWorldFlags state = 0;
    if (!GetPixMapAndLockIt(world, &state))
        return;
    drawIntoCurrentPort(world, srcRect, dstRect, srcCopy);
}

void copyGWorldToScreenNoResize(GWorldPtr world, const Rect& srcRect, const Rect& dstRect, short mode) {
    if (!world) {
        DisplayNormalMessage("GWorldPtr is nil");
        return;
    }
    GWorldFlags state = 0;
    if (!GetPixMapAndLockIt(world, &state)) {
        showOffscreenMessage(3);
        return;
    }
    drawIntoCurrentPort(world, srcRect, dstRect, mode);
}

bool myNewCopyGWorldToGWorld(GWorldPtr src, GWorldPtr dst, const Rect& srcRect, const Rect& dstRect) {
    // All four sides must be at least 11 for resampling: 10 x 200 into 20 x 400 grows but still
    // takes the plain scaling copy.
    const bool large = srcRect.width() > 10 && srcRect.height() > 10 && dstRect.width() > 10 && dstRect.height() > 10;
    if (enlarges(srcRect, dstRect) && large)
        return betterResizeGworldToGworld(src, srcRect, dst, dstRect, 2, false);
    return myCopyBits(src, dst, &srcRect, &dstRect, srcCopy, nullptr);
}

// The caller must go on with the returned pointer. After a successful enlargement the passed
// offscreen is disposed and the new one, already at the drawn size, is returned; otherwise a
// completed draw returns the same pointer. Null means nothing was drawn.
GWorldPtr copyGWorldToScreen(GWorldPtr world, const Rect& srcRect, const Rect& dstRect, bool forceResample) {
    if (!world) {
        DisplayNormalMessage("GWorldPtr is nil");
        return nullptr;
    }
    GWorldFlags state = 0;
    if (!GetPixMapAndLockIt(world, &state)) {
        showOffscreenMessage(3);
        return nullptr;
    }
    if (forceResample || enlarges(srcRect, dstRect)) {
        Rect bounds{0, 0, SInt16(dstRect.height()), SInt16(dstRect.width())};
        // When the enlarged copy cannot be made the caller keeps its own offscreen, drawn below
        // with the plain scaling copy, instead of losing the picture.
        GWorldPtr enlarged = dstRect.isEmpty() ? nullptr : myNewGWorld(&bounds);
        if (enlarged) {
            protectTheGworld(enlarged);
            bool resized = false;
            {
                CPortStateGuard callersPort;
                resized = betterResizeGworldToGworld(world, srcRect, enlarged, bounds, 2, false);
            }
            if (resized) {
                // The old offscreen is the source of the resampling, so it may go only once that
                // has succeeded.
                myDisposeGWorld(world);
                world = enlarged;
                drawIntoCurrentPort(world, bounds, dstRect, srcCopy);
                protectTheGworld(world);
                return world;
            }
            myDisposeGWorld(enlarged);
        }
    }
    drawIntoCurrentPort(world, srcRect, dstRect, srcCopy);
    protectTheGworld(world);
    return world;
}

bool myCopyGWorldToGWorldPixelByPixel(GWorldPtr src, GWorldPtr dst) {
    theGworldInfoStruct from, to;
    from.gworld = src;
    to.gworld = dst;
    if (!getMyGworldInfo(&from))
        return false;
    if (!getMyGworldInfo(&to)) {
        mySetPixelsState(from.pixMap, from.pixState);
        return false;
    }
    const bool sameSize = from.width == to.width && from.height == to.height && GetPixDepth(from.pixMap) == 32 &&
                          GetPixDepth(to.pixMap) == 32;
    if (sameSize) {
        // Row by row, since the two rowBytes may differ: a width of 100 moves 400 bytes per row
        // and leaves any padding alone. Differing sizes or depths copy nothing.
        for (SInt32 y = 0; y < from.height; ++y)
            std::memmove(to.baseAddr + std::ptrdiff_t(y) * to.rowBytes,
                         from.baseAddr + std::ptrdiff_t(y) * from.rowBytes, std::size_t(from.width) * 4);
    }
    mySetPixelsState(to.pixMap, to.pixState);
    mySetPixelsState(from.pixMap, from.pixState);
    return sameSize;
}
