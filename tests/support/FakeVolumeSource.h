#pragma once
// A volume table of the caller's choosing, for tests and for runs without real volumes: the
// mounts are given as they are, and the table assigns reference numbers as for real ones.
// A test may mount an ordinary folder this way; paths inside it then belong to that volume.

#include "platform/files/VolumeTable.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

class CFakeVolumeSource : public MVolumeSource {
public:
    std::vector<tMountedVolume> readMounts() override { return fMounts; }

    std::vector<tMountedVolume> fMounts;
};

// An ordinary folder mounted as a volume of that name (a vfat card, say), its device the folder's.
inline tMountedVolume fakeFolderMount(const std::string& name, const std::filesystem::path& mountPoint) {
    struct stat st {};
    stat(mountPoint.c_str(), &st);
    tMountedVolume volume;
    volume.name = name;
    volume.mountPoint = mountPoint;
    volume.device = "/dev/fake";
    volume.fsType = "vfat";
    volume.deviceId = st.st_dev;
    return volume;
}
