/*
 * Keeps one process-wide snapshot of the mounted volumes and answers lookups by reference number
 * or by path from it. A reading comes from the installed source, else from the process's mount
 * table, gets its reference numbers, and replaces the shared table when it differs, which also
 * raises the generation. One mutex guards the snapshot. Callers receive a copy that shares the
 * immutable table, so they can search it after the lock is gone.
 */
#include "platform/files/VolumeTable.h"

#include "platform/files/MountInfo.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace {

constexpr int kRefNumCount = 32000; // reference numbers -1 ... -32000

std::mutex gSourceMutex;
// The last table read, and the source it came from (compared by address only).
tVolumeSnapshot gSnapshot;
MVolumeSource* gSnapshotSource = nullptr;

MVolumeSource& processSource() {
    static vorn::CProcMountSource source;
    return source;
}

bool sameVolumes(const std::vector<tMountedVolume>& a, const std::vector<tMountedVolume>& b) {
    // The four-iterator form also compares the lengths, so an added or removed mount counts as a
    // difference, and so does a changed order.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const tMountedVolume& x, const tMountedVolume& y) {
        return x.vRefNum == y.vRefNum && x.name == y.name && x.mountPoint == y.mountPoint && x.device == y.device &&
               x.fsType == y.fsType && x.deviceId == y.deviceId && x.readOnly == y.readOnly;
    });
}

bool isPrefixFolder(const std::string& folder, const std::string& path) {
    if (!path.starts_with(folder))
        return false;
    // The character after the prefix decides: "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab". A
    // folder that itself ends in '/' needs no such check, which lets "/" hold "/home".
    return path.size() == folder.size() || folder.ends_with('/') || path[folder.size()] == '/';
}

std::filesystem::path resolvedPath(const std::filesystem::path& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    // When the path cannot be resolved, it is only tidied as text, with its symbolic links left
    // in.
    if (!resolved)
        return path.lexically_normal();
    std::filesystem::path result(resolved);
    std::free(resolved);
    return result;
}

} // namespace

SInt16 volumeRefNumForDevice(dev_t device) {
    // FNV-1a over the device number's bytes, so that nearby numbers spread.
    UInt32 hash = 2166136261u;
    UInt64 value = UInt64(device);
    for (int i = 0; i < 8; ++i) {
        hash ^= UInt32(value & 0xFF);
        hash *= 16777619u;
        value >>= 8;
    }
    // The remainder is 0 to 31999, so the result runs from -1 to -32000 and fits 16 bits.
    return SInt16(-1 - int(hash % kRefNumCount));
}

void assignVolumeRefNums(std::vector<tMountedVolume>& volumes) {
    std::set<SInt16> used;
    if (volumes.size() > size_t(kRefNumCount - 1))
        volumes.resize(kRefNumCount - 1);
    for (tMountedVolume& volume : volumes) {
        SInt16 refNum = volumeRefNumForDevice(volume.deviceId);
        // Example: a volume hashing to -98, already taken, skips the reserved -99 and gets -100 if
        // that is free.
        while (used.count(refNum) || refNum == kUnsetVolumeRefNum || refNum == kNoCardVolumeRefNum)
            refNum = refNum == -kRefNumCount ? SInt16(-1) : SInt16(refNum - 1);
        used.insert(refNum);
        volume.vRefNum = refNum;
    }
}

const tMountedVolume* tVolumeSnapshot::byRefNum(SInt16 vRefNum) const {
    if (volumes)
        for (const tMountedVolume& volume : *volumes)
            if (volume.vRefNum == vRefNum)
                return &volume;
    return nullptr;
}

tVolumeSnapshot currentVolumes() {
    // Held during the reading too, so a source must not call currentVolumes from readMounts or
    // mayHaveChanged: the mutex is not recursive.
    std::lock_guard lock(gSourceMutex);
    MVolumeSource* source = gVolumeSource.get();
    if (!source)
        source = &processSource();
    if (gSnapshot.volumes && source == gSnapshotSource && !source->mayHaveChanged())
        return gSnapshot;
    std::vector<tMountedVolume> volumes = source->readMounts();
    // The numbers must be in place before the comparison below, since sameVolumes compares them as
    // well.
    assignVolumeRefNums(volumes);
    if (!gSnapshot.volumes || source != gSnapshotSource || !sameVolumes(*gSnapshot.volumes, volumes)) {
        gSnapshot.volumes = std::make_shared<const std::vector<tMountedVolume>>(std::move(volumes));
        ++gSnapshot.generation;
        gSnapshotSource = source;
    }
    return gSnapshot;
}

std::vector<tMountedVolume> mountedVolumes() { return *currentVolumes().volumes; }

std::optional<tMountedVolume> volumeByRefNum(SInt16 vRefNum) {
    // The local snapshot keeps the table alive while the pointer into it is copied from.
    const tVolumeSnapshot snapshot = currentVolumes();
    if (const tMountedVolume* volume = snapshot.byRefNum(vRefNum))
        return *volume;
    return std::nullopt;
}

std::optional<tMountedVolume> volumeForPath(const std::filesystem::path& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    const std::string resolved = resolvedPath(path).string();
    const tVolumeSnapshot snapshot = currentVolumes();
    const std::vector<tMountedVolume>& volumes = *snapshot.volumes;
    // The deepest mount of the path's device that holds the path; else any mount of that device
    // (a bind mount of a folder deeper down); else, for file systems that give their sub-volumes
    // device numbers of their own, the deepest mount that holds the path.
    const tMountedVolume* sameDevice = nullptr;
    const tMountedVolume* best = nullptr;
    const tMountedVolume* deepest = nullptr;
    for (const tMountedVolume& volume : volumes) {
        const std::string mountPoint = volume.mountPoint.string();
        const bool holds = isPrefixFolder(mountPoint, resolved);
        if (volume.deviceId == st.st_dev) {
            if (!sameDevice)
                sameDevice = &volume;
            // With ">=" the later of two mounts on the same mount point wins. For "/mnt/usb/a",
            // both "/" and "/mnt/usb" hold the path, but a stick's device number matches the
            // second alone.
            if (holds && (!best || mountPoint.size() >= best->mountPoint.string().size()))
                best = &volume;
        }
        if (holds && (!deepest || mountPoint.size() >= deepest->mountPoint.string().size()))
            deepest = &volume;
    }
    const tMountedVolume* chosen = best ? best : sameDevice ? sameDevice : deepest;
    if (!chosen)
        return std::nullopt;
    return *chosen;
}

// Not a question: without one installed the process's mount table serves; tests install their own.
constinit vorn::Installed<MVolumeSource*> gVolumeSource;
