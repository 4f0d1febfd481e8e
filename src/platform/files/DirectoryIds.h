#pragma once
// Directory ids: a folder's id is its inode number folded to a positive 31-bit value; a
// volume's mount point is fsRtDirID (2) and its parent fsRtParID (1). Turning a path into an id
// needs nothing but the folder; turning an id back into a path needs the directory index
// (DirectoryIndex.h), which records every folder whose id was handed out.
//
// A look-up checks each recorded path: a folder there, on the same volume, whose inode number
// folds to the id and whose birth time and inode generation are the recorded ones. When none holds any more (the
// folder was moved, or a folder above it renamed), the folder recorded last is searched for:
// breadth-first from the nearest still existing folder above its recorded path, then from the
// volume's mount point, each search at most kStaleSearchDepth levels deep and
// kStaleSearchEntries directory entries long, never into another volume. A found folder is
// recorded again. An id that was never recorded is not searched for.
//
// Inode numbers are given again once their folder is gone; the birth time and generation
// (ItemIdentity.h) keep a new folder that got a deleted folder's inode number (elsewhere, or at
// the same path, within the same tick of the clock) from taking its id, until the new folder is
// itself turned into an id. What the file system or the entry does not know cannot tell: with
// neither, the inode number alone decides.
//
// The ids resolved lately are kept with their folder's identity: while the volume table and
// the index as this process knows it stay the same, one status call of the path confirms them.

#include "platform/files/FolderListing.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>

inline constexpr int kStaleSearchDepth = 8;
inline constexpr int kStaleSearchEntries = 20000;

// Where the directory index of both programs lives; the programs set it at start-up to a file
// in their run-data folder, tests to a temporary one. Until then, or with an empty path, the
// index is kept in memory only and dies with the process.
void setDirectoryIndexFile(const std::filesystem::path& file);
std::filesystem::path directoryIndexFile();

// The id a folder with this inode number gets (never 0, 1 or 2: those are the mount point's).
SInt32 directoryIdFromInode(UInt64 inode);

// The volume and id of an existing folder; the id is recorded in the index. nsvErr when no
// mounted volume holds it, dirNFErr when it is no folder, the platform code of a stat failure.
[[nodiscard]] OSErr directoryIdForPath(const std::filesystem::path& folder, SInt16* vRefNum, SInt32* dirID);

// The folder of an id: fsRtDirID gives the volume's mount point. nsvErr for an unknown volume;
// dirNFErr when the folder cannot be found.
[[nodiscard]] OSErr pathForDirectoryId(SInt16 vRefNum, SInt32 dirID, std::filesystem::path* folder);
// The same in a given volume table, with the folder's listing stamp (null: none wanted): a
// walk by index confirms the folder and its listing with one status call.
[[nodiscard]] OSErr pathForDirectoryId(const tVolumeSnapshot& volumes, SInt16 vRefNum, SInt32 dirID,
                                       std::filesystem::path* folder, vorn::tFolderStamp* stamp);

// After a folder moved from one path to another: records the new paths of the folders the
// index knows inside it, so that they resolve without a search.
void noteFolderMoved(const std::filesystem::path& from, const std::filesystem::path& to);
