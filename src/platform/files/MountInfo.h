#pragma once
// Reading the process's mount table (/proc/self/mountinfo) into volumes.

#include "platform/files/VolumeTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The mounts of a text in the mountinfo format, in order, without kernel pseudo file systems:
// mount point and device unescaped, file-system type, read-only flag and the device number of
// the major:minor field. Names are left empty; malformed lines are skipped.
std::vector<tMountedVolume> parseMountInfo(std::string_view text);

// True for the kernel's pseudo file systems (proc, sysfs, cgroup, ...), which are no volumes.
bool isPseudoFileSystem(std::string_view fsType);

// A mount table field with its octal escapes ("\040" for a space) turned back into bytes.
std::string unescapeMountField(std::string_view field);
// A /dev/disk/by-label entry name with its "\x20"-style escapes turned back into bytes.
std::string unescapeLabel(std::string_view entryName);

// The name of a volume without a label: the mount point's last component; "/" is "Root".
std::string volumeNameFromMountPoint(const std::filesystem::path& mountPoint);

// The process's mount table. Reads the table again only when the kernel reports a change.
class CProcMountSource : public MVolumeSource {
public:
    CProcMountSource() = default;
    ~CProcMountSource() override;
    CProcMountSource(const CProcMountSource&) = delete;
    CProcMountSource& operator=(const CProcMountSource&) = delete;

    std::vector<tMountedVolume> readMounts() override;
    bool mayHaveChanged() override;

private:
    int fFd = -1;
    bool fHaveTable = false;
    bool fChanged = false;
    std::vector<tMountedVolume> fTable;
};

} // namespace vorn
