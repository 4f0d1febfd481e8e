#pragma once
// What the device database tells about a block device and the devices it hangs from: the
// facts that volume classification reads. The database is udev on a running system and a
// fake in tests.

#include "platform/toolbox/Installed.h"

#include <map>
#include <string>
#include <vector>

struct tDeviceRecord {
    std::string subsystem;                         // "block", "scsi", "usb", "mmc", "firewire", ...
    std::string devType;                           // "disk", "partition", "usb_interface", ...
    std::string driver;                            // "usb-storage", "uas", "sd", ... or empty
    std::map<std::string, std::string> properties; // ID_BUS, ID_TYPE, ID_DRIVE_FLASH_SD, ...
    std::map<std::string, std::string> attributes; // the few system attributes read: removable, type, vendor, model
};

class MDeviceProperties {
public:
    virtual ~MDeviceProperties() = default;
    // The block device behind a device node first, then its parents up to the root; empty when
    // the node is not a block device the database knows.
    virtual std::vector<tDeviceRecord> deviceChain(const std::string& deviceNode) = 0;
};

// The installed database, else udev.
extern vorn::Installed<MDeviceProperties*> gDeviceProperties;
inline MDeviceProperties& deviceProperties() { return *gDeviceProperties.get(); }

namespace vorn {
// The system attributes a record carries, when the device has them.
inline constexpr const char* kReadDeviceAttributes[] = {"removable", "type", "vendor", "model"};
} // namespace vorn
