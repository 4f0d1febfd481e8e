#pragma once
// The spooler's own temporary files: a page being written into an output folder
// (".vorn-write-<pid>-<n>…" and its side file), a hidden record or side file being rewritten (".….vorn-<pid>-<n>") and
// a printer data file being written ("Tempfile_nnnn", held locked by its writer). A crash leaves
// them behind; a later start removes those no running process owns (StrayTemporaries.h, which
// also sweeps the copy and count temporaries).

#include <cstddef>
#include <filesystem>
#include <string_view>

inline constexpr std::string_view kOutputTemporaryPrefix = ".vorn-write-";
inline constexpr std::string_view kPrinterDataTemporaryPrefix = "Tempfile_";

// A new hidden temporary name in `folder`, carrying this process's id.
std::filesystem::path newOutputTemporaryPath(const std::filesystem::path& folder);

// True for a name of one of the temporaries above (none is ever an output).
bool isOutputTemporaryName(std::string_view name);

// Removes the temporaries of `folder` (and of its subfolders, links not followed, when
// `recursive`) whose process has ended, or, for a printer data temporary, that no process holds
// locked. How many were removed.
size_t removeStrayTemporaries(const std::filesystem::path& folder, bool recursive = false);
