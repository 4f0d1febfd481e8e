/*
 * Keeps one process-wide pixel limit in an atomic, which the size check reads anew on each call;
 * both sides are bounded before they are multiplied, so the product cannot overflow.
 */
#include "platform/codecs/ImageLimits.h"

#include <atomic>

namespace vorn {

namespace {
std::atomic<std::size_t> gPixelLimit{kDefaultImagePixelLimit};
}

std::size_t imagePixelLimit() { return gPixelLimit.load(); }

std::size_t setImagePixelLimit(std::size_t pixels) { return gPixelLimit.exchange(pixels); }

bool imageSizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= kLargestImageSide && height <= kLargestImageSide &&
           std::size_t(width) * std::size_t(height) <= imagePixelLimit();
}

} // namespace vorn
