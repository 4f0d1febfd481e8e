#include "platform/files/DirectoryIds.h"

#include "platform/files/DirectoryIndex.h"
#include "platform/files/FileTypes.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/ResultCodes.h"

#include <deque>
#include <dirent.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>

using namespace vorn;

namespace {

// A recorded path still names the folder when a folder is there, on the same volume, whose
// inode number folds to the id.
bool isFolderWithId(const std::filesystem::path& path, const tMountedVolume& volume, SInt32 dirID) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || directoryIdFromInode(st.st_ino) != dirID)
        return false;
    const auto holder = volumeForPath(path);
    return holder && holder->vRefNum == volume.vRefNum && holder->mountPoint != resolvedPath(path);
}

// Breadth-first search below `start` for the folder with the id, within the bounds, staying on
// the start's device and out of other volumes' mount points.
std::optional<std::filesystem::path> searchBelow(const std::filesystem::path& start, const tMountedVolume& volume,
                                                 SInt32 dirID, const std::set<std::string>& otherMountPoints) {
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
            if (directoryIdFromInode(entry->d_ino) == dirID && isFolderWithId(child, volume, dirID)) {
                closedir(dir);
                return child;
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

std::optional<std::filesystem::path> searchForFolder(const std::filesystem::path& lastKnown,
                                                     const tMountedVolume& volume, SInt32 dirID) {
    std::set<std::string> otherMountPoints;
    for (const tMountedVolume& other : mountedVolumes())
        if (other.mountPoint != volume.mountPoint)
            otherMountPoints.insert(other.mountPoint.string());
    // The nearest folder above the last known place that still exists on the volume.
    std::filesystem::path ancestor = lastKnown.parent_path();
    while (isPathWithin(volume.mountPoint, ancestor) && ancestor != volume.mountPoint) {
        struct stat st;
        if (stat(ancestor.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            break;
        ancestor = ancestor.parent_path();
    }
    if (isPathWithin(volume.mountPoint, ancestor) && ancestor != volume.mountPoint) {
        if (auto found = searchBelow(ancestor, volume, dirID, otherMountPoints))
            return found;
    }
    return searchBelow(volume.mountPoint, volume, dirID, otherMountPoints);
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
    struct stat st;
    if (OSErr err = statItem(folder, &st))
        return err == fnfErr ? OSErr(dirNFErr) : err;
    if (!S_ISDIR(st.st_mode))
        return dirNFErr;
    const std::filesystem::path resolved = resolvedPath(folder);
    const auto volume = volumeForPath(resolved);
    if (!volume)
        return nsvErr;
    *vRefNum = volume->vRefNum;
    if (resolved == volume->mountPoint) {
        *dirID = fsRtDirID;
        return noErr;
    }
    *dirID = directoryIdFromInode(st.st_ino);
    directoryIndex().record(*vRefNum, *dirID, resolved.string());
    return noErr;
}

OSErr pathForDirectoryId(SInt16 vRefNum, SInt32 dirID, std::filesystem::path* folder) {
    if (!folder)
        return paramErr;
    const auto volume = volumeByRefNum(vRefNum);
    if (!volume)
        return nsvErr;
    if (dirID == fsRtDirID) {
        *folder = volume->mountPoint;
        return noErr;
    }
    if (dirID <= fsRtDirID)
        return dirNFErr;
    const std::vector<std::string> known = directoryIndex().paths(vRefNum, dirID);
    for (const std::string& path : known) {
        if (isFolderWithId(path, *volume, dirID)) {
            *folder = path;
            return noErr;
        }
    }
    if (known.empty())
        return dirNFErr;
    const auto found = searchForFolder(known.front(), *volume, dirID);
    if (!found)
        return dirNFErr;
    directoryIndex().record(vRefNum, dirID, found->string());
    *folder = *found;
    return noErr;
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
    for (tIndexEntry& entry : directoryIndex().entriesWithin(oldPath)) {
        const std::filesystem::path now = newPath.string() + entry.path.substr(oldPath.size());
        const auto volume = volumeByRefNum(entry.vRefNum);
        if (volume && isFolderWithId(now, *volume, entry.dirID))
            moved.push_back({entry.vRefNum, entry.dirID, now.string()});
    }
    directoryIndex().record(moved);
}
