#pragma once
// Where each program keeps its user defaults: one property-list file per domain,
// "<configuration folder>/vorn/<domain>.plist", the configuration folder being $XDG_CONFIG_HOME
// (when it is an absolute path), else ~/.config.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string_view>

inline constexpr std::string_view kVornXDefaultsDomain = "vorn-x";
inline constexpr std::string_view kVornProcessorDefaultsDomain = "vorn-processor";

// The folder of the domain files: the one set with setDefaultsFolder, else from the environment
// at each call; empty when there is no home folder either.
std::filesystem::path defaultsFolder();
// Sets the folder (tests); an empty path goes back to the environment's.
void setDefaultsFolder(std::filesystem::path folder);

// The domain's file; empty when the name is empty, ".", "..", or holds a '/' or a NUL.
std::filesystem::path defaultsDomainFile(std::string_view domain);

// Installs the domain's file as the backend of the running program's user defaults and loads the
// store from it; a backend it installed before is replaced. paramErr for a bad domain name,
// dirNFErr without a configuration folder; the store is left as it was then.
[[nodiscard]] OSErr usePropertyListDefaults(std::string_view domain);
