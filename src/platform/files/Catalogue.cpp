#include "platform/files/Catalogue.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/MacNames.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/ResultCodes.h"

#include <sys/stat.h>

using namespace vorn;

namespace {

// Fills the entry of an existing item found in the folder (vRefNum, parID).
OSErr fillEntry(const std::filesystem::path& item, SInt16 vRefNum, SInt32 parID, tCatalogEntry* entry) {
    struct stat own, st;
    if (OSErr err = lstatItem(item, &own))
        return err;
    // A link whose target is gone still is an item of its folder: it shows as an empty file.
    if (stat(item.c_str(), &st) != 0)
        st = own;
    const bool isFolder = S_ISDIR(st.st_mode);
    SInt32 ownID = 0;
    if (isFolder) {
        if (OSErr err = directoryIdForPath(item, &vRefNum, &ownID))
            return err;
    }
    const bool isRoot = ownID == fsRtDirID;
    const std::string posixName = item.filename().string();
    std::string macName;
    if (isRoot) {
        const auto volume = volumeByRefNum(vRefNum);
        macName = volume ? volumeMacName(*volume) : std::string();
    } else if (auto name = macNameFromPosixName(posixName)) {
        macName = std::move(*name);
    } else {
        return bdNamErr;
    }

    tCatalogEntry result;
    result.longName.assign(macName);
    result.name.assign(isRoot ? macName : shortenedMacName(macName, own.st_ino));
    result.vRefNum = vRefNum;
    result.parID = isRoot ? fsRtParID : parID;
    result.createDate = creationSeconds(item, st);
    result.modifyDate = modificationSeconds(st);
    if (!(st.st_mode & S_IWUSR))
        result.attributes |= kioFlAttribLockedMask;
    if (!isRoot) {
        const tSideFileSummary summary = readSideFileSummary(item);
        result.finderInfo = summary.finderInfo;
        result.finderFlags = summary.finderInfo.flags;
        if (!isFolder) {
            result.type = summary.finderInfo.type;
            result.creator = summary.finderInfo.creator;
            result.resourceLength = summary.resourceForkLength;
        }
    }
    if (isFolder) {
        result.attributes |= kioFlAttribDirMask;
        result.dirID = ownID;
        OSErr err = noErr;
        const auto listing = listFolder(item, &err);
        result.valence = listing ? UInt32(listing->size()) : 0;
    } else {
        result.dataLength = UInt64(st.st_size);
    }
    if (!isRoot && isInvisibleName(posixName))
        result.finderFlags |= kIsInvisible;
    *entry = result;
    return noErr;
}

} // namespace

bool isInvisibleName(std::string_view posixName) { return !posixName.empty() && posixName.front() == '.'; }

OSErr getCatalogEntryForPath(const std::filesystem::path& item, tCatalogEntry* entry) {
    if (!entry)
        return paramErr;
    std::error_code ignored;
    std::filesystem::path normal = std::filesystem::absolute(item, ignored).lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    struct stat st;
    if (OSErr err = lstatItem(normal, &st))
        return err;
    const std::filesystem::path resolved = resolvedPath(normal);
    const auto volume = volumeForPath(resolved);
    if (!volume)
        return nsvErr;
    if (volume->mountPoint == resolved)
        return fillEntry(resolved, volume->vRefNum, fsRtParID, entry);
    const std::filesystem::path parent = resolvedPath(normal.parent_path());
    SInt16 vRefNum = 0;
    SInt32 parID = 0;
    if (OSErr err = directoryIdForPath(parent, &vRefNum, &parID))
        return err;
    return fillEntry(parent / normal.filename(), vRefNum, parID, entry);
}

OSErr getCatalogEntry(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, tCatalogEntry* entry) {
    if (!entry)
        return paramErr;
    const std::string_view macName = pascalText(name);
    if (macName.empty() || dirID == fsRtParID) {
        std::filesystem::path item;
        if (OSErr err = pathForItem(vRefNum, dirID, macName, &item))
            return err;
        return getCatalogEntryForPath(item, entry);
    }
    std::filesystem::path folder, item;
    SInt16 actualVRefNum = 0;
    SInt32 actualDirID = 0;
    if (OSErr err = pathForFolder(vRefNum, dirID, &folder, &actualVRefNum, &actualDirID))
        return err;
    if (OSErr err = pathForChild(folder, macName, &item))
        return err;
    return fillEntry(item, actualVRefNum, actualDirID, entry);
}

OSErr getCatalogEntryAtIndex(SInt16 vRefNum, SInt32 dirID, SInt32 index, tCatalogEntry* entry) {
    if (!entry || index == 0)
        return paramErr;
    if (index < 0)
        return getCatalogEntry(vRefNum, dirID, nullptr, entry);
    std::filesystem::path folder;
    SInt16 actualVRefNum = 0;
    SInt32 actualDirID = 0;
    if (OSErr err = pathForFolder(vRefNum, dirID, &folder, &actualVRefNum, &actualDirID))
        return err;
    OSErr err = noErr;
    const auto listing = listFolder(folder, &err);
    if (!listing)
        return err;
    if (size_t(index) > listing->size())
        return fnfErr;
    const tListedItem& listed = (*listing)[size_t(index) - 1];
    if (!listed.macName)
        return bdNamErr;
    return fillEntry(folder / listed.posixName, actualVRefNum, actualDirID, entry);
}

OSErr getFolderItemCount(SInt16 vRefNum, SInt32 dirID, UInt32* count) {
    if (!count)
        return paramErr;
    std::filesystem::path folder;
    if (OSErr err = pathForItem(vRefNum, dirID, {}, &folder))
        return err;
    OSErr err = noErr;
    const auto listing = listFolder(folder, &err);
    if (!listing)
        return err;
    *count = UInt32(listing->size());
    return noErr;
}
