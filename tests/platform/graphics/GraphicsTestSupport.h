#pragma once
// Small helpers of the graphics tests: worlds that dispose themselves and pixel access by
// coordinates.

#include "platform/graphics/PortStateGuard.h"
#include "platform/graphics/QuickDraw.h"

#include <gtest/gtest.h>

#include <memory>

struct WorldDeleter {
    void operator()(GWorld* w) const { DisposeGWorld(w); }
};
using WorldOwner = std::unique_ptr<GWorld, WorldDeleter>;

inline WorldOwner makeWorld(SInt16 width, SInt16 height, GWorldFlags flags = 0, SInt16 depth = 32, SInt16 top = 0,
                            SInt16 left = 0) {
    GWorldPtr w = nullptr;
    const Rect bounds{top, left, SInt16(top + height), SInt16(left + width)};
    EXPECT_EQ(NewGWorld(&w, depth, &bounds, nullptr, nullptr, flags), 0);
    return WorldOwner(w);
}

inline UInt8* pixelAt(GWorld* w, int x, int y) {
    PixMapHandle pm = GetGWorldPixMap(w);
    Rect b;
    GetPixBounds(pm, &b);
    return reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + (y - b.top) * GetPixRowBytes(pm) + (x - b.left) * 4;
}

inline UInt32 argbAt(GWorld* w, int x, int y) { return loadPixelARGB(pixelAt(w, x, y)); }
inline void setArgb(GWorld* w, int x, int y, UInt32 v) { storePixelARGB(pixelAt(w, x, y), v); }

// Fills every pixel with a word made from its position, so copies can be traced.
inline void fillWithPositions(GWorld* w) {
    Rect b;
    GetPortBounds(w, &b);
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            setArgb(w, x, y, 0x80000000u | UInt32(y & 0xFF) << 8 | UInt32(x & 0xFF));
}
