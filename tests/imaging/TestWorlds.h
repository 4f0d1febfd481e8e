#pragma once
// Offscreens for the tests of the whole-image routines: padded rows (so that a loop that
// advances by width shows), pixels addressed from the top row as row 0, and a fixture that
// records the messages shown.

#include "imaging/OwnedOffscreen.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vorn::tOwnedOffscreen;

// A 32-bit offscreen of width x height at (0, 0) with spare bytes after every row; each pixel
// holds a word of its own (TestPixels::patternWord's rule) unless `pattern` is false.
inline tOwnedOffscreen makeTestWorld(int width, int height, bool pattern = true, SInt16 depth = 32) {
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    EXPECT_EQ(NewGWorld(&world, depth, &bounds, nullptr, nullptr, kPadRowsGWorldFlag), 0);
    tOwnedOffscreen owned(world);
    if (world && pattern && depth == 32) {
        PixMapHandle pm = GetGWorldPixMap(world);
        auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const UInt32 n = (UInt32(y) * 7919u + UInt32(x) * 104729u + 1u) * 2654435761u;
                storePixelARGB(base + std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4, n);
            }
    }
    return owned;
}

inline UInt8* worldPixel(GWorldPtr world, int y, int x) {
    PixMapHandle pm = GetGWorldPixMap(world);
    return reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4;
}
// 0xAARRGGBB of the pixel at row y, column x (row 0 the top row).
inline UInt32 argbAt(GWorldPtr world, int y, int x) { return loadPixelARGB(worldPixel(world, y, x)); }
inline void setArgbAt(GWorldPtr world, int y, int x, UInt32 argb) { storePixelARGB(worldPixel(world, y, x), argb); }
inline void fillWorld(GWorldPtr world, UInt32 argb) {
    Rect b;
    GetPortBounds(world, &b);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            setArgbAt(world, y, x, argb);
}

inline int worldWidth(GWorldPtr world) {
    Rect b;
    GetPortBounds(world, &b);
    return b.width();
}
inline int worldHeight(GWorldPtr world) {
    Rect b;
    GetPortBounds(world, &b);
    return b.height();
}

// Every pixel word of a world, top row first.
inline std::vector<UInt32> worldPixels(GWorldPtr world) {
    std::vector<UInt32> words;
    for (int y = 0; y < worldHeight(world); ++y)
        for (int x = 0; x < worldWidth(world); ++x)
            words.push_back(argbAt(world, y, x));
    return words;
}

// The spare bytes after each row of a padded world are still zero (worlds are made with them
// cleared), so nothing was written past a row's last pixel.
inline bool rowPaddingUntouched(GWorldPtr world) {
    PixMapHandle pm = GetGWorldPixMap(world);
    const int width = worldWidth(world);
    const SInt32 rowBytes = GetPixRowBytes(pm);
    for (int y = 0; y < worldHeight(world); ++y) {
        const UInt8* row = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * rowBytes;
        for (SInt32 i = width * 4; i < rowBytes; ++i)
            if (row[i] != 0)
                return false;
    }
    return true;
}

// Records shown messages and checks that the current port is the same after each test.
class ImagingTest : public testing::Test {
protected:
    void SetUp() override { GetGWorld(&fPortBefore, nullptr); }
    void TearDown() override {
        CGrafPtr port = nullptr;
        GetGWorld(&port, nullptr);
        EXPECT_EQ(port, fPortBefore) << "the current port was not restored";
        SetGWorld(fPortBefore, nullptr);
    }

    std::vector<std::string> shown() const { return fMessages.texts(); }
    static std::vector<std::string> entries(short listID, const std::vector<short>& indexes) {
        return ShownMessages::entries(listID, indexes);
    }

    ShownMessages fMessages;
    CGrafPtr fPortBefore = nullptr;
};

// Refuses new offscreens larger than `bytes` of pixels for a scope, to make creation fail.
class GWorldMemoryLimit {
public:
    explicit GWorldMemoryLimit(std::size_t bytes) { setGWorldMemoryLimit(bytes); }
    ~GWorldMemoryLimit() { setGWorldMemoryLimit(0); }
    GWorldMemoryLimit(const GWorldMemoryLimit&) = delete;
    GWorldMemoryLimit& operator=(const GWorldMemoryLimit&) = delete;
};
