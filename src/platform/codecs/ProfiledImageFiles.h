#pragma once
// Writing an image file that says which colour profile its pixels are in: a TIFF stores the
// profile whole (TIFFTAG_ICCPROFILE); the other formats are written as writeImageFile writes
// them, without it.

#include "platform/codecs/ImageWriters.h"

#include <span>

namespace vorn {

tCodecResult writeImageFile(const std::filesystem::path& file, tWriteFormat format, const tImageRows& rows,
                            const tWriteOptions& options, std::span<const UInt8> iccProfile);

} // namespace vorn
