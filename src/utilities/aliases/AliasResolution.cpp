/*
 * Describes an item as a tAliasTarget, encodes that as a record, and later finds the item again
 * from it. aliasTargetForPath collects several independent clues: the full path, the volume name
 * with the path inside it, and the device, inode and directory ids. resolveAliasTarget tries them
 * from the cheapest to the most searching and stops at the first hit. The path stages accept an
 * item by its kind alone, while the identity stage also demands that isTheTarget agrees. Results
 * are built in locals and handed over on success, so a failed call leaves the caller's output
 * unchanged.
 */
#include "utilities/aliases/AliasResolution.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/DirectoryIndex.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/ItemIdentity.h"
#include "platform/files/MacNames.h"
#include "platform/files/PosixFiles.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorn;

namespace {

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: tolower is undefined for negative values, which a plain char above 127
    // can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// True when an item of the target's kind is at the path.
bool holdsItemOfKind(const std::filesystem::path& path, bool isFolder) {
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder here.
    return stat(path.c_str(), &st) == 0 && bool(S_ISDIR(st.st_mode)) == isFolder;
}

// An inode number is given again once its item is gone: the birth time and the generation tell
// the item recorded from a later one that got its number.
bool isTheTarget(const std::filesystem::path& path, const tAliasTarget& target) {
    tItemIdentity found;
    return itemIdentityAt(path, &found) == noErr &&
           isSameItem({target.isFolder, target.deviceId, target.inode, target.birth, target.generation}, found);
}

// A record written without the birth time or the generation: the directory index may still know
// the folder's, from when the record was made (its id recorded at the recorded path).
tAliasTarget withKnownBirth(tAliasTarget target) {
    // Only folders can be completed this way, since the index entries are looked up by directory
    // id. The target is a copy, so the caller's record is not altered.
    if ((target.birth && target.generation) || !target.isFolder)
        return target;
    for (const tIndexEntry& entry : directoryIndex().entries(target.vRefNum, target.dirID))
        if (entry.path == target.path) {
            // What the record already knows is kept and only the gap is filled: a record with a
            // birth time but no generation keeps the former and takes the latter from the index.
            target.birth = target.birth ? target.birth : entry.birth;
            target.generation = target.generation ? target.generation : entry.generation;
            break;
        }
    return target;
}

std::optional<std::filesystem::path> byPath(const tAliasTarget& target) {
    if (holdsItemOfKind(target.path, target.isFolder))
        return std::filesystem::path(target.path);
    return std::nullopt;
}

std::optional<std::filesystem::path> byVolumeName(const tAliasTarget& target,
                                                  const std::vector<tMountedVolume>& volumes) {
    if (target.volumeName.empty())
        return std::nullopt;
    // Several volumes can carry the same name, so a volume without the item does not end the
    // search. With the mount point "/media/CARD" and the volume path "Photos/Day1", the candidate
    // is "/media/CARD/Photos/Day1".
    for (const tMountedVolume& volume : volumes) {
        if (!equalIgnoringAsciiCase(volumeMacName(volume), target.volumeName))
            continue;
        // An empty volume path stands for the volume's root. Appending an empty path would leave a
        // trailing slash on the mount point, so the mount point is taken as it is.
        const std::filesystem::path candidate =
            target.volumePath.empty() ? volume.mountPoint : volume.mountPoint / target.volumePath;
        if (holdsItemOfKind(candidate, target.isFolder))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> folderOnVolume(const tMountedVolume& volume, SInt32 dirID) {
    std::filesystem::path folder;
    if (pathForDirectoryId(volume.vRefNum, dirID, &folder) != noErr)
        return std::nullopt;
    return folder;
}

// Inode numbers mean something only within one device, so other devices are left out first. A
// folder is then looked up by its own directory id. A file is looked up through its recorded
// parent folder, so this stage finds a file renamed inside that folder, but not one moved out of
// it to another.
std::optional<std::filesystem::path> byIdentity(const tAliasTarget& target,
                                                const std::vector<tMountedVolume>& volumes) {
    // These point into the caller's vector, which must outlive the search.
    std::vector<const tMountedVolume*> candidates;
    for (const tMountedVolume& volume : volumes)
        if (UInt64(volume.deviceId) == target.deviceId)
            candidates.push_back(&volume);
    // The volume the record was made on knows the ids; look there first.
    std::stable_partition(candidates.begin(), candidates.end(),
                          [&](const tMountedVolume* volume) { return volume->vRefNum == target.vRefNum; });
    for (const tMountedVolume* volume : candidates) {
        if (target.isFolder) {
            const auto folder = folderOnVolume(*volume, target.dirID);
            if (folder && isTheTarget(*folder, target))
                return folder;
            continue;
        }
        const auto parent = folderOnVolume(*volume, target.parID);
        if (!parent)
            continue;
        // The recorded name is tried first, which spares listing the folder when the file has kept
        // it.
        const std::filesystem::path sameName = *parent / std::filesystem::path(target.path).filename();
        if (isTheTarget(sameName, target))
            return sameName;
        OSErr err = noErr;
        const auto listing = listFolder(*parent, &err);
        if (!listing)
            continue;
        // The listed inode number is a cheap filter before the full identity check. If a.jpg with
        // inode 812 was renamed to b.jpg, the check of a.jpg fails above and the entry with 812
        // leads to b.jpg.
        for (const tListedItem& item : *listing) {
            if (item.inode == target.inode && isTheTarget(*parent / item.posixName, target))
                return *parent / item.posixName;
        }
    }
    return std::nullopt;
}

std::string afterPrefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) ? std::string(text.substr(prefix.size())) : std::string();
}

} // namespace

