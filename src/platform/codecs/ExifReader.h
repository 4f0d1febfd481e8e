#pragma once
// The EXIF block of a JPEG file (the APP1 payload after "Exif\0\0": a little TIFF structure),
// read by our own code for the orientation, the resolution and the embedded thumbnail. Every
// offset is checked against the block; a damaged block gives what could be read before the
// damage, never a read outside it.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <span>

namespace vorn {

struct tExifData {
    int orientation = 0;   // 1 to 8 as stored; 0 when absent (out-of-range values are kept)
    double xResolution = 0; // dots per inch (centimetre units converted); 0 when absent
    double yResolution = 0;
    std::size_t thumbnailOffset = 0; // of the JPEG thumbnail inside the block; length 0: none
    std::size_t thumbnailLength = 0;
};

// False when the block is not an EXIF TIFF structure at all.
bool parseExif(std::span<const UInt8> block, tExifData& data);

} // namespace vorn
