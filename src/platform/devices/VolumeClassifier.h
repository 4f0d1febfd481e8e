#pragma once
// The kind of device and the bus a mounted volume sits on, told from the device database's
// facts about its block device and the devices that block device hangs from.

#include "platform/devices/DeviceProperties.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/MacTypes.h"

#include <string_view>
#include <vector>

enum : SInt32 {
    kVolumeKindUnclassified = -1,
    kVolumeKindCD = 100,
    kVolumeKindMassStorage = 101, // USB, SCSI or FireWire mass storage
    kVolumeKindCardReader = 102,  // USB card reader or SD slot
    kVolumeKindATADisk = 103,     // ATA disk, and the other fixed internal disks (NVMe, virtio, eMMC)
    kVolumeKindRBCDevice = 104,   // SCSI peripheral of device type 0E (reduced block commands)
    kVolumeKindNoDevice = 105,    // mounted without a block device: network, tmpfs, fuse, ...
    kVolumeKindZIP = 106,
};

enum : SInt32 {
    kVolumeBusUnclassified = -1,
    kVolumeBusFireWire = 100,
    kVolumeBusATA = 101,
    kVolumeBusUSB = 103,
    kVolumeBusUnknown = 104,
};

struct tVolumeClass {
    SInt32 kind = kVolumeKindUnclassified;
    SInt32 bus = kVolumeBusUnclassified;
    // The medium or the whole drive can leave the machine: removable attribute, USB, FireWire,
    // optical disc, memory card or ZIP disk.
    bool removable = false;

    friend bool operator==(const tVolumeClass&, const tVolumeClass&) = default;
};

// The class of a device chain, the block device first and its parents after it; an empty chain
// is a volume without a block device.
tVolumeClass classifyDeviceChain(const std::vector<tDeviceRecord>& chain);
// The class of a mounted volume, through the installed device database.
tVolumeClass classifyVolume(const tMountedVolume& volume);

// Whether a drive's model name (as the device database or the drive reports it) names a
// memory-card reader.
bool isCardReaderModel(std::string_view model);
