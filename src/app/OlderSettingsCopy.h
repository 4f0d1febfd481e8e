#pragma once
// Copy Older Settings (command 1352): a settings file of the older format, "VORN-X v12 Prefs",
// lying in the default folder at launch replaces the older-format settings file that every read
// of the settings takes its canvases and media settings from ("VORN-X v13 Prefs" in the
// application folder). No preference document is ever open here, so that file is the only
// older-format settings file the station reads.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <optional>

inline constexpr const char* kOlderSettingsFileName = "VORN-X v12 Prefs";

// The older settings file in the default folder at launch; none when it is not there.
std::optional<std::filesystem::path> olderSettingsFileAtLaunch();

// Copies both forks of that file over the older-format settings file, made first when missing.
// A failure is told the operator and answered; without the file nothing happens (noErr).
[[nodiscard]] OSErr copyOlderSettingsFile();
