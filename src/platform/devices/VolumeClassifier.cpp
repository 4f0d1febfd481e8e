/*
 * Derives a volume's kind, bus and removability by asking whether any record in its device chain
 * carries a certain property, subsystem or attribute. The bus is settled first, because the kind
 * falls back on it when no more specific mark is found; removability then follows from both. In
 * the bus and kind functions the first matching test wins, so the order of the tests is part of
 * the result.
 */
#include "platform/devices/VolumeClassifier.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

namespace {

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold for
// bytes above 127.
std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// A missing key reads as empty text. The view points into the map and is valid only while the
// record lives unchanged.
std::string_view valueIn(const std::map<std::string, std::string>& values, const char* key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string_view() : std::string_view(found->second);
}

bool anyRecord(const std::vector<tDeviceRecord>& chain, auto&& test) {
    return std::any_of(chain.begin(), chain.end(), test);
}

// Only the stored text is lowered, so `value` must be passed in lower case or it can never match.
bool hasProperty(const std::vector<tDeviceRecord>& chain, const char* key, std::string_view value) {
    return anyRecord(chain, [&](const tDeviceRecord& r) { return lowered(valueIn(r.properties, key)) == value; });
}

bool hasSubsystem(const std::vector<tDeviceRecord>& chain, std::initializer_list<std::string_view> names) {
    return anyRecord(chain, [&](const tDeviceRecord& r) {
        return std::find(names.begin(), names.end(), r.subsystem) != names.end();
    });
}

// Subsystem and attribute must match in the same record, because "type" means different things: a
// number under scsi, a word under mmc.
bool hasAttribute(const std::vector<tDeviceRecord>& chain, std::string_view subsystem, const char* key,
                  std::string_view value) {
    return anyRecord(chain, [&](const tDeviceRecord& r) {
        return r.subsystem == subsystem && lowered(valueIn(r.attributes, key)) == value;
    });
}

// The memory-card flags of the udisks rules (ID_DRIVE_FLASH_SD, ID_DRIVE_MEDIA_FLASH_CF, ...).
bool hasFlashFlag(const std::vector<tDeviceRecord>& chain) {
    return anyRecord(chain, [](const tDeviceRecord& r) {
        return std::any_of(r.properties.begin(), r.properties.end(), [](const auto& property) {
            const std::string_view key = property.first;
            return (key.starts_with("ID_DRIVE_FLASH_") || key.starts_with("ID_DRIVE_MEDIA_FLASH_")) &&
                   property.second == "1";
        });
    });
}

// The test also receives empty text from records without a model, so it must answer false for
// that.
bool anyModel(const std::vector<tDeviceRecord>& chain, auto&& test) {
    return anyRecord(chain, [&](const tDeviceRecord& r) {
        return test(valueIn(r.properties, "ID_MODEL")) || test(valueIn(r.attributes, "model"));
    });
}

// Leading blanks are dropped first, so "  ZIP 100" matches. For all-blank text the search gives
// npos and the erase clears the string.
bool isZIPModel(std::string_view model) {
    std::string text = lowered(model);
    text.erase(0, text.find_first_not_of(' '));
    return text.starts_with("zip");
}

// USB and FireWire are tested before ATA because a disk behind a bridge can report ID_BUS "ata"
// while one of its parents sits on the outer bus; the way it is plugged in has to win.
SInt32 busOf(const std::vector<tDeviceRecord>& chain) {
    if (hasSubsystem(chain, {"firewire", "ieee1394"}) || hasProperty(chain, "ID_BUS", "ieee1394"))
        return kVolumeBusFireWire;
    if (hasSubsystem(chain, {"usb"}) || hasProperty(chain, "ID_BUS", "usb"))
        return kVolumeBusUSB;
    if (hasProperty(chain, "ID_BUS", "ata") || hasProperty(chain, "ID_ATA", "1") ||
        hasSubsystem(chain, {"ata_port", "ata_link", "ata_device"}))
        return kVolumeBusATA;
    return kVolumeBusUnknown;
}

// Specific marks come before the bus fallbacks. A USB optical drive is therefore a CD, and a USB
// card reader is not plain mass storage.
SInt32 kindOf(const std::vector<tDeviceRecord>& chain, SInt32 bus) {
    if (hasProperty(chain, "ID_CDROM", "1") || hasProperty(chain, "ID_TYPE", "cd") ||
        hasAttribute(chain, "scsi", "type", "5"))
        return kVolumeKindCD;
    // Soldered eMMC storage sits on the same bus as an SD slot but never leaves the machine.
    if (hasAttribute(chain, "mmc", "type", "mmc"))
        return kVolumeKindATADisk;
    // The mmc subsystem can stand for a card only because eMMC storage has already returned above.
    if (hasFlashFlag(chain) || hasSubsystem(chain, {"mmc"}) || anyModel(chain, isCardReaderModel))
        return kVolumeKindCardReader;
    if (anyModel(chain, isZIPModel))
        return kVolumeKindZIP;
    // The attribute is decimal text, so 14 here is SCSI type 0E.
    if (hasAttribute(chain, "scsi", "type", "14"))
        return kVolumeKindRBCDevice;
    if (bus == kVolumeBusUSB || bus == kVolumeBusFireWire || hasProperty(chain, "ID_BUS", "scsi"))
        return kVolumeKindMassStorage;
    if (bus == kVolumeBusATA || hasSubsystem(chain, {"nvme", "virtio"}))
        return kVolumeKindATADisk;
    return kVolumeKindUnclassified;
}

} // namespace

// Underscores become blanks because udev writes them in ID_MODEL in place of spaces: "SD_MMC"
// becomes "sd mmc" and matches. The marks are in lower case and are found anywhere in the name.
bool isCardReaderModel(std::string_view model) {
    std::string text = lowered(model);
    std::replace(text.begin(), text.end(), '_', ' ');
    static constexpr std::string_view kMarks[] = {"reader", "card", "sd/mmc",  "mmc/sd",       "sd mmc",
                                                  "sdxc",   "sdhc", "microsd", "compactflash", "crw"};
    return std::any_of(std::begin(kMarks), std::end(kMarks),
                       [&](std::string_view mark) { return text.find(mark) != std::string::npos; });
}

tVolumeClass classifyDeviceChain(const std::vector<tDeviceRecord>& chain) {
    // Without this case an empty chain would match no test and come out as unclassified.
    if (chain.empty())
        return {kVolumeKindNoDevice, kVolumeBusUnknown, false};
    tVolumeClass result;
    const SInt32 bus = busOf(chain);
    result.kind = kindOf(chain, bus);
    // An unclassified kind keeps the default bus, kVolumeBusUnclassified, rather than
    // kVolumeBusUnknown.
    if (result.kind != kVolumeKindUnclassified)
        result.bus = bus;
    const bool removableMedium = hasAttribute(chain, "block", "removable", "1");
    // The bus counts as well as the attribute: a USB hard disk whose "removable" is 0 is still
    // removable. The ATA disk kind overrides everything, so such a disk stays fixed even with the
    // attribute at 1.
    result.removable =
        result.kind != kVolumeKindATADisk &&
        (removableMedium || result.bus == kVolumeBusUSB || result.bus == kVolumeBusFireWire ||
         result.kind == kVolumeKindCD || result.kind == kVolumeKindCardReader || result.kind == kVolumeKindZIP);
    return result;
}

tVolumeClass classifyVolume(const tMountedVolume& volume) {
    return classifyDeviceChain(deviceProperties().deviceChain(volume.device));
}
