#pragma once
// The resampler's filters worked out in double precision, with no integer weights and no
// rounding between the passes: the measure of how exact the fast scaler is. Slow; for tests
// and benchmarks.

#include "imaging/PixelView.h"
#include "imaging/ResampleScale.h"

#include <vector>

namespace vorn {

// Where output pixel x lies in the source.
enum class EResampleMapping {
    ends,    // the engine's: x * (W - 1) / (N - 1), a single output at the middle
    centres, // pixel centres: (x + 1/2) * W / N - 1/2, as Pillow and libvips map
};

// The destination's bytes, rows of dstWidth * 4 without padding: box average (reduction) or
// linear (enlargement), Lanczos-2 or Lanczos-3 as `type` says, with each output pixel's weights
// summing to one and the taps past an edge held to it. Nearest is a pick and needs no
// reference; it is refused with an empty result, as are empty sizes.
std::vector<UInt8> exactResize(const tPixelView& source, int dstWidth, int dstHeight, scaleType type,
                               EResampleMapping mapping);

// Peak signal-to-noise ratio in dB of `image` against `reference`, bytes alike in number
// (0 when they are not); identical bytes give infinity.
double psnr(const std::vector<UInt8>& image, const std::vector<UInt8>& reference);

} // namespace vorn
