/*
 * Scales a graphic's alpha by sending it through an ordinary colour copy: the alpha is spread over
 * the source's colour bytes, scaled as a grey picture into a temporary offscreen, and taken from
 * the red byte there into the destination's alpha. The spreading overwrites the source's colours,
 * so whoever needs them has to copy them before the alpha is handled.
 */
#include "layout/drawing/OverlayAlpha.h"

#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/PixelView.h"
#include "utilities/operator/UserMessages.h"

namespace {

inline constexpr short kMessages = 4101;

} // namespace

short myCopyAlphaChannelToRGB(GWorldPtr world) {
    if (!world) {
        DisplayNormalMessage(kMessages, 2);
        return -1;
    }
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm) {
        DisplayWarningMessage(kMessages, 3);
        return -1;
    }
    // Read before locking, so that both ways out below put the pixel map back as the caller had
    // it, locked or not.
    const GWorldFlags state = GetPixelsState(pm);
    LockPixels(pm);
    Ptr base = GetPixBaseAddr(pm);
    if (!base) {
        SetPixelsState(pm, state);
        DisplayWarningMessage(kMessages, 4);
        return -1;
    }
    Rect bounds;
    GetPixBounds(pm, &bounds);
    const SInt32 rowBytes = GetPixRowBytes(pm);
    for (int y = 0; y < bounds.height(); ++y) {
        // Rows are found by rowBytes rather than width times 4, since a row may end in padding.
        UInt8* p = reinterpret_cast<UInt8*>(base) + std::ptrdiff_t(y) * rowBytes;
        for (UInt8* end = p + std::ptrdiff_t(bounds.width()) * 4; p < end; p += 4)
            p[1] = p[2] = p[3] = p[0];
    }
    SetPixelsState(pm, state);
    return 0;
}

short myCopyRChannelToAlpha(GWorldPtr source, GWorldPtr destination) {
    vorn::CLockedPixels from(source);
    vorn::CLockedPixels to(destination);
    if (!from.isLocked() || !to.isLocked() || !from.view().sameSizeAs(to.view()))
        return -1;
    const vorn::tPixelView& s = from.view();
    const vorn::tPixelView& d = to.view();
    for (int y = 0; y < d.height; ++y) {
        const UInt8* sp = s.row(y);
        UInt8* dp = d.row(y);
        for (int x = 0; x < d.width; ++x, sp += 4, dp += 4)
            dp[vorn::kAlphaByte] = sp[vorn::kRedByte];
    }
    return 0;
}

short myResizeAlphaChannel(GWorldPtr source, GWorldPtr destination) {
    if (!source || !destination)
        return -1;
    if (const short result = myCopyAlphaChannelToRGB(source); result != 0)
        return result;
    Rect from, to;
    GetPortBounds(source, &from);
    GetPortBounds(destination, &to);
    // Owns the temporary offscreen, which is released on each return below.
    vorn::tOwnedOffscreen scaled(myNewGWorld(&to));
    if (!scaled)
        return 0;
    protectThisGWorld(scaled.get());
    if (!copyGWorldToGWorld(source, scaled.get(), &from, &to))
        return -2;
    return myCopyRChannelToAlpha(scaled.get(), destination);
}

short myResizeOverlayWithMask(GWorldPtr source, GWorldPtr destination) {
    if (!source || !destination)
        return -1;
    Rect from, to;
    GetPortBounds(source, &from);
    GetPortBounds(destination, &to);
    // The colours must go first: the next call replaces them in the source with its alpha.
    copyGWorldToGWorld(source, destination, &from, &to);
    myResizeAlphaChannel(source, destination);
    return 0;
}
