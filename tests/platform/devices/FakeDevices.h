#pragma once
// Fakes of the device layer for tests: a device database of made-up device chains (with the
// chains of common drives), and an unmounter that records what it was asked. Each installs
// itself for its lifetime.

#include "platform/devices/DeviceProperties.h"
#include "platform/devices/VolumeUnmounter.h"

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class TFakeDeviceProperties : public MDeviceProperties {
public:
    TFakeDeviceProperties() { fPrevious = gDeviceProperties.install(this); }
    ~TFakeDeviceProperties() override { gDeviceProperties.install(fPrevious); }
    // A copy would hold the same fPrevious and restore it a second time when destroyed, perhaps
    // while the original should still be installed.
    TFakeDeviceProperties(const TFakeDeviceProperties&) = delete;
    TFakeDeviceProperties& operator=(const TFakeDeviceProperties&) = delete;

    void add(const std::string& deviceNode, std::vector<tDeviceRecord> chain) {
        fChains[deviceNode] = std::move(chain);
    }

    std::vector<tDeviceRecord> deviceChain(const std::string& deviceNode) override {
        // find() and not operator[], so asking for an unknown node gives an empty chain without
        // adding an entry.
        const auto found = fChains.find(deviceNode);
        return found == fChains.end() ? std::vector<tDeviceRecord>() : found->second;
    }

private:
    std::map<std::string, std::vector<tDeviceRecord>> fChains;
    MDeviceProperties* fPrevious = nullptr;
};

struct tUnmountCall {
    std::string device;
    std::string mountPoint;
    tUnmountMode mode = tUnmountMode::unmountOnly;

    friend bool operator==(const tUnmountCall&, const tUnmountCall&) = default;
};

inline void PrintTo(const tUnmountCall& call, std::ostream* os) {
    *os << call.device << " at " << call.mountPoint
        << (call.mode == tUnmountMode::unmountAndPowerOff ? " (power off)" : "");
}

class TRecordingUnmounter : public MVolumeUnmounter {
public:
    TRecordingUnmounter() { fPrevious = gVolumeUnmounter.install(this); }
    ~TRecordingUnmounter() override { gVolumeUnmounter.install(fPrevious); }
    TRecordingUnmounter(const TRecordingUnmounter&) = delete;
    TRecordingUnmounter& operator=(const TRecordingUnmounter&) = delete;

    // The answer for the volume at that mount point (noErr unless set).
    void answer(const std::string& mountPoint, OSErr result) { fAnswers[mountPoint] = result; }

    // The call is recorded before the answer is looked up, so a refused unmount appears in calls()
    // too. Asking twice for the same mount point gives two entries and the same answer.
    OSErr unmount(const tMountedVolume& volume, tUnmountMode mode) override {
        fCalls.push_back({volume.device, volume.mountPoint.string(), mode});
        const auto found = fAnswers.find(volume.mountPoint.string());
        return found == fAnswers.end() ? OSErr(0) : found->second;
    }

    const std::vector<tUnmountCall>& calls() const { return fCalls; }
    std::vector<std::string> unmountedMountPoints() const {
        std::vector<std::string> points;
        for (const tUnmountCall& call : fCalls)
            points.push_back(call.mountPoint);
        return points;
    }

private:
    std::vector<tUnmountCall> fCalls;
    std::map<std::string, OSErr> fAnswers;
    MVolumeUnmounter* fPrevious = nullptr;
};

// Device chains of common drives, the block device first, as udev reports them.
namespace fake_chains {

using Values = std::map<std::string, std::string>;

inline tDeviceRecord record(std::string subsystem, std::string devType, std::string driver, Values properties = {},
                            Values attributes = {}) {
    return {std::move(subsystem), std::move(devType), std::move(driver), std::move(properties), std::move(attributes)};
}

// Takes first by value, so the caller's own chain is not changed; rest goes behind it, which makes
// it the parents of first.
inline std::vector<tDeviceRecord> join(std::vector<tDeviceRecord> first, const std::vector<tDeviceRecord>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// A partition and its disk, both carrying the disk's identity properties.
inline std::vector<tDeviceRecord> partitionOfDisk(const Values& identity, const std::string& removable) {
    // Just the disk record gets the removable attribute, as the text "0" or "1", so a reader of
    // the chain has to look past the partition to find it.
    return {record("block", "partition", "", identity),
            record("block", "disk", "", identity, {{"removable", removable}})};
}

// The type is the SCSI device type as text: "0" for the disks, sticks and card readers here, "5"
// for the optical drives. Target and host carry no attributes.
inline std::vector<tDeviceRecord> scsiDevice(const std::string& type, const std::string& vendor,
                                             const std::string& model) {
    return {record("scsi", "scsi_device", "sd", {}, {{"type", type}, {"vendor", vendor}, {"model", model}}),
            record("scsi", "scsi_target", ""), record("scsi", "scsi_host", "")};
}

inline std::vector<tDeviceRecord> usbStorageParents() {
    return {record("usb", "usb_interface", "usb-storage"), record("usb", "usb_device", "usb"),
            record("pci", "", "xhci_hcd")};
}

inline Values usbIdentity(const std::string& model) {
    return {{"ID_BUS", "usb"}, {"ID_USB_DRIVER", "usb-storage"}, {"ID_MODEL", model}, {"ID_TYPE", "disk"}};
}

inline std::vector<tDeviceRecord> usbStick() {
    return join(join(partitionOfDisk(usbIdentity("Cruzer_Blade"), "1"), scsiDevice("0", "SanDisk", "Cruzer Blade")),
                usbStorageParents());
}

// Identity and SCSI model come from the caller, since either of them may be what gives a card
// reader away; the layers are those of usbStick().
inline std::vector<tDeviceRecord> usbCardReader(Values identity, const std::string& scsiModel) {
    return join(join(partitionOfDisk(identity, "1"), scsiDevice("0", "Generic-", scsiModel)), usbStorageParents());
}

// The disk says removable "0" although the card can be taken out; the type "SD" on the mmc record
// is what tells it from embedded memory.
inline std::vector<tDeviceRecord> sdSlot() {
    return {record("block", "partition", ""), record("block", "disk", "", {}, {{"removable", "0"}}),
            record("mmc", "", "mmcblk", {}, {{"type", "SD"}}), record("mmc_host", "", ""),
            record("pci", "", "sdhci-pci")};
}

inline std::vector<tDeviceRecord> sataDisk() {
    return join(join(partitionOfDisk({{"ID_BUS", "ata"}, {"ID_ATA", "1"}, {"ID_MODEL", "Samsung_SSD_870"}}, "0"),
                     scsiDevice("0", "ATA", "Samsung SSD 870")),
                {record("pci", "", "ahci")});
}

inline std::vector<tDeviceRecord> usbCdDrive() {
    // The optical drive has no partition record here, so the chain starts at the disk and
    // partitionOfDisk() is not used.
    return join(
        {record("block", "disk", "", {{"ID_BUS", "usb"}, {"ID_CDROM", "1"}, {"ID_TYPE", "cd"}}, {{"removable", "1"}})},
        join(scsiDevice("5", "HL-DT-ST", "DVDRAM GP57EB40"), usbStorageParents()));
}

} // namespace fake_chains
