#pragma once
// Finding installed profiles: the system's and the user's profile folders (searched below
// them too) and the program's own profiles (the built-in sRGB profile and any profile among the
// embedded resources). A profile is found by its file name or its description, or listed by
// class. Files that are not profiles are passed over.

#include "platform/color/ColorTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct tColorProfileInfo {
    std::filesystem::path path; // empty for the program's own profiles
    std::string fileName;       // UTF-8; the name the program's own profiles are offered under
    std::string description;    // UTF-8, as the profile gives it
    OSType profileClass = 0;
    OSType dataSpace = 0;

    bool isBuiltIn() const { return path.empty(); }
};

// The name under which the built-in sRGB profile is offered and found.
inline constexpr std::string_view kBuiltInSRGBProfileName = "sRGB Profile.icc";

// The folders searched, in order: "/usr/share/color/icc", "/usr/local/share/color/icc",
// "$XDG_DATA_HOME/icc" (else "~/.local/share/icc") and "~/.color/icc"; or the override.
std::vector<std::filesystem::path> colorProfileFolders();
// Replaces the folder list (tests, or a configured location) until resetColorProfileFolders.
void setColorProfileFolders(std::vector<std::filesystem::path> folders);
void resetColorProfileFolders();

// Every profile of the class (kAnyProfileClass: all), the folders' first in folder order and
// sorted by file name within each, then the program's own.
std::vector<tColorProfileInfo> searchColorProfiles(OSType profileClass);
// The first profile whose file name is `name` (case as given), else the first whose description
// is; folders first, then the program's own.
std::optional<tColorProfileInfo> findColorProfileByName(std::string_view name);
// What a file holds, when it is a profile.
std::optional<tColorProfileInfo> colorProfileInfoOfFile(const std::filesystem::path& file);

// Opens a found profile: from its file, or the program's own.
[[nodiscard]] OSErr CMOpenProfileInfo(const tColorProfileInfo& info, CMProfileRef* profile);
