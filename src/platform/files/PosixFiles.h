#pragma once
// Small POSIX helpers the file layer shares: item status, whole-file reads, atomic writes.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace vorn {

// stat (following links) or lstat of an item; the platform code of the failure.
[[nodiscard]] OSErr statItem(const std::filesystem::path& path, struct stat* st);
[[nodiscard]] OSErr lstatItem(const std::filesystem::path& path, struct stat* st);

// The item's creation time as classic seconds where the file system keeps one, else its
// modification time.
UInt32 creationSeconds(const std::filesystem::path& path, const struct stat& st);
UInt32 modificationSeconds(const struct stat& st);

// The path with every link and "." or ".." resolved (the item must exist); else the path
// made absolute and normal.
std::filesystem::path resolvedPath(const std::filesystem::path& path);

// True when `folder` is `path` or one of its ancestors (whole components compared).
bool isPathWithin(const std::filesystem::path& folder, const std::filesystem::path& path);

// Writes the whole content under a temporary name beside the target, flushes it to the disk
// and renames it over the target, so that readers see the old content or the new, never part.
[[nodiscard]] OSErr writeFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> bytes);

// Writes every byte, going on after interrupted and partial writes; false on a failure
// (errno tells which; 0 when the file took no more bytes).
[[nodiscard]] bool writeAllBytes(int fd, std::span<const unsigned char> bytes);
[[nodiscard]] inline bool writeAllBytes(int fd, std::string_view text) {
    return writeAllBytes(fd, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

// Reads `length` bytes at `offset`; false when the file ends first or reading fails.
[[nodiscard]] bool readExactly(int fd, UInt64 offset, std::span<unsigned char> bytes);

} // namespace vorn
