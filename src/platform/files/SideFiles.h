#pragma once
// The AppleDouble side file "._name" beside a file or folder: where its type, creator, Finder
// flags, resource fork and Finder comment live on Linux. An item without a side file has
// type and creator 0, no flags, an empty resource fork and no comment; a side file that comes
// to hold nothing is removed. A damaged side file reads as absent and is reported once to
// standard error; it is replaced by the next write.
//
// Writes go through a temporary file, flushed and renamed over the side file. A volume's root
// folder has no side file (its side file would lie on another volume): it reads as empty and
// refuses writes with paramErr.

#include "platform/files/AppleDouble.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

std::filesystem::path sideFilePath(const std::filesystem::path& item);
// True for a name of the side-file form ("._" and more); such names never show as items.
bool isSideFileName(std::string_view posixName);

// fnfErr when the item does not exist; its Finder information otherwise (zeros without one).
[[nodiscard]] OSErr readFinderInfo(const std::filesystem::path& item, tFinderInfo* info);
[[nodiscard]] OSErr writeFinderInfo(const std::filesystem::path& item, const tFinderInfo& info);

// The whole resource fork; empty when the item has none, its side file is damaged or the item
// does not exist.
std::vector<unsigned char> readResourceFork(const std::filesystem::path& item);
// The same with its code: fnfErr when the item does not exist, the read failure's code.
[[nodiscard]] OSErr readResourceFork(const std::filesystem::path& item, std::vector<unsigned char>* bytes);
// Replaces the whole resource fork; empty bytes remove it.
[[nodiscard]] OSErr writeResourceFork(const std::filesystem::path& item, std::span<const unsigned char> bytes);

// The Finder comment as Mac OS Roman text (at most 255 characters; longer gives paramErr).
[[nodiscard]] OSErr readFinderComment(const std::filesystem::path& item, std::string* macRomanComment);
[[nodiscard]] OSErr writeFinderComment(const std::filesystem::path& item, std::string_view macRomanComment);

// What a catalogue entry needs from the side file, read without loading the resource fork.
struct tSideFileSummary {
    tFinderInfo finderInfo;
    UInt64 resourceForkLength = 0;
};
tSideFileSummary readSideFileSummary(const std::filesystem::path& item);
// The same when the caller knows from the folder's listing whether the side file is there and
// from the item's status whether it lies on its folder's device (a mount point has none): no
// status call, and no open when there is no side file.
struct tSideFileHint {
    bool listed = false;
    bool onFolderDevice = false;
};
tSideFileSummary readSideFileSummary(const std::filesystem::path& item, const tSideFileHint& hint);

// Carrying the side file along when its item is renamed or moved (call after the item moved),
// deleted (after the item) or copied (after the item's data): the destination's side file
// becomes the source's, or goes when the source has none.
[[nodiscard]] OSErr renameSideFile(const std::filesystem::path& from, const std::filesystem::path& to);
[[nodiscard]] OSErr deleteSideFile(const std::filesystem::path& item);
[[nodiscard]] OSErr copySideFile(const std::filesystem::path& from, const std::filesystem::path& to);
