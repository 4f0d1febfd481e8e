#pragma once
// Private to the colour layer: open profiles kept by content, so that a profile opened again
// (the print path opens its two for every match, an image reader the one each file embeds) is
// neither parsed by the engine nor digested again. A file is known by its path, size and time
// of change, so a file read once is not read again until it changes; bytes are known by their
// digest. A few profiles are kept, the least recently used going first; safe on any thread.

#include "platform/color/ColorEngine.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vorn::color {

// What tells one state of a profile file from another without reading it.
struct tFileStamp {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed{};
    bool operator==(const tFileStamp&) const = default;
};

// The file's stamp now; none when it cannot be had.
std::optional<tFileStamp> fileStampOf(const std::filesystem::path& file);

// The kept profile read from the file in this state, or null.
tSharedProfile keptProfileOfFile(const tFileStamp& stamp);
// The kept profile of these bytes (their digest given), or null.
tSharedProfile keptProfileOfBytes(const tProfileDigest& digest, const std::vector<UInt8>& bytes);
// Keeps an open profile, under the file it was read from when there is one. When another
// thread kept the same bytes first, that profile is answered, so that both share one.
tSharedProfile keepProfile(tSharedProfile profile, const std::optional<tFileStamp>& stamp);

} // namespace vorn::color
