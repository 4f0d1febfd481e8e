#pragma once
// Our export of a photograph as the export benchmarks time it in their own process: read a JPEG
// into an offscreen, resize it with Lanczos-3 to width x height on the job pool and write a JPEG
// at the encoder's default quality, as the station does with its offscreens. `reduced` lets the
// decoder scale down by DCT scaling to no less than the target first; else every pixel is
// decoded.

#include <filesystem>
#include <string>

namespace bench {

// What went wrong; empty when the file was written. The job pool must be started.
std::string exportJpeg(const std::filesystem::path& in, const std::filesystem::path& out, int width, int height,
                       bool reduced);

} // namespace bench
