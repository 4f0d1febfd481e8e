#pragma once
// A deterministic green-screen portrait with its true matte, for keying benchmarks: a figure
// with skin, dark-brown hair whose fine strands reach out over the backdrop, a dark blue jacket,
// a sage shirt, an olive scarf and black trousers, with green spill on its rim, before a green
// backdrop lit unevenly (a bright spot, dark corners, the figure's deep soft shadow), with
// texture and sensor noise over everything.

#include "harness/PhotoLikePicture.h"

#include <cstdint>
#include <vector>

namespace bench {

struct tKeyTestPicture {
    tPixels picture;
    // The share of the figure in every pixel, 0 (backdrop) ... 255 (figure), rows packed.
    std::vector<std::uint8_t> matte;
};

tKeyTestPicture greenScreenPortrait(int width, int height);

// The backdrop's colour where it is lit evenly (red, green, blue), as an operator would name it
// to a keyer that takes one colour.
inline constexpr std::uint8_t kGreenScreen[3] = {46, 178, 74};

} // namespace bench
