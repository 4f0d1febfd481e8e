#include "review/ThumbnailPictureSize.h"

#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewPlacement.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

// Height in the high half, width in the low; 0 for none yet. The strip sets it on the event
// thread while readers ask from their own.
std::atomic<std::uint32_t> gLastPictureSize{0};

constexpr short kFirstThumbnailWidth = 56;

} // namespace

Point thumbnailPictureSize() {
    if (const std::uint32_t packed = gLastPictureSize.load(std::memory_order_relaxed))
        return Point{SInt16(packed >> 16), SInt16(packed & 0xFFFF)};
    const auto dimensions = thumbnailDimensionsFor(getMyPreviewPrefs()->thumbnailSize);
    const short width = dimensions ? dimensions->width : kFirstThumbnailWidth;
    return Point{SInt16(std::max(1, width * 3 / 4)), width};
}

void setThumbnailPictureSize(Point size) {
    const auto v = std::uint32_t(std::clamp<int>(size.v, 1, 0x7FFF));
    const auto h = std::uint32_t(std::clamp<int>(size.h, 1, 0x7FFF));
    gLastPictureSize.store(v << 16 | h, std::memory_order_relaxed);
}

void forgetThumbnailPictureSize() { gLastPictureSize.store(0, std::memory_order_relaxed); }
