/*
 * Finds mounted volumes by name or reference number, reports their space and device kind, picks
 * memory-card candidates and unmounts volumes. Lookups yield an entry of the mount table or
 * nothing, which the public functions mostly turn into nsvErr. The unmounting functions share one
 * guard: they ask the installed source for the work-folder volumes, stop when there is none, and
 * hold back system mounts and work-folder volumes before the platform unmounter is called. The
 * card variables are shared with callers, and the card unmount works on what they hold at that
 * moment.
 */
#include "utilities/files/Volumes.h"

#include "platform/devices/SystemMounts.h"
#include "platform/devices/VolumeClassifier.h"
#include "platform/devices/VolumeUnmounter.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/PascalStrings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/statvfs.h>
#include <utility>
#include <vector>

Str255 gPCCardName("UNTITLED");
// 0 means that no number is known; the card is then looked up by gPCCardName.
SInt16 gPCCardVRefNum = 0;
SInt32 gPCCardDirID = 0;

namespace {

constexpr short kNoFlashCardVolume = -99;
// Positions start at 1, so the callers' arrays need seven slots, 7 * 256 = 1792 bytes for the
// names.
constexpr short kMaxListedVolumes = 6;
constexpr size_t kNameSlotSize = 256;

// Name comparisons here use this converted form, not the UTF-8 name of the mount table.
Str255 nameOf(const tMountedVolume& volume) { return Str255::fromUtf8(volume.name); }

void copyName(StringPtr destination, const tMountedVolume& volume) {
    if (destination)
        pstrcpy(destination, nameOf(volume));
}

// The first match in table order wins, so of two volumes with equal names the later one is reached
// only by its reference number.
std::optional<tMountedVolume> volumeNamed(ConstStr255Param name) {
    if (!name)
        return std::nullopt;
    for (const tMountedVolume& volume : mountedVolumes())
        if (pstrcomp2(nameOf(volume), name))
            return volume;
    return std::nullopt;
}

// The volume given by reference number, or by name when the reference number is 0.
std::optional<tMountedVolume> volumeFromNameOrRefNum(ConstStr255Param name, short vRefNum) {
    // The name is not tried when a non-zero number finds nothing, so an outdated number gives no
    // volume even while the named one is mounted.
    return vRefNum != 0 ? volumeByRefNum(vRefNum) : volumeNamed(name);
}

bool beginsWithMac(const Str255& name) {
    static const Str255 kMac("MAC");
    if (name.length() < kMac.length())
        return false;
    // Only the first three characters are compared: "Macintosh HD" and "machine" both count.
    return pstrcomp2(Str255(name.text().substr(0, kMac.length())), kMac);
}

bool protects(const tProtectedVolume& entry, const tMountedVolume& volume, const Str255& name) {
    // 0 and the unset number are shut out, so an entry that was never filled in cannot match by
    // number. Number and name each suffice alone: a renamed volume is still caught by number, a
    // remounted one by name.
    const bool byRefNum = entry.vRefNum != kUnsetVolumeRefNum && entry.vRefNum != 0 && entry.vRefNum == volume.vRefNum;
    const bool byName = !entry.name.empty() && pstrcomp2(entry.name, name);
    return byRefNum || byName;
}

bool holdsWorkFolder(const tProtectedVolumes& work, const tMountedVolume& volume) {
    const Str255 name = nameOf(volume);
    // A folder added to tProtectedVolumes protects nothing until it is also listed here.
    const tProtectedVolume* single[] = {&work.spoolFolder,         &work.printToFileFolder, &work.mainImagesFolder,
                                        &work.specialImagesFolder, &work.templatesFolder,   &work.applicationFolder};
    return std::any_of(std::begin(single), std::end(single),
                       [&](const tProtectedVolume* entry) { return protects(*entry, volume, name); }) ||
           std::any_of(std::begin(work.backupFolders), std::end(work.backupFolders),
                       [&](const tProtectedVolume& entry) { return protects(entry, volume, name); });
}

// An empty result means that no source is installed. Callers must keep that apart from a source
// whose entries are all unset, which permits unmounting.
std::optional<tProtectedVolumes> protectedVolumes() {
    const ProtectedVolumesSource source = gProtectedVolumesSource.get();
    if (!source)
        return std::nullopt;
    return source();
}

void reportNoProtectedVolumes(const char* operation) {
    reportDiagnosticf(eDiagnosticCategory::devices,
                      "%s: the work-folder volumes are not known yet, so nothing is unmounted", operation);
}

bool kindMatches(volumeType requested, const tVolumeClass& found) {
    const auto cardCapable = [](volumeType kind) {
        return kind == kVolumeKindMassStorage || kind == kVolumeKindCardReader;
    };
    // Mass storage and card readers form one group, so a request for 101 accepts a found 102 and
    // the reverse, provided the volume is removable. Other kinds must match exactly, whether
    // removable or not.
    if (cardCapable(requested))
        return cardCapable(found.kind) && found.removable;
    return found.kind == requested;
}

// The card candidates of a kind, in mount-table order.
std::vector<tMountedVolume> cardCandidates(volumeType kind, size_t limit) {
    // Without a source the search still runs, and then only the system mounts are left out; the
    // unmounting functions stop in that case.
    const std::optional<tProtectedVolumes> work = protectedVolumes();
    std::vector<tMountedVolume> found;
    for (const tMountedVolume& volume : mountedVolumes()) {
        // Tested before the volume is classified, so with a limit of 1 no further device is looked
        // up after the first hit.
        if (found.size() == limit)
            break;
        if (isSystemMountPoint(volume.mountPoint) || (work && holdsWorkFolder(*work, volume)))
            continue;
        if (kindMatches(kind, classifyVolume(volume)))
            found.push_back(volume);
    }
    return found;
}

tUnmountMode ejectModeFor(const tMountedVolume& volume) {
    const tVolumeClass found = classifyVolume(volume);
    // Powering off needs both a mass-storage kind and one of these two buses; a SCSI drive of kind
    // 101 is only unmounted.
    const bool detachableDrive = found.bus == kVolumeBusUSB || found.bus == kVolumeBusFireWire;
    // A card reader stays powered, so that it sees the next card.
    return found.kind == kVolumeKindMassStorage && detachableDrive ? tUnmountMode::unmountAndPowerOff
                                                                   : tUnmountMode::unmountOnly;
}

OSErr unmountCardVolume() {
    const std::optional<tMountedVolume> card = volumeFromNameOrRefNum(gPCCardName, gPCCardVRefNum);
    // The lookup comes before the source is asked, so a missing card gives nsvErr even while no
    // source is installed.
    if (!card)
        return nsvErr;
    const std::optional<tProtectedVolumes> work = protectedVolumes();
    if (!work) {
        reportNoProtectedVolumes("unMountVolume");
        return paramErr;
    }
    if (isSystemMountPoint(card->mountPoint) || holdsWorkFolder(*work, *card)) {
        DisplayNormalMessage("Should never eject!");
        // The operator has seen the refusal, but a caller cannot tell it from a finished unmount
        // by the code.
        return noErr;
    }
    return volumeUnmounter().unmount(*card, tUnmountMode::unmountOnly);
}

} // namespace

