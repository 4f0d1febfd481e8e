#pragma once
// The truncated exponential blur of the keying: per line, a forward and a backward recurrence
// (b·p[i] + b·F[i-1], minus q·p[i-R-1] once the window is full), the two halves each divided
// by S and added; rows first, then columns, the image zero-padded. Its cost does not depend on
// the radius.
//
// The recurrences are serial along a line, so many lines run at once, side by side in vector
// lanes: a group of rows for the row pass, a strip of neighbouring columns for the column pass
// (read row by row, so memory is walked in order). Every lane goes through exactly the float
// operations of a line blurred alone, so the bytes depend neither on the grouping nor on the
// band count.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>

namespace vorn {

// `channels` neighbouring 16-bit channels per pixel, each blurred on its own: channel c of
// pixel (x, y) at base[y * rowStride + x * pixelStride + c].
struct tBlurImage {
    UInt16* base = nullptr;
    std::ptrdiff_t pixelStride = 1;
    std::ptrdiff_t rowStride = 0;
    int channels = 1;
};

// Where the row pass reads, when not from the image itself: 16-bit channels, or 8-bit ones that
// count as their value times 256 (offscreen bytes). The same channel count as the image.
struct tBlurSource {
    const UInt16* wide = nullptr;
    const UInt8* narrow = nullptr;
    std::ptrdiff_t pixelStride = 1;
    std::ptrdiff_t rowStride = 0;
};

// Blurs the image's channels with radius R > 0, in bands on the job pool. With a source, the
// row pass reads the source and writes the image, so the image needs no copy of it first. False
// when the source has no channels or the scratch cannot be allocated (the image not written
// in either case), or when a band failed.
[[nodiscard]] bool blurImage(const tBlurImage& image, int width, int height, int radius,
                             const tBlurSource* source = nullptr);

// The scratch a blur of that image takes while it runs (for reports).
std::size_t blurScratchBytes(const tBlurImage& image, int width, int height);

// Whether the blur may use its 256-bit loops where the processor has them (the default); both
// give the same bytes. Answers the previous setting, for tests that compare the two.
bool allowWideBlurLoops(bool allowed);

} // namespace vorn
