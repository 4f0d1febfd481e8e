#pragma once
// The largest images the readers accept. An offscreen's rectangle holds sides up to 32767;
// the pixel count is held lower so that a hostile header cannot make a decoder reserve
// gigabytes. Tests and fuzzing lower the pixel limit.

#include <cstddef>

namespace vorn {

inline constexpr int kLargestImageSide = 32767;
inline constexpr std::size_t kDefaultImagePixelLimit = std::size_t(1) << 28; // 268 megapixels

// What compressed image data may decode to, at most, for each stored byte: the best real ratios
// (Deflate, LZW, JPEG of flat areas, fax of blank pages) stay well below it. A header that
// claims more pixels than its data could fill is refused before anything is made for it.
inline constexpr unsigned long long kMostDecodedBytesPerStoredByte = 4096;

std::size_t imagePixelLimit();
// Returns the limit that was in force.
std::size_t setImagePixelLimit(std::size_t pixels);

// True when an image of that size may be decoded.
bool imageSizeAllowed(long long width, long long height);

} // namespace vorn