void initializePCCardVariables() {
    gPCCardName.assign("UNTITLED");
    gPCCardVRefNum = 0;
    gPCCardDirID = 0;
}

OSErr FindVolumeByName(ConstStr255Param name, short* volume) {
    const std::optional<tMountedVolume> found = volumeNamed(name);
    if (!found)
        return nsvErr;
    // With a null pointer the call merely tests whether such a volume is mounted.
    if (volume)
        *volume = found->vRefNum;
    return noErr;
}

OSErr FindVolumeByNameNew(ConstStr255Param name, short* volume) { return FindVolumeByName(name, volume); }

OSErr FindNewMountedVolume(unsigned short* volume, ConstStr255Param name) {
    short found = 0;
    const OSErr error = FindVolumeByName(name, &found);
    // The signed number keeps its bits: -3 arrives as 65533 and must be cast back to short before
    // it is used in a lookup.
    if (error == noErr && volume)
        *volume = static_cast<unsigned short>(found);
    return error;
}

OSErr CheckIfVolumeNameAndVRefNumMatch(ConstStr255Param name, short volume) {
    const std::optional<tMountedVolume> found = volumeByRefNum(volume);
    if (!found)
        return nsvErr;
    // A null name counts as another name and gives -1.
    return name && pstrcomp2(nameOf(*found), name) ? OSErr(noErr) : OSErr(-1);
}

OSErr FindVolumeFromNameOrVRefNum(StringPtr name, short* volume, short mode) {
    if (!volume)
        return paramErr;
    // *volume is only written in mode 1, read and written in mode 2, and only read in the other
    // modes.
    if (mode == 1)
        return FindVolumeByName(name, volume);
    if (mode == 2) {
        const std::optional<tMountedVolume> found = volumeByRefNum(*volume);
        if (!found)
            return nsvErr;
        copyName(name, *found);
        *volume = found->vRefNum;
        return noErr;
    }
    return CheckIfVolumeNameAndVRefNumMatch(name, *volume);
}

// &volume points to this function's own copy, so the number written back is dropped.
OSErr GetVolumeNameFromVRefNum(StringPtr name, short volume) { return FindVolumeFromNameOrVRefNum(name, &volume, 2); }

