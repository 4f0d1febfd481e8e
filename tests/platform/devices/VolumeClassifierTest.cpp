/*
 * Feeds made-up device chains to classifyDeviceChain() and checks the kind, bus and removable flag
 * it derives, then checks the model-name test for card readers on its own. The last two tests go
 * one level higher: classifyVolume() has to get the chain by the volume's device string, from an
 * installed TFakeDeviceProperties. Several chains differ from a neighbour in very little, so that
 * the table shows which property decides.
 */
#include "platform/devices/VolumeClassifier.h"

#include "platform/devices/FakeDevices.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Found by GoogleTest beside the type, so that a failure shows the class in words.
void PrintTo(const tVolumeClass& c, std::ostream* os) {
    *os << "{kind " << c.kind << ", bus " << c.bus << (c.removable ? ", removable}" : ", fixed}");
}

namespace {

using namespace fake_chains;
using table_rows::PrintTo;

struct ClassCase {
    const char* name;
    std::vector<tDeviceRecord> chain;
    tVolumeClass expected;
};

class ChainClass : public testing::TestWithParam<ClassCase> {};

TEST_P(ChainClass, KindBusAndRemovable) {
    const ClassCase& c = GetParam();
    const tVolumeClass found = classifyDeviceChain(c.chain);
    EXPECT_EQ(found, c.expected);
}

// The model name says nothing about cards, so the ID_DRIVE_FLASH_SD flag has to make this a card
// reader; the same model without the flag is expected as mass storage.
const Values kSdFlagged = {
    {"ID_BUS", "usb"}, {"ID_USB_DRIVER", "usb-storage"}, {"ID_MODEL", "STORAGE_DEVICE"}, {"ID_DRIVE_FLASH_SD", "1"}};

// The sdSlot() chain with USB parents in place of the PCI one. No record has ID_BUS, so the USB
// bus has to be told from the ancestors further up, past the mmc and platform records.
std::vector<tDeviceRecord> sdSlotBehindUsb() {
    return {record("block", "partition", ""),
            record("block", "disk", "", {}, {{"removable", "0"}}),
            record("mmc", "", "mmcblk", {}, {{"type", "SD"}}),
            record("mmc_host", "", ""),
            record("platform", "", "rtsx_usb_sdmmc"),
            record("usb", "usb_interface", "rtsx_usb"),
            record("usb", "usb_device", "usb")};
}

// Same shape as sdSlot(), but the type is "MMC": expected as a fixed ATA disk and not as a card
// reader.
std::vector<tDeviceRecord> embeddedMmc() {
    return {record("block", "partition", ""), record("block", "disk", "", {}, {{"removable", "0"}}),
            record("mmc", "", "mmcblk", {}, {{"type", "MMC"}}), record("mmc_host", "", ""),
            record("platform", "", "sdhci-arasan")};
}

std::vector<tDeviceRecord> nvmeDisk() {
    return {record("block", "partition", "", {{"ID_MODEL", "WD_BLACK_SN770"}}),
            record("block", "disk", "", {{"ID_MODEL", "WD_BLACK_SN770"}}, {{"removable", "0"}}), record("nvme", "", ""),
            record("pci", "", "nvme")};
}

std::vector<tDeviceRecord> virtioDisk() {
    return {record("block", "disk", "", {}, {{"removable", "0"}}), record("virtio", "", "virtio_blk"),
            record("pci", "", "virtio-pci")};
}

// The disk reports removable "0", yet the expected class is removable: being on FireWire counts
// for more than the attribute.
std::vector<tDeviceRecord> fireWireDisk() {
    return join(
        join(partitionOfDisk({{"ID_BUS", "ieee1394"}, {"ID_MODEL", "LaCie_d2"}}, "0"), scsiDevice("0", "LaCie", "d2")),
        {record("firewire", "", "firewire_sbp2"), record("firewire", "", ""), record("pci", "", "firewire_ohci")});
}

std::vector<tDeviceRecord> sataDvdDrive() {
    return join(
        {record("block", "disk", "", {{"ID_BUS", "ata"}, {"ID_CDROM", "1"}, {"ID_TYPE", "cd"}}, {{"removable", "1"}})},
        join(scsiDevice("5", "ATA", "HL-DT-ST DVD"), {record("pci", "", "ahci")}));
}

// An internal disk whose ID_BUS is "scsi": mass storage rather than ATA disk, with an unknown bus,
// and fixed as the attribute says.
std::vector<tDeviceRecord> sasDisk() {
    return join(join(partitionOfDisk({{"ID_BUS", "scsi"}, {"ID_MODEL", "ST600MM0006"}}, "0"),
                     scsiDevice("0", "SEAGATE", "ST600MM0006")),
                {record("pci", "", "mpt3sas")});
}

// Built like usbStick(), with removable "1" and SCSI type "0"; the vendor and model names are what
// set it apart.
std::vector<tDeviceRecord> usbZipDrive() {
    return join(join(partitionOfDisk(usbIdentity("ZIP_100"), "1"), scsiDevice("0", "IOMEGA", "ZIP 100")),
                usbStorageParents());
}

// SCSI type "14" is what leads to the RBC kind. The disk says removable "0", but on USB the
// expected flag is still true.
std::vector<tDeviceRecord> usbRbcDevice() {
    return join(join(partitionOfDisk(usbIdentity("Portable_SSD"), "0"), scsiDevice("14", "Vendor", "Portable SSD")),
                usbStorageParents());
}

// Without the udev database only the devices' subsystems, drivers and attributes are known.
std::vector<tDeviceRecord> usbStickWithoutDatabase() {
    // Must come out the same as usbStick(): what is left, such as the USB parents, has to stand in
    // for the absent ID_ properties.
    return join(join({record("block", "partition", ""), record("block", "disk", "", {}, {{"removable", "1"}})},
                     scsiDevice("0", "Kingston", "DataTraveler 3.0")),
                usbStorageParents());
}

// With no parent records and no identity there is nothing to classify by, while the attribute
// still gives fixed.
std::vector<tDeviceRecord> loopDevice() { return {record("block", "disk", "", {}, {{"removable", "0"}})}; }

std::vector<tDeviceRecord> unknownRemovableMedium() {
    return {record("block", "disk", "", {}, {{"removable", "1"}}), record("platform", "", "floppy")};
}

// Expected values read kind, bus, removable. usbCardReaderByDriveModelOnly has the generic
// STORAGE_DEVICE as ID_MODEL and "Multi-Card" as SCSI model, so both names have to be examined;
// usbCardReaderUnrecognisable is generic in both and falls to mass storage. An empty chain gives
// kVolumeKindNoDevice, which is distinct from the unclassified kind of a block device that fits no
// rule.
INSTANTIATE_TEST_SUITE_P(
    Drives, ChainClass,
    testing::Values(
        ClassCase{"usbStick", usbStick(), {kVolumeKindMassStorage, kVolumeBusUSB, true}},
        ClassCase{"usbCardReaderFlaggedByUdisks",
                  usbCardReader(kSdFlagged, "STORAGE DEVICE"),
                  {kVolumeKindCardReader, kVolumeBusUSB, true}},
        ClassCase{"usbCardReaderByModel",
                  usbCardReader(usbIdentity("SD/MMC"), "SD/MMC"),
                  {kVolumeKindCardReader, kVolumeBusUSB, true}},
        ClassCase{"usbCardReaderByDriveModelOnly",
                  usbCardReader(usbIdentity("STORAGE_DEVICE"), "Multi-Card"),
                  {kVolumeKindCardReader, kVolumeBusUSB, true}},
        ClassCase{"usbCardReaderUnrecognisable",
                  usbCardReader(usbIdentity("STORAGE_DEVICE"), "STORAGE DEVICE"),
                  {kVolumeKindMassStorage, kVolumeBusUSB, true}},
        ClassCase{"sdSlotOnPci", sdSlot(), {kVolumeKindCardReader, kVolumeBusUnknown, true}},
        ClassCase{"sdSlotBehindUsb", sdSlotBehindUsb(), {kVolumeKindCardReader, kVolumeBusUSB, true}},
        ClassCase{"embeddedMmcIsFixed", embeddedMmc(), {kVolumeKindATADisk, kVolumeBusUnknown, false}},
        ClassCase{"sataDisk", sataDisk(), {kVolumeKindATADisk, kVolumeBusATA, false}},
        ClassCase{"nvmeDisk", nvmeDisk(), {kVolumeKindATADisk, kVolumeBusUnknown, false}},
        ClassCase{"virtioDisk", virtioDisk(), {kVolumeKindATADisk, kVolumeBusUnknown, false}},
        ClassCase{"fireWireDisk", fireWireDisk(), {kVolumeKindMassStorage, kVolumeBusFireWire, true}},
        ClassCase{"usbCdDrive", usbCdDrive(), {kVolumeKindCD, kVolumeBusUSB, true}},
        ClassCase{"sataDvdDrive", sataDvdDrive(), {kVolumeKindCD, kVolumeBusATA, true}},
        ClassCase{"sasDisk", sasDisk(), {kVolumeKindMassStorage, kVolumeBusUnknown, false}},
        ClassCase{"usbZipDrive", usbZipDrive(), {kVolumeKindZIP, kVolumeBusUSB, true}},
        ClassCase{"usbReducedBlockCommandsDevice", usbRbcDevice(), {kVolumeKindRBCDevice, kVolumeBusUSB, true}},
        ClassCase{
            "usbStickWithoutUdevDatabase", usbStickWithoutDatabase(), {kVolumeKindMassStorage, kVolumeBusUSB, true}},
        ClassCase{"loopDeviceIsNotClassified", loopDevice(), {kVolumeKindUnclassified, kVolumeBusUnclassified, false}},
        ClassCase{"unknownRemovableMedium",
                  unknownRemovableMedium(),
                  {kVolumeKindUnclassified, kVolumeBusUnclassified, true}},
        ClassCase{"noBlockDevice", {}, {kVolumeKindNoDevice, kVolumeBusUnknown, false}}),
    table_rows::rowName);

struct ModelCase {
    const char* name;
    const char* model;
    bool cardReader;
};

class CardReaderModel : public testing::TestWithParam<ModelCase> {};

TEST_P(CardReaderModel, IsTold) { EXPECT_EQ(isCardReaderModel(GetParam().model), GetParam().cardReader); }

// Upper and mixed case both count, and the words may be parted by an underscore, a dash or a
// space, as in USB_Card_Reader, Multi-Card and CARD READER. The false rows guard against loose
// matching on ordinary drive names.
INSTANTIATE_TEST_SUITE_P(
    Models, CardReaderModel,
    testing::Values(ModelCase{"underscoredCardReader", "USB_Card_Reader", true},
                    ModelCase{"sdMmc", "Generic-_SD/MMC", true}, ModelCase{"mmcSd", "MMC/SD reader", true},
                    ModelCase{"compactFlash", "CompactFlash", true}, ModelCase{"cfReader", "CF_Reader", true},
                    ModelCase{"sdxc", "SDXC", true}, ModelCase{"realtekCrw", "USB3.0-CRW", true},
                    ModelCase{"multiCard", "Multi-Card", true}, ModelCase{"upperCase", "CARD READER", true},
                    ModelCase{"usbStick", "Cruzer_Blade", false}, ModelCase{"genericStorage", "STORAGE DEVICE", false},
                    ModelCase{"externalDisk", "Expansion_Desk", false}, ModelCase{"empty", "", false}),
    table_rows::rowName);

TEST(ClassifyVolume, ReadsTheChainOfTheVolumesDeviceNode) {
    TFakeDeviceProperties devices;
    devices.add("/dev/sdc1", usbStick());
    tMountedVolume volume;
    volume.device = "/dev/sdc1";
    // The extra parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ(classifyVolume(volume), (tVolumeClass{kVolumeKindMassStorage, kVolumeBusUSB, true}));
}

TEST(ClassifyVolume, ANetworkShareHasNoDevice) {
    TFakeDeviceProperties devices;
    // The stick is registered although the share does not use it: a lookup that ignored the device
    // string would report USB mass storage.
    devices.add("/dev/sdc1", usbStick());
    tMountedVolume volume;
    volume.device = "fileserver:/export/photos";
    volume.fsType = "nfs4";
    EXPECT_EQ(classifyVolume(volume), (tVolumeClass{kVolumeKindNoDevice, kVolumeBusUnknown, false}));
}

} // namespace
