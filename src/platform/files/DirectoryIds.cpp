#include "platform/files/DirectoryIds.h"

#include "platform/files/DirectoryIndex.h"
#include "platform/files/FileTypes.h"
#include "platform/files/ItemIdentity.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/ResultCodes.h"

#include <deque>
#include <dirent.h>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

using namespace vorn;

namespace {

// The identity of the folder at a path (links followed), and its listing stamp from the same
// call when asked: dirNFErr when it is missing or no folder, the platform code of another failure.
[[nodiscard]] OSErr folderIdentity(const std::filesystem::path& path, tItemIdentity* identity,
                                   tGenerationRead generation = tGenerationRead::read, tFolderStamp* stamp = nullptr) {
    timespec modified{};
    const OSErr err = itemIdentityAt(path, identity, generation, &modified);
    if (err == fnfErr || (err == noErr && !identity->isFolder))
        return dirNFErr;
    if (err == noErr && stamp)
        *stamp = {dev_t(identity->device), ino_t(identity->inode), modified};
    return err;
}

// The folder recorded for an id is still at the path when a folder is there, on the same
// volume, whose inode number folds to the id and that was born as recorded.
std::optional<tItemIdentity> recordedFolderAt(const std::filesystem::path& path, const tMountedVolume& volume,
                                              const tIndexEntry& recorded) {
    tItemIdentity identity;
    if (folderIdentity(path, &identity) != noErr || directoryIdFromInode(identity.inode) != recorded.dirID ||
        !bornAs(identity, recorded.birth, recorded.generation))
        return std::nullopt;
    const auto holder = volumeForPath(path);
    if (!holder || holder->vRefNum != volume.vRefNum || holder->mountPoint == resolvedPath(path))
        return std::nullopt;
    return identity;
}

struct tFoundFolder {
    std::filesystem::path path;
    tItemIdentity identity;
};

// Breadth-first search below `start` for the recorded folder, within the bounds, staying on
// the start's device and out of other volumes' mount points.
std::optional<tFoundFolder> searchBelow(const std::filesystem::path& start, const tMountedVolume& volume,
                                        const tIndexEntry& recorded, const std::set<std::string>& otherMountPoints) {
    struct stat st;
    if (stat(start.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const dev_t device = st.st_dev;
    std::deque<std::pair<std::filesystem::path, int>> queue{{start, 0}};
    int entriesSeen = 0;
    while (!queue.empty() && entriesSeen < kStaleSearchEntries) {
        auto [folder, depth] = std::move(queue.front());
        queue.pop_front();
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            if (++entriesSeen > kStaleSearchEntries)
                break;
            if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
                continue;
            const std::filesystem::path child = folder / entry->d_name;
            if (otherMountPoints.count(child.string()))
                continue;
            // A folder with the inode number but born otherwise is not the one recorded;
            // it is still searched below.
            if (directoryIdFromInode(entry->d_ino) == recorded.dirID) {
                if (auto identity = recordedFolderAt(child, volume, recorded)) {
                    closedir(dir);
                    return tFoundFolder{child, *identity};
                }
            }
            struct stat childStat;
            if (depth + 1 < kStaleSearchDepth && lstat(child.c_str(), &childStat) == 0 && S_ISDIR(childStat.st_mode) &&
                childStat.st_dev == device)
                queue.emplace_back(child, depth + 1);
        }
        closedir(dir);
    }
    return std::nullopt;
}

std::optional<tFoundFolder> searchForFolder(const tIndexEntry& recorded, const tMountedVolume& volume) {
    std::set<std::string> otherMountPoints;
    for (const tMountedVolume& other : mountedVolumes())
        if (other.mountPoint != volume.mountPoint)
            otherMountPoints.insert(other.mountPoint.string());
    // The nearest folder above the last known place that still exists on the volume.
    std::filesystem::path ancestor = std::filesystem::path(recorded.path).parent_path();
    while (isPathWithin(volume.mountPoint, ancestor) && ancestor != volume.mountPoint) {
        struct stat st;
        if (stat(ancestor.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            break;
        ancestor = ancestor.parent_path();
    }
    if (isPathWithin(volume.mountPoint, ancestor) && ancestor != volume.mountPoint) {
        if (auto found = searchBelow(ancestor, volume, recorded, otherMountPoints))
            return found;
    }
    return searchBelow(volume.mountPoint, volume, recorded, otherMountPoints);
}

// Folders resolved lately, each with the identity it had and the volume table and index it
// was resolved under: while both stand, one status call tells whether the folder is still
// there, so that walking a folder by index does not resolve it again for every item.
struct tResolvedFolder {
    std::filesystem::path path;
    tItemIdentity identity;
    UInt64 volumesGeneration = 0;
    UInt64 indexGeneration = 0;
    UInt64 lastUse = 0;
};

constexpr size_t kResolvedFolders = 64;

std::mutex gResolvedMutex;
std::unordered_map<UInt64, tResolvedFolder> gResolved;
UInt64 gResolvedUses = 0;

UInt64 resolvedKey(SInt16 vRefNum, SInt32 dirID) { return UInt64(UInt16(vRefNum)) << 32 | UInt32(dirID); }

std::optional<std::filesystem::path> recentlyResolved(UInt64 key, UInt64 volumesGeneration, UInt64 indexGeneration,
                                                      tFolderStamp* stamp) {
    tResolvedFolder resolved;
    {
        std::lock_guard lock(gResolvedMutex);
        const auto it = gResolved.find(key);
        if (it == gResolved.end())
            return std::nullopt;
        if (it->second.volumesGeneration != volumesGeneration || it->second.indexGeneration != indexGeneration) {
            gResolved.erase(it);
            return std::nullopt;
        }
        it->second.lastUse = ++gResolvedUses;
        resolved = it->second;
    }
    // One status call: the generation is left unread.
    tItemIdentity now;
    if (folderIdentity(resolved.path, &now, tGenerationRead::leftUnread, stamp) == noErr &&
        isSameItem(resolved.identity, now))
        return resolved.path;
    std::lock_guard lock(gResolvedMutex);
    gResolved.erase(key);
    return std::nullopt;
}

void rememberResolved(UInt64 key, tResolvedFolder resolved) {
    std::lock_guard lock(gResolvedMutex);
    resolved.lastUse = ++gResolvedUses;
    gResolved[key] = std::move(resolved);
    if (gResolved.size() > kResolvedFolders) {
        auto oldest = gResolved.begin();
        for (auto it = gResolved.begin(); it != gResolved.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        gResolved.erase(oldest);
    }
}

} // namespace

void setDirectoryIndexFile(const std::filesystem::path& file) { directoryIndex().setFile(file); }

std::filesystem::path directoryIndexFile() { return directoryIndex().file(); }

SInt32 directoryIdFromInode(UInt64 inode) {
    const UInt32 folded = UInt32((inode ^ (inode >> 31) ^ (inode >> 62)) & 0x7FFFFFFF);
    return folded <= UInt32(fsRtDirID) ? SInt32(0x7FFFFFFF - folded) : SInt32(folded);
}

OSErr directoryIdForPath(const std::filesystem::path& folder, SInt16* vRefNum, SInt32* dirID) {
    if (!vRefNum || !dirID)
        return paramErr;
    tItemIdentity identity;
    if (OSErr err = folderIdentity(folder, &identity))
        return err;
    const std::filesystem::path resolved = resolvedPath(folder);
    const auto volume = volumeForPath(resolved);
    if (!volume)
        return nsvErr;
    *vRefNum = volume->vRefNum;
    if (resolved == volume->mountPoint) {
        *dirID = fsRtDirID;
        return noErr;
    }
    *dirID = directoryIdFromInode(identity.inode);
    directoryIndex().record(*vRefNum, *dirID, resolved.string(), identity.birth, identity.generation);
    return noErr;
}

OSErr pathForDirectoryId(SInt16 vRefNum, SInt32 dirID, std::filesystem::path* folder) {
    return pathForDirectoryId(currentVolumes(), vRefNum, dirID, folder, nullptr);
}

OSErr pathForDirectoryId(const tVolumeSnapshot& volumes, SInt16 vRefNum, SInt32 dirID, std::filesystem::path* folder,
                         tFolderStamp* stamp) {
    if (!folder)
        return paramErr;
    const tMountedVolume* volume = volumes.byRefNum(vRefNum);
    if (!volume)
        return nsvErr;
    // The stamp of a folder found otherwise than among the recent look-ups.
    const auto stamped = [&](std::filesystem::path path) {
        *folder = std::move(path);
        return stamp ? folderStamp(*folder, stamp) : OSErr(noErr);
    };
    if (dirID == fsRtDirID)
        return stamped(volume->mountPoint);
    if (dirID <= fsRtDirID)
        return dirNFErr;
    const UInt64 key = resolvedKey(vRefNum, dirID);
    if (auto path = recentlyResolved(key, volumes.generation, directoryIndex().generation(), stamp)) {
        *folder = std::move(*path);
        return noErr;
    }
    UInt64 indexGeneration = 0;
    const std::vector<tIndexEntry> known = directoryIndex().entries(vRefNum, dirID, &indexGeneration);
    for (const tIndexEntry& entry : known) {
        if (const auto identity = recordedFolderAt(entry.path, *volume, entry)) {
            rememberResolved(key, {entry.path, *identity, volumes.generation, indexGeneration});
            return stamped(entry.path);
        }
    }
    if (known.empty())
        return dirNFErr;
    // The id names the folder recorded last: it alone is searched for.
    const auto found = searchForFolder(known.front(), *volume);
    if (!found)
        return dirNFErr;
    directoryIndex().record(vRefNum, dirID, found->path.string(), found->identity.birth, found->identity.generation);
    return stamped(found->path);
}

void noteFolderMoved(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ignored;
    const std::filesystem::path absoluteFrom = std::filesystem::absolute(from, ignored).lexically_normal();
    const std::string oldPath = (resolvedPath(absoluteFrom.parent_path()) / absoluteFrom.filename()).string();
    const std::filesystem::path newPath = resolvedPath(to);
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (directoryIdForPath(newPath, &vRefNum, &dirID) != noErr)
        return;
    std::vector<tIndexEntry> moved;
    for (const tIndexEntry& entry : directoryIndex().entriesWithin(oldPath)) {
        const std::string now = newPath.string() + entry.path.substr(oldPath.size());
        const auto volume = volumeByRefNum(entry.vRefNum);
        if (!volume)
            continue;
        if (const auto identity = recordedFolderAt(now, *volume, entry))
            moved.push_back({entry.vRefNum, entry.dirID, now, identity->birth, identity->generation});
    }
    directoryIndex().record(moved);
}
