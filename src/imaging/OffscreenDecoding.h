#pragma once
// Decoding an image file straight into a new offscreen of the size the caller chooses from the
// natural size: decoders that can reduce (JPEG by DCT scaling, camera raw files at half size)
// decode just above that size, and the rows are averaged down (or repeated up) into the
// offscreen as they arrive, so a reduced read never holds the full-size image.

#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/ImageCodecs.h"

#include <filesystem>
#include <functional>

namespace vorn {

// The offscreen size for an image of the given natural size; a side below 1 counts as 1.
using tTargetSize = std::function<Point(int width, int height)>;

struct tDecodedOffscreen {
    tOwnedOffscreen world;
    tImageInfo info;
    tCodecResult result;
};

// The natural size when `target` is empty.
tDecodedOffscreen decodeFileToOffscreen(const std::filesystem::path& file, tImagePart part, const tTargetSize& target);
tDecodedOffscreen decodeBytesToOffscreen(std::span<const UInt8> bytes, const std::string& extension, tImagePart part,
                                         const tTargetSize& target);

} // namespace vorn
