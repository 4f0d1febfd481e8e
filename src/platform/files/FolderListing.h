#pragma once
// The items of a folder in a stable order (by the bytes of their names on disk), without "."
// and ".." and without AppleDouble side files. Listings are cached per folder and read again
// when the folder's modification time changes, so that walking a folder's items by index costs
// one reading of the folder; the same reading tells which items have a side file. A listing
// taken less than the file system's time granularity after the folder's last change is not
// trusted for long: a change in that same tick would not move the modification time (2 s on
// FAT, network and FUSE file systems, 0.1 s elsewhere).

#include "platform/toolbox/MacTypes.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorn {

struct tListedItem {
    std::string posixName;
    std::optional<std::string> macName; // nothing when the name has no Mac OS Roman form
    UInt64 inode = 0;                   // the entry's own inode number (a link's, not its target's)
    bool hasSideFile = false;           // the folder holds its side file, "._" and the name
};

using tFolderListing = std::vector<tListedItem>;

// What tells whether a cached listing still holds: the folder's device, inode number and
// modification time (links followed).
struct tFolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
};
// The stamp of the folder at a path: dirNFErr when it is missing or no folder, else the
// platform code of the failure.
OSErr folderStamp(const std::filesystem::path& folder, tFolderStamp* stamp);

// The folder's items; null with the platform code when the folder cannot be read.
std::shared_ptr<const tFolderListing> listFolder(const std::filesystem::path& folder, OSErr* error);
// The same with the stamp the caller has just taken of the folder (it costs no status call).
std::shared_ptr<const tFolderListing> listFolder(const std::filesystem::path& folder, const tFolderStamp& stamp,
                                                 OSErr* error);

// Drops every cached listing (tests; and after changes made through this layer in the same
// timestamp tick, which the folder's modification time may not show).
void forgetFolderListings();
void forgetFolderListing(const std::filesystem::path& folder);
// Moves on whenever a listing is forgotten: whoever keeps a listing beyond the cache (a walk by
// index) looks at the folder again when it has moved.
UInt64 folderListingGeneration();
// How many times a folder was read from disk so far (what a walk by index costs; tests).
UInt64 folderReadCount();

} // namespace vorn
