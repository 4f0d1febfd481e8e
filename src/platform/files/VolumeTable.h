#pragma once
// The mounted volumes as the rest of the system sees them: each mounted file system gets a
// 16-bit volume reference number that stays the same across both programs and across
// restarts for as long as the file system keeps its device number.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A reference number no volume ever gets: a folder record with it is unset.
inline constexpr SInt16 kUnsetVolumeRefNum = -9999;
// The card search's "no card" answer, which no volume gets either.
inline constexpr SInt16 kNoCardVolumeRefNum = -99;

struct tMountedVolume {
    SInt16 vRefNum = 0;
    std::string name;                   // UTF-8: the label, else the mount point's last component
    std::filesystem::path mountPoint;
    std::string device;                 // "/dev/sdb1", or the source of a mount without a device
    std::string fsType;                 // "ext4", "vfat", "tmpfs", ...
    dev_t deviceId = 0;                 // st_dev of the mount point
    bool readOnly = false;
};
// A volume without a label mounted at "/" is named "Root".

// Where the table comes from: the process's mount table, or a fake one in tests.
class MVolumeSource {
public:
    virtual ~MVolumeSource() = default;
    // The mounts in mount-table order (pseudo file systems such as proc and sysfs left out).
    virtual std::vector<tMountedVolume> readMounts() = 0;
    // False only when the mounts are known to be those of the last readMounts; a source that
    // cannot tell is read again on every use.
    virtual bool mayHaveChanged() { return true; }
};

// The volumes in mount-table order, with their reference numbers assigned.
std::vector<tMountedVolume> mountedVolumes();
std::optional<tMountedVolume> volumeByRefNum(SInt16 vRefNum);
// The volume that holds an existing path (the mount with the path's device number).
std::optional<tMountedVolume> volumeForPath(const std::filesystem::path& path);

// The volumes as one shared table, with a number that changes whenever the table does (another
// source installed, or mounts that differ from the last reading): what was worked out from one
// table stays valid as long as the number is the same.
struct tVolumeSnapshot {
    std::shared_ptr<const std::vector<tMountedVolume>> volumes;
    UInt64 generation = 0;
    const tMountedVolume* byRefNum(SInt16 vRefNum) const;
};
tVolumeSnapshot currentVolumes();

// The source installed (borrowed), else the process's mount table. The table is read again from
// a source other than the one it was last read from.
extern vorn::Installed<MVolumeSource*> gVolumeSource;

// The reference number a device's volume is given when no volume before it in the mount table
// took it: a hash of the device number into -1 ... -32000.
SInt16 volumeRefNumForDevice(dev_t device);
// Gives each volume in order its device's reference number, or when an earlier volume holds it
// (or it is kUnsetVolumeRefNum) the next free one below it, wrapping from -32000 to -1.
void assignVolumeRefNums(std::vector<tMountedVolume>& volumes);
