#pragma once
// File specifications and references, and their paths. A specification names an item by
// volume, folder id and Mac name; the folder is found through the directory ids
// (DirectoryIds.h), the name through MacNames.h. Volume reference 0 is the volume of the
// process's current folder; folder id 0 is the current folder when it lies on the volume, else
// the volume's root. The root folder's specification is its volume, fsRtParID and the volume's
// name. Names holding ':' (the old platform's partial paths) are refused with bdNamErr.

#include "platform/files/FileTypes.h"
#include "platform/files/FolderListing.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>
#include <string>
#include <string_view>

// The folder of a volume and folder id, with the volume and id that 0 stood for, and the
// folder's listing stamp when asked (FolderListing.h).
[[nodiscard]] OSErr pathForFolder(SInt16 vRefNum, SInt32 dirID, std::filesystem::path* folder,
                                  SInt16* actualVRefNum = nullptr, SInt32* actualDirID = nullptr,
                                  vorn::tFolderStamp* stamp = nullptr);

// The item of a Mac name (full, or a specification's shortened form) in a folder: noErr and its
// path when it exists; fnfErr and the path it would have when it does not; bdNamErr for a name
// no item can have. A name stored on disk with decomposed accents is found by its Mac name.
[[nodiscard]] OSErr pathForChild(const std::filesystem::path& folder, std::string_view macName,
                                 std::filesystem::path* item);

// The item of a volume, folder id and Mac name (empty: the folder itself), as pathForChild.
[[nodiscard]] OSErr pathForItem(SInt16 vRefNum, SInt32 dirID, std::string_view macName, std::filesystem::path* item);
// The same for a specification: noErr or fnfErr (with the path the item would have), or the
// code that stopped the resolution (nsvErr, dirNFErr, bdNamErr).
[[nodiscard]] OSErr pathFromFSSpec(const FSSpec* spec, std::filesystem::path* path);

// The Mac name of a volume (characters without a Mac OS Roman form show as '?': a volume's
// name is for reading, never turned back into a path).
std::string volumeMacName(const tMountedVolume& volume);

// Fills the file specification of an item: noErr when it exists; fnfErr when only its folder does
// (the file specification is still filled, the name as given); an empty name gives the folder's own
// specification. A long name is carried in its shortened form, so a missing item's name must
// fit in 63 characters (bdNamErr otherwise).
[[nodiscard]] OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec);

// The file specification of an existing item at a path (UTF-8): the platform code of the first
// failing stage (fnfErr, bdNamErr for a name without Mac OS Roman form, nsvErr).
[[nodiscard]] OSErr myMakeFSSpecFromPath(const char* path, FSSpec* spec);
[[nodiscard]] OSErr myMakeFSSpecFromPath(const std::filesystem::path& path, FSSpec* spec);

[[nodiscard]] OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);
// paramErr for a null reference or specification.
[[nodiscard]] OSErr FSRefMakeFSSpec(const FSRef* ref, FSSpec* spec);
// The reference's path as a C string; paramErr when it does not fit in maxPathSize bytes.
[[nodiscard]] OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);
// The reference of an existing item at a path; isDirectory (may be null) tells a folder.
[[nodiscard]] OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, bool* isDirectory);

// The full (long) name of the item a specification points to, up to 255 characters. When the
// specification cannot be resolved, reports that on standard output and gives its own name.
Str255 GetFullFileName(const FSSpec* spec);
