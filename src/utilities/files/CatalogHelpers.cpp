/*
 * Wraps catalogue, Finder information and comment calls in small helpers that add null checks and
 * leave the file work to the platform layer. Most pass the platform's code straight back, so a
 * caller can tell a failed read from a real answer; the yes-or-no tests fold failure into false.
 * Folder counting builds on the entry tests, and hiding a file is a read, change, write and flush
 * sequence. Nothing is kept between calls.
 */
#include "utilities/files/CatalogHelpers.h"

#include "platform/files/DataFork.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/PascalStrings.h"

#include <cstdio>

namespace {

constexpr OSErr kNullEntry = -1;
constexpr OSType kTempFileCode = fourCC("tmp?");

} // namespace

bool IsFolder(const tCatalogEntry* entry) { return entry && isFolderEntry(*entry); }

bool IsFile(const tCatalogEntry* entry) { return entry && !isFolderEntry(*entry); }

bool IsVisible(const tCatalogEntry* entry) { return entry && !isInvisibleEntry(*entry); }

OSErr myPBGetCatInfoSyncName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, tCatalogEntry* entry) {
    if (!entry)
        return kNullEntry;
    return getCatalogEntry(vRefNum, dirID, name, entry);
}

OSErr myPBGetCatInfoSyncIndex(SInt16 vRefNum, SInt32 dirID, SInt32 index, StringPtr name, tCatalogEntry* entry) {
    if (!entry)
        return kNullEntry;
    const OSErr err = getCatalogEntryAtIndex(vRefNum, dirID, index, entry);
    // A failed read hands over a default Str255 in place of entry->name, which the read may not
    // have filled.
    if (name)
        pstrcpy(name, err == noErr ? ConstStringPtr(entry->name) : Str255());
    return err;
}

OSErr myGetTotalItemsInDirectory(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32& total, SInt32& files,
                                 SInt32& visibleFiles, SInt32& folders) {
    total = files = visibleFiles = folders = 0;
    tCatalogEntry folder;
    OSErr err = getCatalogEntry(vRefNum, dirID, name, &folder);
    if (err != noErr)
        return err;
    // The total comes from the folder's own entry, not from the walk. With a valence of 5 and an
    // unreadable third item, total stays 5 while files and folders add up to 4.
    total = SInt32(folder.valence);
    // Upwards, so the catalogue lists the folder once for the whole walk; the answer stays that
    // of the first item's read, as when the walk ended there.
    OSErr firstItem = noErr;
    // Items are read through the found folder's volume and dirID, since the dirID passed in may be
    // that of its parent. An empty folder skips the loop and returns noErr.
    for (SInt32 index = 1; index <= total; ++index) {
        tCatalogEntry item;
        const OSErr read = getCatalogEntryAtIndex(folder.vRefNum, folder.dirID, index, &item);
        if (index == 1)
            firstItem = read;
        // An unreadable item is left out of the counts without ending the walk, and its code is
        // returned only if it was the first.
        if (read != noErr)
            continue;
        if (IsFolder(&item)) {
            ++folders;
        } else {
            // Invisible files count here but not in visibleFiles; folders are counted whether
            // visible or not.
            ++files;
            if (IsVisible(&item))
                ++visibleFiles;
        }
    }
    return firstItem;
}

bool compareFSSpec(const FSSpec& a, const FSSpec& b) {
    return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name == b.name;
}

bool getXFileInfoStuff(const FSSpec* spec, tCatalogEntry* entry) {
    if (!spec || !entry)
        return false;
    // Only a failed read shows a message; null arguments return false silently.
    const OSErr err = getCatalogEntry(spec->vRefNum, spec->parID, spec->name, entry);
    if (err == noErr)
        return true;
    // Built from Mac OS Roman bytes, so the name keeps its characters.
    const std::string name(spec->name.text());
    char text[512];
    std::snprintf(
        text, sizeof text,
        "Inside getXFileInfoStuff ->\nError [%i] in getting dir cat...\nvRefNum = [%i]\nioDirID = [%i]\nname = "
        "[%s] ",
        int(err), int(spec->vRefNum), int(spec->parID), name.c_str());
    DisplayNormalMessage(Str255(text));
    return false;
}

OSErr myFSClose(SInt16* refNum) {
    if (!refNum)
        return noErr;
    // The caller's variable is cleared before the close, so it holds no stale number even when
    // FSClose fails. A number that is already 0 is passed on untested.
    const SInt16 held = *refNum;
    *refNum = 0;
    return FSClose(held);
}

bool myFSSpecIsTempFSSpec(const FInfo& info) { return info.fdType == kTempFileCode && info.fdCreator == kTempFileCode; }

// The information is read before the test on the right runs, so info is never examined unfilled.
bool myFSSpecIsTempFSSpec(const FSSpec* spec) {
    FInfo info;
    return spec && FSpGetFInfo(spec, &info) == noErr && myFSSpecIsTempFSSpec(info);
}

OSErr myFSShowHideFile(const FSSpec* spec, bool show) {
    if (!spec)
        return noErr;
    // The whole record is read first so that writing it back changes the one flag and keeps the
    // type, creator and other flags.
    FInfo info;
    if (OSErr err = FSpGetFInfo(spec, &info))
        return err;
    if (show)
        info.fdFlags &= UInt16(~kIsInvisible);
    else
        info.fdFlags |= kIsInvisible;
    if (OSErr err = FSpSetFInfo(spec, &info))
        return err;
    // An error from here means the flag was already written and only the flush failed.
    return FlushVol(nullptr, spec->vRefNum);
}

OSErr SetFolderInfoString(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, ConstStr255Param comment) {
    std::filesystem::path item;
    if (OSErr err = pathForItem(vRefNum, dirID, pascalText(name), &item))
        return err;
    return writeFinderComment(item, pascalText(comment));
}
