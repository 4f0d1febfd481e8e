#pragma once
// A volume table of the caller's choosing, for tests and for runs without real volumes: the
// mounts are given as they are, and the table assigns reference numbers as for real ones.
// A test may mount an ordinary folder this way; paths inside it then belong to that volume.

#include "platform/files/VolumeTable.h"

#include <vector>

class CFakeVolumeSource : public MVolumeSource {
public:
    std::vector<tMountedVolume> readMounts() override { return fMounts; }

    std::vector<tMountedVolume> fMounts;
};
