#include "platform/files/Catalogue.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/MacNames.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultCodes.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace vorn;

namespace {

// An item's own status and, for a link, its target's: one status call for all but links.
struct tItemStatus {
    struct statx own;
    struct statx target; // the link's own when its target is gone
    bool targetFound = true;
};

[[nodiscard]] OSErr itemStatus(const std::filesystem::path& item, tItemStatus* status) {
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(AT_FDCWD, item.c_str(), AT_SYMLINK_NOFOLLOW, kWanted, &status->own) != 0)
        return osErrFromErrno(errno);
    status->target = status->own;
    // A link whose target is gone still is an item of its folder: it shows as an empty file.
    if (S_ISLNK(status->own.stx_mode) && statx(AT_FDCWD, item.c_str(), 0, kWanted, &status->target) != 0) {
        status->target = status->own;
        status->targetFound = false;
    }
    return noErr;
}

// What a walk by index knows of an item already: its line of the folder's listing and the
// folder's device.
struct tFromListing {
    const tListedItem& listed;
    dev_t folderDevice;
};

// Fills the entry of an existing item found in the folder (vRefNum, parID).
[[nodiscard]] OSErr fillEntry(const std::filesystem::path& item, SInt16 vRefNum, SInt32 parID, tCatalogEntry* entry,
                              const tFromListing* fromListing = nullptr) {
    tItemStatus status;
    if (OSErr err = itemStatus(item, &status))
        return err;
    const struct statx& own = status.own;
    const struct statx& st = status.target;
    const bool isFolder = S_ISDIR(st.stx_mode);
    SInt32 ownID = 0;
    if (isFolder) {
        if (OSErr err = directoryIdForPath(item, &vRefNum, &ownID))
            return err;
    }
    const bool isRoot = ownID == fsRtDirID;
    const std::string posixName = fromListing ? fromListing->listed.posixName : item.filename().string();
    std::string macName;
    if (isRoot) {
        const auto volume = volumeByRefNum(vRefNum);
        macName = volume ? volumeMacName(*volume) : std::string();
    } else if (auto name = fromListing ? fromListing->listed.macName : macNameFromPosixName(posixName)) {
        macName = std::move(*name);
    } else {
        return bdNamErr;
    }

    tCatalogEntry result;
    result.longName.assign(macName);
    result.name.assign(isRoot ? macName : shortenedMacName(macName, own.stx_ino));
    result.vRefNum = vRefNum;
    result.parID = isRoot ? fsRtParID : parID;
    const bool hasBirth = status.targetFound && (st.stx_mask & STATX_BTIME);
    result.createDate = classicSecondsFromPosix(std::time_t(hasBirth ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec));
    result.modifyDate = classicSecondsFromPosix(std::time_t(st.stx_mtime.tv_sec));
    if (!(st.stx_mode & S_IWUSR))
        result.attributes |= kioFlAttribLockedMask;
    if (!isRoot) {
        const dev_t ownDevice = makedev(own.stx_dev_major, own.stx_dev_minor);
        const tSideFileSummary summary =
            fromListing
                ? readSideFileSummary(item, {fromListing->listed.hasSideFile, ownDevice == fromListing->folderDevice})
                : readSideFileSummary(item);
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
        result.dataLength = UInt64(st.stx_size);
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

namespace {

// A walk by index keeps what its first call learnt (where the folder's id leads, its listing)
// for the calls that follow it: each next index then costs one status call of its item. The
// walk looks at the folder again when an index does not follow the one before, after a pause,
// when a listing was forgotten (a change made here), or when its item has gone.
constexpr auto kWalkTrust = std::chrono::seconds(1);

struct tWalk {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    SInt32 index = 0;
    std::filesystem::path folder;
    SInt16 actualVRefNum = 0;
    SInt32 actualDirID = 0;
    dev_t device = 0;
    std::shared_ptr<const tFolderListing> listing;
    UInt64 generation = 0;
    std::chrono::steady_clock::time_point confirmed;
};

thread_local tWalk tCurrentWalk;

OSErr entryOfWalk(const tWalk& walk, SInt32 index, tCatalogEntry* entry) {
    if (size_t(index) > walk.listing->size())
        return fnfErr;
    const tListedItem& listed = (*walk.listing)[size_t(index) - 1];
    if (!listed.macName)
        return bdNamErr;
    const tFromListing fromListing{listed, walk.device};
    return fillEntry(walk.folder / listed.posixName, walk.actualVRefNum, walk.actualDirID, entry, &fromListing);
}

// The walk goes on from its last index: nothing since says to look at the folder again.
bool walkGoesOn(const tWalk& walk, SInt16 vRefNum, SInt32 dirID, SInt32 index,
                std::chrono::steady_clock::time_point now) {
    // Volume 0 and folder 0 name the current folder, which may have changed between calls.
    return walk.listing && vRefNum != 0 && dirID != 0 && walk.vRefNum == vRefNum && walk.dirID == dirID &&
           index == walk.index + 1 && walk.generation == folderListingGeneration() && now - walk.confirmed < kWalkTrust;
}

} // namespace

OSErr getCatalogEntryAtIndex(SInt16 vRefNum, SInt32 dirID, SInt32 index, tCatalogEntry* entry) {
    if (!entry || index == 0)
        return paramErr;
    if (index < 0)
        return getCatalogEntry(vRefNum, dirID, nullptr, entry);
    tWalk& walk = tCurrentWalk;
    const auto now = std::chrono::steady_clock::now();
    if (walkGoesOn(walk, vRefNum, dirID, index, now)) {
        walk.index = index;
        // An item gone since the folder was listed sends the walk back to the folder.
        if (OSErr err = entryOfWalk(walk, index, entry); err != fnfErr || size_t(index) > walk.listing->size())
            return err;
    }
    walk = {};
    // One status call of the folder both confirms where its id leads and keeps its listing.
    tWalk fresh;
    tFolderStamp stamp;
    fresh.generation = folderListingGeneration();
    if (OSErr err = pathForFolder(vRefNum, dirID, &fresh.folder, &fresh.actualVRefNum, &fresh.actualDirID, &stamp))
        return err;
    OSErr err = noErr;
    fresh.listing = listFolder(fresh.folder, stamp, &err);
    if (!fresh.listing)
        return err;
    fresh.vRefNum = vRefNum;
    fresh.dirID = dirID;
    fresh.index = index;
    fresh.device = stamp.device;
    fresh.confirmed = now;
    walk = std::move(fresh);
    return entryOfWalk(walk, index, entry);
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
