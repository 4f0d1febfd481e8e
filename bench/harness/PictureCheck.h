#pragma once
// Checks that two sides of a comparison made the same picture, over every pixel: bounds tight
// enough that the same picture moved by half a pixel fails them.

#include "harness/PhotoLikePicture.h"

#include <cstdint>
#include <vector>

namespace bench {

// The peak signal-to-noise ratio of b against a over the red, green and blue of every pixel, in
// dB (infinite when equal); 0 when the sizes differ.
double psnr(const tPixels& a, const tPixels& b);

// The share (0 ... 1) of the samples of two equally long planes that differ by more than
// `tolerance` levels; 1 when the lengths differ.
double shareDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance);

// Where b lies against a, two planes of width x height samples: the shift of b, in quarters of
// a pixel from -2 to 2 along each axis (b interpolated linearly), that brings it closest to a
// (the least sum of absolute differences; no shift where shifts tie). Two results of the same
// work that differ in detail but not in place answer (0, 0) or a quarter at most; a result
// moved by half a pixel answers its move back.
struct tQuarterShift {
    int x = 0;
    int y = 0;
};
tQuarterShift closestShift(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                           int height);

} // namespace bench
