#pragma once
// Deterministic green-screen portraits with their true mattes, for keying benchmarks: a figure
// with skin, dark-brown hair whose fine strands reach out over the backdrop, a dark blue jacket,
// a sage shirt, an olive scarf and black trousers, with green spill on its rim, before a green
// backdrop lit unevenly (a bright spot, dark corners, the figure's deep soft shadow), with
// texture and sensor noise over everything; and a darker one, for a key that was not tuned on
// it: deep brown hair to the shoulders with more and finer strands, a charcoal jumper, black
// trousers from the hips, less light, and a deeper, wider, softer shadow.

#include "harness/PhotoLikePicture.h"

#include <cstdint>
#include <vector>

namespace bench {

// What a pixel shows: the part of the figure under it (a strand of hair makes it hair), or the
// backdrop where the figure does not reach it.
enum class tPortraitPart : std::uint8_t { backdrop, hair, skin, clothes, trousers };

struct tKeyTestPicture {
    tPixels picture;
    // The share of the figure in every pixel, 0 (backdrop) ... 255 (figure), rows packed.
    std::vector<std::uint8_t> matte;
    std::vector<tPortraitPart> parts; // rows packed
};

tKeyTestPicture greenScreenPortrait(int width, int height);
tKeyTestPicture darkGreenScreenPortrait(int width, int height);

// The backdrop's colour where it is lit evenly (red, green, blue), as an operator would name it
// to a keyer that takes one colour.
inline constexpr std::uint8_t kGreenScreen[3] = {46, 178, 74};

} // namespace bench
