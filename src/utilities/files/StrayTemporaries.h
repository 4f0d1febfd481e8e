#pragma once
// Hidden temporaries that carry the id of the process writing them, so that a crash's leftovers
// can be told from a running writer's: ".vorn-<kind>-<pid>-<n>" (a copy, a count update, a
// spooler output, an image being written), its side file "._…", and a hidden file or a side
// file being rewritten (".<target>.vorn-<pid>-<n>", "._<target>.vorn-<pid>-<n>", and the
// settings file's ".<target>.tmp-<pid>-<n>"). Each program sweeps its own folders at its start;
// what a running process still owns is left alone.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// A new name "<prefix><this process's id>-<n>", n counted up per process.
std::string newOwnedTemporaryName(std::string_view prefix);

// The process that made a temporary of the kinds above; none for any other name.
std::optional<pid_t> temporaryOwner(std::string_view name);

// True while the process runs (this one included).
bool processRuns(pid_t pid);

// True when no process holds the file flock-ed (its writer keeps it locked until it is done).
bool isUnlockedFile(const std::filesystem::path& file);

// Removes the regular files of `folder` (and of its subfolders, links not followed, when
// `recursive`) that `isStray` picks. How many were removed.
size_t removeStrayFiles(const std::filesystem::path& folder, bool recursive,
                        const std::function<bool(const std::filesystem::path&)>& isStray);

// Removes the temporaries of the kinds above whose process has ended.
size_t removeOwnedStrayTemporaries(const std::filesystem::path& folder, bool recursive = false);
