#pragma once
// A pixel buffer for kernel tests: rows padded past width * 4 and a guard area after the last
// row, all filled with a guard byte, so that a kernel that strays shows in `guardIntact()`.

#include "imaging/PixelView.h"

#include <cstddef>
#include <vector>

class TestPixels {
public:
    static constexpr UInt8 kGuard = 0xEE;
    static constexpr int kPadding = 12;  // bytes after each row
    static constexpr int kTrailing = 64; // bytes after the last row

    TestPixels(int width, int height) : fWidth(width), fHeight(height) {
        fRowBytes = std::ptrdiff_t(width) * 4 + kPadding;
        fBytes.assign(std::size_t(fRowBytes) * std::size_t(height) + kTrailing, kGuard);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                set(y, x, patternWord(y, x));
    }

    vorn::tPixelView view() { return {fBytes.data(), fRowBytes, fWidth, fHeight}; }
    int width() const { return fWidth; }
    int height() const { return fHeight; }

    // The pixel as 0xAARRGGBB (memory bytes alpha, red, green, blue).
    UInt32 at(int y, int x) const {
        const UInt8* p = &fBytes[std::size_t(y * fRowBytes + x * 4)];
        return UInt32(p[0]) << 24 | UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3];
    }
    void set(int y, int x, UInt32 argb) {
        UInt8* p = &fBytes[std::size_t(y * fRowBytes + x * 4)];
        p[0] = UInt8(argb >> 24), p[1] = UInt8(argb >> 16), p[2] = UInt8(argb >> 8), p[3] = UInt8(argb);
    }
    void fill(UInt32 argb) {
        for (int y = 0; y < fHeight; ++y)
            for (int x = 0; x < fWidth; ++x)
                set(y, x, argb);
    }

    // Every byte outside the pixels still holds the guard byte.
    bool guardIntact() const {
        for (std::size_t i = 0; i < fBytes.size(); ++i) {
            const std::ptrdiff_t y = std::ptrdiff_t(i) / fRowBytes;
            const std::ptrdiff_t column = std::ptrdiff_t(i) % fRowBytes;
            const bool inside = y < fHeight && column < std::ptrdiff_t(fWidth) * 4;
            if (!inside && fBytes[i] != kGuard)
                return false;
        }
        return true;
    }

    // A word that differs for every place, with every byte varying.
    static UInt32 patternWord(int y, int x) {
        const UInt32 n = UInt32(y) * 7919u + UInt32(x) * 104729u + 1u;
        return n * 2654435761u;
    }

    bool operator==(const TestPixels& other) const {
        if (fWidth != other.fWidth || fHeight != other.fHeight)
            return false;
        for (int y = 0; y < fHeight; ++y)
            for (int x = 0; x < fWidth; ++x)
                if (at(y, x) != other.at(y, x))
                    return false;
        return true;
    }

private:
    int fWidth;
    int fHeight;
    std::ptrdiff_t fRowBytes;
    std::vector<UInt8> fBytes;
};
