#pragma once
// Creating, deleting, renaming and moving files and folders, their Finder information and
// locks, and flushing volumes. Each carries the item's side file along and keeps the
// directory index up to date for folders it renames or moves.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>

// Creates an empty file; type and creator (when not 0) go into its side file. dupFNErr when an
// item of that name exists; dirNFErr when the folder does not.
[[nodiscard]] OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);
// Creates a folder and gives its own id.
[[nodiscard]] OSErr FSpDirCreate(const FSSpec* spec, ScriptCode scriptTag, SInt32* createdDirID);
// Deletes a file, or a folder that holds no items (fBsyErr otherwise), with its side file. A
// specification with an empty name (the folder form) deletes the folder whose id it holds.
[[nodiscard]] OSErr FSpDelete(const FSSpec* spec);
// Gives an item another name in its folder (up to 255 characters); dupFNErr when taken.
[[nodiscard]] OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName);
// Moves an item into a folder of the same volume (the folder given in the ordinary form, or
// by its own id with an empty name); dupFNErr when the name is taken there, badMovErr across
// volumes or into the item itself.
[[nodiscard]] OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest);

// Type, creator and Finder flags of a file (notAFileErr for a folder). A name beginning with
// '.' always reads as invisible.
[[nodiscard]] OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info);
[[nodiscard]] OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* info);

// Locking is the owner's write permission: locked files read as kioFlAttribLockedMask.
[[nodiscard]] OSErr FSpSetFLock(const FSSpec* spec);
[[nodiscard]] OSErr FSpRstFLock(const FSSpec* spec);

// Writes the volume's cached data to its disk. A reference number of 0 takes the volume by name,
// or with no name the current folder's volume.
[[nodiscard]] OSErr FlushVol(ConstStringPtr volName, SInt16 vRefNum);

// The same operations on paths, for callers that hold a path (long names included).
[[nodiscard]] OSErr createFileAtPath(const std::filesystem::path& path, OSType creator, OSType fileType);
[[nodiscard]] OSErr createFolderAtPath(const std::filesystem::path& path, SInt32* createdDirID);
[[nodiscard]] OSErr deleteItemAtPath(const std::filesystem::path& path);
// Renames or moves an item on its volume with its side file; dupFNErr when the target exists.
[[nodiscard]] OSErr moveItemAtPath(const std::filesystem::path& from, const std::filesystem::path& to);
