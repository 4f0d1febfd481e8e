#pragma once
// Small operations on catalogue entries and file specifications: tests of an entry, reading
// an entry by name or index, counting a folder's items, comparing specifications, the
// temporary-file test, the invisible flag and Finder comments.

#include "platform/files/Catalogue.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

// Entry tests; a null entry is none of them.
bool IsFolder(const tCatalogEntry* entry);
bool IsFile(const tCatalogEntry* entry); // not a folder
bool IsVisible(const tCatalogEntry* entry);

// The entry of the named item of a folder (an empty name: the folder itself). -1 for a null
// entry, else the platform code.
OSErr myPBGetCatInfoSyncName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, tCatalogEntry* entry);
// The entry of the item at a 1-based index of a folder (-1: the folder itself); the item's
// name as a specification carries it goes into `name` (a 256-byte buffer; may be null).
// -1 for a null entry, else the platform code.
OSErr myPBGetCatInfoSyncIndex(SInt16 vRefNum, SInt32 dirID, SInt32 index, StringPtr name, tCatalogEntry* entry);

// Counts the items of a folder (empty name) or of the named folder inside it: all items,
// files, visible files and folders; all four are zeroed first. The last catalogue code.
OSErr myGetTotalItemsInDirectory(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32& total, SInt32& files,
                                 SInt32& visibleFiles, SInt32& folders);

// Same volume, parent and name (case-sensitive).
bool compareFSSpec(const FSSpec& a, const FSSpec& b);

// The catalogue entry of a file; on failure shows what failed and returns false.
bool getXFileInfoStuff(const FSSpec* spec, tCatalogEntry* entry);

// Zeroes the caller's reference number, then closes the file it held; 0 for a null pointer.
OSErr myFSClose(SInt16* refNum);

// A temporary file: type and creator both 'tmp?'.
bool myFSSpecIsTempFSSpec(const FInfo& info);
// The same for a file given by specification; false when its information cannot be read.
bool myFSSpecIsTempFSSpec(const FSSpec* spec);

// Clears (show) or sets (hide) the invisible flag of a file and flushes its volume. The
// platform code; 0 for a null specification. A name beginning with "." stays invisible.
OSErr myFSShowHideFile(const FSSpec* spec, bool show);

// Stores the Finder comment of the named item of a folder; the platform code.
OSErr SetFolderInfoString(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, ConstStr255Param comment);
