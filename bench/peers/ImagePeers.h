#pragma once
// Read, resize and write through the image libraries Debian ships, called in this process so
// that their figures hold their work alone, not a program's start. Each reads the JPEG `in`,
// resizes it to width x height with Lanczos-3 and writes a JPEG of quality 75 to `out`;
// `reduced` lets the library decode the JPEG reduced first, by its own means (vips's
// shrink-on-load in vips_thumbnail, ImageMagick's jpeg:size hint). Each answers what went
// wrong, empty when it worked.

#include <cstdint>
#include <string>
#include <vector>

namespace bench::peers {

std::string vipsReadResizeWrite(const std::string& in, const std::string& out, int width, int height, bool reduced);
// vips_resize with the Lanczos-3 kernel on `threads` threads, from pixels in memory (four
// bytes a pixel, rows packed, each byte a band) into `out`, which receives width x height pixels
// alike; libvips maps pixel centres. Answers what went wrong, empty when it worked.
std::string vipsResizeLanczos3(const std::uint8_t* pixels, int width, int height, int outWidth, int outHeight,
                               int threads, std::vector<std::uint8_t>& out);
std::string magickReadResizeWrite(const std::string& in, const std::string& out, int width, int height, bool reduced);

} // namespace bench::peers
