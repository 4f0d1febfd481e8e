/*
 * Copies a packed picture into a new 32-bit offscreen row by row, because the offscreen's rows may
 * be longer than width * 4 bytes.
 */
#include "harness/PixelsOffscreen.h"

#include <algorithm>

namespace bench {

vorn::tOwnedOffscreen offscreenOf(const tPixels& pixels) {
    // Rect takes top, left, bottom, right, hence height before width.
    const Rect bounds{0, 0, SInt16(pixels.height), SInt16(pixels.width)};
    vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
    if (!world)
        return world;
    PixMapHandle pm = GetGWorldPixMap(world.get());
    for (int y = 0; y < pixels.height; ++y)
        std::copy_n(pixels.at(0, y), std::size_t(pixels.width) * 4,
                    reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm));
    return world;
}

} // namespace bench
