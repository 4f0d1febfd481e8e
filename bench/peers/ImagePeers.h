#pragma once
// Read, resize and write through the image libraries Debian ships, called in this process so
// that their figures hold their work alone, not a program's start. Each reads the JPEG `in`,
// resizes it to width x height with Lanczos-3 and writes a JPEG of quality 75 to `out`;
// `reduced` lets the library decode the JPEG reduced first, by its own means (vips's
// shrink-on-load in vips_thumbnail, ImageMagick's jpeg:size hint). Each answers what went
// wrong, empty when it worked.

#include <string>

namespace bench::peers {

std::string vipsReadResizeWrite(const std::string& in, const std::string& out, int width, int height, bool reduced);
std::string magickReadResizeWrite(const std::string& in, const std::string& out, int width, int height, bool reduced);

} // namespace bench::peers