// Takes the host out of the mounted device's text, by file system type. "//nas/photos" on cifs
// gives "nas", and "me@nas:/srv" on fuse.sshfs is cut at the colon to "me@nas" and then after the
// at sign to "nas". Other types, or a device text without the expected mark, leave the host empty.
std::string fileServerName(const tMountedVolume& volume) {
    const std::string_view type = volume.fsType;
    const std::string_view device = volume.device;
    std::string host;
    if (type == "cifs" || type == "smb3" || type == "smbfs") {
        // "//server/share"
        host = afterPrefix(device, "//");
        host = host.substr(0, host.find('/'));
    } else if (type == "nfs" || type == "nfs4" || type == "fuse.sshfs") {
        // "server:/export", "user@server:path"
        const size_t colon = device.find(':');
        if (colon != std::string_view::npos) {
            host = std::string(device.substr(0, colon));
            if (const size_t at = host.rfind('@'); at != std::string::npos)
                host.erase(0, at + 1);
        }
    }
    if (host.size() > 255)
        host.resize(255);
    return utf8ToMacRoman(host, '?');
}

OSErr aliasTargetForPath(const std::filesystem::path& item, tAliasTarget* target) {
    if (!target || item.empty())
        return paramErr;
    struct stat st;
    if (OSErr err = statItem(item, &st))
        return err;
    // The volume, the directory ids and the names below are taken from the path with its links
    // resolved, so they agree with each other.
    const std::filesystem::path resolved = resolvedPath(item);
    const auto volume = volumeForPath(resolved);
    if (!volume)
        return nsvErr;

    tAliasTarget result;
    result.isFolder = S_ISDIR(st.st_mode);
    result.deviceId = UInt64(st.st_dev);
    result.inode = UInt64(st.st_ino);
    // The identity is read in a separate step from the stat above. If the item was replaced in
    // between, the inode numbers differ and the birth time and generation stay unset instead of
    // describing another item.
    if (tItemIdentity identity; itemIdentityAt(item, &identity) == noErr && identity.inode == result.inode) {
        result.birth = identity.birth;
        result.generation = identity.generation;
    }
    result.path = resolved.string();
    result.volumeName = volumeMacName(*volume);
    result.serverName = fileServerName(*volume);
    // A volume's root has no parent folder on that volume, so it gets the fixed root ids. Its
    // volume path stays empty, which byVolumeName reads as the mount point itself.
    const bool isRoot = resolved == volume->mountPoint;
    if (isRoot) {
        result.vRefNum = volume->vRefNum;
        result.parID = fsRtParID;
        result.dirID = fsRtDirID;
        result.targetName = result.volumeName;
    } else {
        // Recording the ids in the directory index is what lets another process find them.
        if (OSErr err = directoryIdForPath(resolved.parent_path(), &result.vRefNum, &result.parID))
            return err;
        if (result.isFolder) {
            // The volume number was already set with the parent's id, so the second one is not
            // needed.
            SInt16 ignored = 0;
            if (OSErr err = directoryIdForPath(resolved, &ignored, &result.dirID))
                return err;
        }
        // For "/media/CARD/Photos/a.jpg" on a volume mounted at "/media/CARD" this gives
        // "Photos/a.jpg", which still fits when the volume is mounted elsewhere.
        result.volumePath = resolved.lexically_relative(volume->mountPoint).string();
        const std::string diskName = resolved.filename().string();
        const auto macName = macNameFromPosixName(diskName);
        result.targetName = macName ? *macName : utf8ToMacRoman(diskName, '?');
    }
    *target = std::move(result);
    return noErr;
}

OSErr makeAliasRecord(const std::filesystem::path& item, std::vector<unsigned char>* record) {
    if (!record)
        return paramErr;
    tAliasTarget target;
    if (OSErr err = aliasTargetForPath(item, &target))
        return err;
    auto bytes = encodeAliasRecord(target);
    if (!bytes)
        return paramErr;
    *record = std::move(*bytes);
    return noErr;
}

OSErr resolveAliasTarget(const tAliasTarget& target, std::filesystem::path* item) {
    if (!item)
        return paramErr;
    auto found = byPath(target);
    if (!found) {
        // The volume table is read only after the recorded path has failed, and the directory
        // index is consulted for a missing birth time only for the last stage.
        const std::vector<tMountedVolume> volumes = mountedVolumes();
        found = byVolumeName(target, volumes);
        if (!found)
            found = byIdentity(withKnownBirth(target), volumes);
    }
    if (!found)
        return fnfErr;
    *item = std::move(*found);
    return noErr;
}

OSErr resolveAliasRecord(std::span<const unsigned char> record, std::filesystem::path* item) {
    const auto target = decodeAliasRecord(record);
    if (!target)
        return paramErr;
    return resolveAliasTarget(*target, item);
}

OSErr resolveAliasRecord(std::span<const unsigned char> record, FSSpec* spec) {
    if (!spec)
        return paramErr;
    std::filesystem::path item;
    if (OSErr err = resolveAliasRecord(record, &item))
        return err;
    return myMakeFSSpecFromPath(item, spec);
}
