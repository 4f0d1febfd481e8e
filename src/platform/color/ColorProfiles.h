#pragma once
// Opening profiles from files, from memory (profiles embedded in image files) and the built-in
// sRGB profile, and what a profile says about itself. A file or block that is not a profile,
// or a damaged one, is refused with cmProfileError and nothing is opened.

#include "platform/color/ColorTypes.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Profiles larger than this are refused as damaged: no real profile comes near it.
inline constexpr std::size_t kLargestProfileBytes = 64u << 20;

// noErr, fnfErr for a missing file, ioErr when it cannot be read, cmProfileError.
[[nodiscard]] OSErr CMOpenProfileFile(const std::filesystem::path& file, CMProfileRef* profile);
// The bytes are copied; noErr, paramErr for a null out argument, cmProfileError.
[[nodiscard]] OSErr CMOpenProfileMemory(std::span<const UInt8> bytes, CMProfileRef* profile);
// The default profile of a data space: the built-in sRGB profile for cmRGBData;
// cmProfileNotFound for other spaces.
[[nodiscard]] OSErr CMGetDefaultProfileBySpace(OSType dataSpace, CMProfileRef* profile);
// A second reference to the same profile, closed on its own.
CMProfileRef CMCloneProfileRef(CMProfileRef profile);

// The header's profile class and data colour space; 0 for a null profile.
OSType CMGetProfileClass(CMProfileRef profile);
OSType CMGetProfileDataSpace(CMProfileRef profile);
// The profile's description (UTF-8) in English where it has one; empty for a null profile or
// a profile without one.
std::string CMGetProfileDescription(CMProfileRef profile);
// The profile as stored bytes, for embedding in a written image file.
[[nodiscard]] OSErr CMCopyProfileBytes(CMProfileRef profile, std::vector<UInt8>* bytes);
// True when both references hold a profile of the same stored bytes.
bool CMProfilesAreEqual(CMProfileRef a, CMProfileRef b);

// Open profiles are kept by content and by the file they were read from (unchanged since), so
// that opening one again costs neither a read nor the engine's parse: at most this many
// entries (one by content, one by file), the least recently used going first; how many are
// kept now, and forgetting them (references open keep their profiles).
inline constexpr std::size_t kKeptColorProfiles = 16;
std::size_t keptColorProfileCount();
void forgetKeptColorProfiles();
