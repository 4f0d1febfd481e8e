#pragma once
// What the blur's passes and its inner loops share: the weights, the block width, and the table
// of inner loops of one instruction set.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>

namespace vorn {

// b = 0.04^(1/R), q = b^(R+1), S = 2·(b + b² + … + b^R), all single precision.
struct tBlurWeights {
    float b = 0;
    float q = 0;
    float S = 0;
    int R = 0;
};
tBlurWeights blurWeights(int radius);

// Lanes gathered into a block (a line's lanes side by side) are blurred this many at a time.
inline constexpr int kBlockLanes = 24;

// Plain pointers without initialisers: the wide loops' file makes one of these, and nothing of
// it may become a shared inline function built for the wide instructions.
struct tBlurKernels {
    // Blurs a block of n lines of kBlockLanes lanes in place; F holds n * kBlockLanes floats.
    void (*blurBlock)(UInt16* block, int n, const tBlurWeights& w, float* F);
    // Blurs `lanes` (a multiple of 8) lanes of n lines in place, lane l of line i at
    // p[i * step + l]; F holds n * lanes floats, carry `lanes` floats. With a mask, only lanes
    // whose mask is all ones are written.
    void (*blurStrip)(UInt16* p, std::ptrdiff_t step, int lanes, int n, const tBlurWeights& w, float* F, float* carry,
                      const UInt16* mask);
};

// The loops for every x86-64 processor (SSE2), or plain code elsewhere.
const tBlurKernels& baselineBlurKernels();
// The loops with 256-bit vectors (AVX2), none when the build has none. Call only on a processor
// that has AVX2: the function itself is built for it.
const tBlurKernels* wideBlurKernels();

} // namespace vorn
