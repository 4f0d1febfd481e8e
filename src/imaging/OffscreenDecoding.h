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

// The alpha of the pixels of files without alpha of their own: as decoded (0xFF), or cleared to
// 0 as the old importers left such images. Written as the rows are copied in, so a cleared
// offscreen costs no second pass.
enum class tOpaqueAlpha { asDecoded, cleared };

struct tDecodedOffscreen {
    tOwnedOffscreen world;
    tImageInfo info;
    tCodecResult result;
};

// The natural size when `target` is empty. The offscreen is not erased first: the decode writes
// every pixel (a decode that fails hands back no offscreen).
tDecodedOffscreen decodeFileToOffscreen(const std::filesystem::path& file, tImagePart part, const tTargetSize& target,
                                        tOpaqueAlpha opaqueAlpha = tOpaqueAlpha::asDecoded);
// The whole image reduced by the most halvings (1/2, 1/4, 1/8) that keep both sides at least
// `least` of the natural size: decoders that can reduce (JPEG's DCT scaling, camera raw files
// at half size) decode reduced, the rows of the others (PNG, TIFF, ...) are averaged down as
// they arrive, so a large picture for a small slot is never held whole. The natural size for an
// empty `least` or when a halving would go below it.
tDecodedOffscreen decodeFileAtLeast(const std::filesystem::path& file, const tTargetSize& least,
                                    tOpaqueAlpha opaqueAlpha = tOpaqueAlpha::asDecoded);
tDecodedOffscreen decodeBytesToOffscreen(std::span<const UInt8> bytes, const std::string& extension, tImagePart part,
                                         const tTargetSize& target, tOpaqueAlpha opaqueAlpha = tOpaqueAlpha::asDecoded);

} // namespace vorn
