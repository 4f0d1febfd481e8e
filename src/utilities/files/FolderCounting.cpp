/*
 * Counts a folder's items or makes file objects for them by asking the catalogue for entries 1, 2,
 * 3 and so on. The plain counts and the image list take the folder's item count as the last index,
 * while GetSpecialNumberOfFiles goes on until an entry fails. Nothing is cached here, so each call
 * reads the folder anew.
 */
#include "utilities/files/FolderCounting.h"

#include "platform/files/Catalogue.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FolderGlobals.h"

#include <algorithm>
#include <functional>

namespace {

SInt32 itemCount(SInt16 vRefNum, SInt32 dirID) {
    UInt32 count = 0;
    if (getFolderItemCount(vRefNum, dirID, &count) != noErr)
        return 0;
    // The count is unsigned; without the limit, 0x80000000 would turn negative as an SInt32 and
    // the loops would not run.
    return SInt32(std::min<UInt32>(count, 0x7FFFFFFF));
}

// Counts the readable entries that `counts` accepts. Upwards from the first index: the catalogue
// keeps one listing for a walk that goes on to the next index, where each step down lists the
// folder again.
SInt32 countEntries(SInt16 vRefNum, SInt32 dirID, const std::function<bool(const tCatalogEntry&)>& counts) {
    SInt32 found = 0;
    const SInt32 count = itemCount(vRefNum, dirID);
    for (SInt32 index = 1; index <= count; ++index) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(vRefNum, dirID, index, &entry) == noErr && counts(entry))
            ++found;
    }
    return found;
}

} // namespace

SInt32 GetNumberOfFilesInDirectory(SInt16 vRefNum, SInt32 dirID) { return itemCount(vRefNum, dirID); }

SInt32 GetNumberOfFilesInDirectory(const FSSpec& folder) { return itemCount(folder.vRefNum, folder.parID); }

SInt32 GetNumberOfFilesOnly(SInt16 vRefNum, SInt32 dirID) {
    return countEntries(vRefNum, dirID,
                        [](const tCatalogEntry& entry) { return !isFolderEntry(entry) && !isInvisibleEntry(entry); });
}

SInt32 GetNumberOfFolders(SInt16 vRefNum, SInt32 dirID) {
    return countEntries(vRefNum, dirID,
                        [](const tCatalogEntry& entry) { return isFolderEntry(entry) && !isInvisibleEntry(entry); });
}

SInt32 GetSpecialNumberOfFiles(SInt16 vRefNum, SInt32 dirID) {
    gUsedSpecialGetNumOfFiles = true;
    const SInt32 count = itemCount(vRefNum, dirID);
    SInt32 found = 0;
    // The loop has no upper bound of its own; the error for an index past the last item ends it.
    for (SInt32 index = 1;; ++index) {
        tCatalogEntry entry;
        const OSErr err = getCatalogEntryAtIndex(vRefNum, dirID, index, &entry);
        // Within the count, bdNamErr means one unusable name and the walk goes on; past it, the
        // same code must end the walk. With 3 items and a bad second name, index 2 is skipped, 3
        // is counted and 4 stops the loop.
        if (err == bdNamErr && index <= count)
            continue;
        if (err != noErr)
            break;
        if (!isInvisibleEntry(entry))
            ++found;
    }
    return found;
}

tFileObjectList getAllImageFilesInDirectory2(const FSSpec& folder) {
    tFileObjectList files;
    const SInt32 count = itemCount(folder.vRefNum, folder.parID);
    for (SInt32 index = 1; index <= count; ++index) {
        tCatalogEntry entry;
        if (getCatalogEntryAtIndex(folder.vRefNum, folder.parID, index, &entry) != noErr || isFolderEntry(entry) ||
            isInvisibleEntry(entry))
            continue;
        FSSpec spec;
        // Volume and parent come from the entry, so the specification names the file inside the
        // folder, not the folder form passed in.
        spec.vRefNum = entry.vRefNum;
        spec.parID = entry.parID;
        spec.name = entry.name;
        // A file for which the factory gives null is left out, so the list holds no null pointers.
        if (std::unique_ptr<CFileObject> file = makeFileObject(spec))
            files.push_back(std::move(file));
    }
    return files;
}
