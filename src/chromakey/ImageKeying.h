#pragma once
// The keying of a whole image: every foreground pixel keyed against the block, with the spill
// reference and the external mask, in row bands on the job pool. The sources are `pixeli` maps
// or the compact 8-bit planes the keying manager keeps (offscreen pixel words, alpha first);
// an 8-bit channel counts as its value times 256 either way.

#include "chromakey/ChromaKeySettings.h"

namespace vorn {

struct tKeySources {
    int width = 0;
    int height = 0;
    // The foreground: one of the two.
    const pixeli* foreground16 = nullptr;
    const UInt8* foreground8 = nullptr; // 4 bytes a pixel: alpha, red, green, blue
    // The background for the spill reference; none counts as black.
    const pixeli* background16 = nullptr;
    const UInt8* background8 = nullptr;
    // The external mask's green channel, used only with the block's external-mask bit.
    const pixeli* mask16 = nullptr;
    const UInt8* mask8 = nullptr; // the green byte, one a pixel
};

// The spill reference of spill mode 0 is blurred with this radius.
inline constexpr int kSpillDefocusRadius = 30;

// Keys the sources into out (width * height pixels); the block's face planes must be current.
// Without a mask the external-mask bit is ignored. The blurred spill reference is made in out
// itself (in a map apart only when out shares memory with a 16-bit source). False, with out
// not keyed, when the reference cannot be made (out's colours may then hold part of it).
[[nodiscard]] bool keyImage(const tKeySources& sources, pixeli* out, const fixcoef& block);

// The pixel i of 8-bit planes widened as the keying sees it.
inline pixeli widenPixel(const UInt8* argb) {
    return {UInt16(argb[1] << 8), UInt16(argb[2] << 8), UInt16(argb[3] << 8), UInt16(argb[0] << 8)};
}

} // namespace vorn
