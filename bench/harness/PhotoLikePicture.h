#pragma once
// A deterministic picture with what makes a photograph costly to decode and easy to misalign:
// smooth gradients, fine texture at two scales, per-pixel noise, shapes and thin lines with
// hard edges, and areas of saturated colour. Image benchmarks encode it (JPEG at quality 90)
// in place of a photograph, which the tree does not carry.

#include <cstdint>
#include <vector>

namespace bench {

struct tPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> argb; // 4 bytes a pixel: alpha, red, green, blue; rows packed

    std::uint8_t* at(int x, int y) { return &argb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &argb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }
};

// The same picture for the same size and variant; the layout scales with the size, the texture
// and the noise keep their size in pixels. Another variant gives another picture of the same
// kind, for benchmarks that need several photographs told apart.
tPixels photoLikePicture(int width, int height, std::uint32_t variant = 0);

// A hash of (x, y, salt) spread over 0 ... 1, the generators' source of texture and noise.
double hashUnit(std::uint32_t x, std::uint32_t y, std::uint32_t salt);
// Value noise: the hash at the corners of cells of `cell` pixels, blended smoothly; 0 ... 1.
double valueNoise(double x, double y, double cell, std::uint32_t salt);

} // namespace bench
