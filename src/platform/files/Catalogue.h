#pragma once
// Catalogue entries: what the old platform's catalogue call told about one file or folder. The
// items of a folder are addressed by name or by a 1-based index over its items sorted by the
// bytes of their names on disk (FolderListing.h); index -1 and the empty name address the
// folder itself. Side files never show as items. A name beginning with '.' is invisible, and
// so is an item whose Finder flags say so. An item whose name has no Mac OS Roman form counts
// as an item, but reading its entry gives bdNamErr.

#include "platform/files/AppleDouble.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>

struct tCatalogEntry {
    Str63 name;      // as a file specification carries it (shortened when long)
    Str255 longName; // the full name
    SInt16 vRefNum = 0;
    SInt32 parID = 0;       // the folder that holds the item (fsRtParID for a volume's root)
    SInt32 dirID = 0;       // a folder's own id; 0 for a file
    UInt8 attributes = 0;   // kioFlAttribDirMask for a folder, kioFlAttribLockedMask when not writable
    UInt16 finderFlags = 0; // kIsInvisible set for a name beginning with '.'
    OSType type = 0;        // files only
    OSType creator = 0;
    tFinderInfo finderInfo; // the side file's Finder information as it stands
    UInt64 dataLength = 0;
    UInt64 resourceLength = 0;
    UInt32 createDate = 0; // classic seconds
    UInt32 modifyDate = 0;
    UInt32 valence = 0; // a folder's item count
};

inline bool isFolderEntry(const tCatalogEntry& entry) { return (entry.attributes & kioFlAttribDirMask) != 0; }
inline bool isInvisibleEntry(const tCatalogEntry& entry) { return (entry.finderFlags & kIsInvisible) != 0; }

// The entry of the named item in a folder (full or shortened name; empty: the folder itself).
// fnfErr when the folder holds no such item; dirNFErr, nsvErr, bdNamErr as the resolution gives.
[[nodiscard]] OSErr getCatalogEntry(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, tCatalogEntry* entry);
// The entry of the item at a 1-based index of a folder (-1: the folder itself); fnfErr past
// the last item. A walk (each index the one after the last, on one thread) lists the folder
// once: it looks again after a pause of a second, a change made through this layer, or an item
// found gone.
[[nodiscard]] OSErr getCatalogEntryAtIndex(SInt16 vRefNum, SInt32 dirID, SInt32 index, tCatalogEntry* entry);
// The entry of the item at a path.
[[nodiscard]] OSErr getCatalogEntryForPath(const std::filesystem::path& item, tCatalogEntry* entry);

// The number of items of a folder (visible or not, side files never).
[[nodiscard]] OSErr getFolderItemCount(SInt16 vRefNum, SInt32 dirID, UInt32* count);

// True for a name on disk that makes its item invisible.
bool isInvisibleName(std::string_view posixName);
