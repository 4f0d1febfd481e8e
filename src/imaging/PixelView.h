#pragma once
// A plain view of a 32-bit pixel buffer: the pixel kernels of the whole-image operations work
// on it, so they run on any buffer (an offscreen's locked pixels or a test's own memory).
// Each pixel is four bytes in memory in the order alpha, red, green, blue; rows are `rowBytes`
// apart, which may exceed width * 4.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <cstring>

namespace vorn {

struct tPixelView {
    UInt8* base = nullptr;
    std::ptrdiff_t rowBytes = 0;
    int width = 0;
    int height = 0;

    UInt8* row(int y) const { return base + std::ptrdiff_t(y) * rowBytes; }
    UInt8* pixel(int y, int x) const { return row(y) + std::ptrdiff_t(x) * 4; }
    // True when every row holds `width` pixels and a non-empty view has a buffer.
    bool isValid() const {
        return width >= 0 && height >= 0 && (width == 0 || height == 0 || (base && rowBytes >= width * 4L));
    }
    bool sameSizeAs(const tPixelView& other) const { return width == other.width && height == other.height; }
};

// The memory bytes of one pixel as a word; compared and copied whole, never taken apart.
inline UInt32 loadPixelWord(const UInt8* p) {
    UInt32 word;
    std::memcpy(&word, p, 4);
    return word;
}
inline void storePixelWord(UInt8* p, UInt32 word) { std::memcpy(p, &word, 4); }

// Byte offsets of the channels inside a pixel.
enum : int { kAlphaByte = 0, kRedByte = 1, kGreenByte = 2, kBlueByte = 3 };

} // namespace vorn