OSErr XGetVInfo(short volume, StringPtr name, short* vRefNum, UInt64* freeBytes, UInt64* totalBytes) {
    const std::optional<tMountedVolume> found = volumeByRefNum(volume);
    if (!found)
        return nsvErr;
    struct statvfs space {};
    // The space is read before any output is written, so a failure leaves the caller's variables
    // as they were.
    if (statvfs(found->mountPoint.c_str(), &space) != 0)
        return osErrFromErrno(errno);
    copyName(name, *found);
    if (vRefNum)
        *vRefNum = found->vRefNum;
    // Widened to 64 bits before multiplying: 2,000,000 blocks of 4096 bytes are 8,192,000,000
    // bytes, more than 32 bits hold.
    if (freeBytes)
        *freeBytes = UInt64(space.f_bavail) * space.f_frsize;
    if (totalBytes)
        *totalBytes = UInt64(space.f_blocks) * space.f_frsize;
    return noErr;
}

short CountMountedVolumes(unsigned short* lastVolume) {
    const std::vector<tMountedVolume> volumes = mountedVolumes();
    if (!volumes.empty() && lastVolume)
        *lastVolume = static_cast<unsigned short>(volumes.back().vRefNum);
    // Capped at the largest short, so that the count cannot turn negative.
    return static_cast<short>(std::min<size_t>(volumes.size(), 0x7FFF));
}

bool GetOSVolumeType_IOKit(short volume, volumeType* kind, portType* bus) {
    // A volume that is not mounted keeps these default values, so the outputs are filled in either
    // way.
    tVolumeClass found;
    if (const std::optional<tMountedVolume> mounted = volumeByRefNum(volume))
        found = classifyVolume(*mounted);
    if (kind)
        *kind = found.kind;
    if (bus)
        *bus = found.bus;
    return found.kind != kVolumeKindUnclassified;
}

short returnFlashCardVolume(volumeType kind, StringPtr name) {
    const std::vector<tMountedVolume> found = cardCandidates(kind, 1);
    if (found.empty())
        return kNoFlashCardVolume;
    copyName(name, found.front());
    return found.front().vRefNum;
}

short countNumberOfVolumes(volumeType kind, unsigned char* names, unsigned short* references) {
    const std::vector<tMountedVolume> found = cardCandidates(kind, kMaxListedVolumes);
    for (size_t i = 0; i < found.size(); ++i) {
        // The first candidate goes to byte 256 of the names and to element 1 of the references.
        const size_t position = i + 1;
        copyName(names ? names + position * kNameSlotSize : nullptr, found[i]);
        if (references)
            references[position] = static_cast<unsigned short>(found[i].vRefNum);
    }
    return static_cast<short>(found.size());
}

OSErr UnmountAndEject(ConstStr255Param name, short volume) {
    const std::optional<tMountedVolume> found = volumeFromNameOrRefNum(name, volume);
    if (!found)
        return nsvErr;
    const std::optional<tProtectedVolumes> work = protectedVolumes();
    if (!work) {
        reportNoProtectedVolumes("UnmountAndEject");
        return paramErr;
    }
    // This test must stay ahead of the unmount call, since the unmounter is given no list of
    // protected volumes.
    if (isSystemMountPoint(found->mountPoint) || holdsWorkFolder(*work, *found)) {
        reportDiagnosticf(eDiagnosticCategory::devices,
                          "UnmountAndEject: %s holds the system or a work folder and stays mounted",
                          found->mountPoint.c_str());
        return fBsyErr;
    }
    return volumeUnmounter().unmount(*found, ejectModeFor(*found));
}

OSErr unMountVolume() { return unmountCardVolume(); }

OSErr unMountVolumeNew() { return unmountCardVolume(); }

OSErr unmountAllVolumes() {
    const std::optional<tProtectedVolumes> work = protectedVolumes();
    if (!work) {
        reportNoProtectedVolumes("unmountAllVolumes");
        return paramErr;
    }
    // A failure does not end the loop, and a later success does not clear it: when the second of
    // four volumes fails, its code is still returned after the other two succeed.
    OSErr lastFailure = noErr;
    for (const tMountedVolume& volume : mountedVolumes()) {
        // Names beginning "Mac" are the system volumes' names and are never touched.
        if (beginsWithMac(nameOf(volume)) || isSystemMountPoint(volume.mountPoint) || holdsWorkFolder(*work, volume))
            continue;
        if (!classifyVolume(volume).removable)
            continue;
        // Unmount only: a card reader must stay powered to see the card that comes next.
        const OSErr error = volumeUnmounter().unmount(volume, tUnmountMode::unmountOnly);
        if (error != noErr)
            lastFailure = error;
    }
    return lastFailure;
}

// constinit guarantees initialisation before any dynamic start-up code runs, so a source installed
// that early is not overwritten later.
constinit vorn::Installed<ProtectedVolumesSource> gProtectedVolumesSource;
