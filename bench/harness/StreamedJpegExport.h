#pragma once
// Our export of a photograph as a program of its own does it (programs/ExportJpeg.cpp): the
// same work and the same bytes out as exportJpeg (JpegExport.h), for a process that does
// nothing else. Kept apart from it so that the program links only what streaming needs.

#include <filesystem>
#include <string>

namespace bench {

// The same export with the same bytes out, streamed for a program that does nothing else: the
// file is mapped, not copied, each decoded row goes through the resampler's one-band pass as it
// arrives and each target row to the JPEG writer as it is made, so neither picture is held
// whole. Fresh memory, which a process pays for page by page, is then only a few rows; one
// thread.
std::string streamedExportJpeg(const std::filesystem::path& in, const std::filesystem::path& out, int width, int height,
                               bool reduced);

} // namespace bench
