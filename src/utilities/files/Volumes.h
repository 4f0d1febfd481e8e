#pragma once
// The mounted volumes as the photo station uses them: the remembered memory-card volume,
// volumes found by name or reference number, their space, their device kind and bus, and
// unmounting the card or all removable volumes while the volumes that hold the work folders,
// and the system's own mounts, stay mounted.
//
// Volume names are length-prefixed Mac OS Roman and compared ignoring case. Every volume of the
// mount table takes part, in mount-table order.

#include "platform/files/VolumeTable.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <functional>

// Device kind of a volume: -1 not classified, 100 CD, 101 USB, SCSI or FireWire mass storage,
// 102 card reader or SD slot, 103 ATA or other fixed internal disk, 104 SCSI device type 0E,
// 105 mounted without a device (network, tmpfs, fuse), 106 ZIP drive.
using volumeType = SInt32;
// Bus of a volume: -1 not classified, 100 FireWire, 101 ATA, 103 USB, 104 unknown.
using portType = SInt32;

// The memory-card volume: its name ("UNTITLED" at start), reference number and folder (0).
extern Str255 gPCCardName;
extern SInt16 gPCCardVRefNum;
extern SInt32 gPCCardDirID;

void initializePCCardVariables();

// The reference number of the first mounted volume of that name: noErr, or nsvErr with
// *volume left as it was.
OSErr FindVolumeByName(ConstStr255Param name, short* volume);
OSErr FindVolumeByNameNew(ConstStr255Param name, short* volume);
OSErr FindNewMountedVolume(unsigned short* volume, ConstStr255Param name);
// noErr when the volume of that reference number has that name, -1 when it has another name,
// nsvErr when no volume has that reference number.
OSErr CheckIfVolumeNameAndVRefNumMatch(ConstStr255Param name, short volume);
// Mode 1: FindVolumeByName. Mode 2: the name (256-byte buffer) and reference number of the
// volume *volume. Any other mode: CheckIfVolumeNameAndVRefNumMatch.
OSErr FindVolumeFromNameOrVRefNum(StringPtr name, short* volume, short mode);
OSErr GetVolumeNameFromVRefNum(StringPtr name, short volume);
// Name, reference number, and the free (available to this user) and total bytes of a volume;
// null arguments are skipped.
OSErr XGetVInfo(short volume, StringPtr name, short* vRefNum, UInt64* freeBytes, UInt64* totalBytes);
// The number of mounted volumes; *lastVolume gets the last one's reference number (unchanged
// when none is mounted).
short CountMountedVolumes(unsigned short* lastVolume);

// The device kind and bus of a mounted volume from the device database; true when a kind was
// found. Both are -1 for a volume that is not mounted.
bool GetOSVolumeType_IOKit(short volume, volumeType* kind, portType* bus);

// Memory-card candidates: volumes of the kind asked for, never a system mount nor a volume
// that holds a work folder. A request for 101 or 102 takes a removable volume of either kind
// (card readers are told apart from other USB storage here, and the card input asks for 101).
//
// The reference number of the first candidate, its name copied into *name (256 bytes); -99
// when there is none.
short returnFlashCardVolume(volumeType kind, StringPtr name);
// Up to six candidates at positions 1 to 6 of the caller's arrays (names: 256-byte slots);
// position 0 is not written. Returns their number.
short countNumberOfVolumes(volumeType kind, unsigned char* names, unsigned short* references);

// Unmounts the volume of that reference number, or when it is 0 the first volume of that name;
// a USB or FireWire mass-storage drive is powered off afterwards where the disk service can.
// noErr, nsvErr when there is no such volume, fBsyErr for a system mount or a work-folder
// volume (refused), paramErr while no protected-volumes source is installed, else the
// platform's unmount code.
OSErr UnmountAndEject(ConstStr255Param name, short volume);
// Unmounts the card volume (gPCCardVRefNum, or by gPCCardName when that is 0). A system mount
// or a work-folder volume is refused with "Should never eject!" and noErr.
OSErr unMountVolume();
OSErr unMountVolumeNew();
// Unmounts every removable volume except the system mounts, the volumes whose name begins with
// "Mac" and the work-folder volumes. noErr, or the code of the last unmount that failed.
OSErr unmountAllVolumes();

// The volume of one configured folder: by name (ignoring case) and by reference number; an
// empty name or kUnsetVolumeRefNum protects nothing.
struct tProtectedVolume {
    Str255 name;
    SInt16 vRefNum = kUnsetVolumeRefNum;
};

// The volumes that hold the work folders; none of them is ever unmounted or taken for a card.
struct tProtectedVolumes {
    tProtectedVolume spoolFolder;
    tProtectedVolume printToFileFolder;
    tProtectedVolume backupFolders[5];
    tProtectedVolume mainImagesFolder;
    tProtectedVolume specialImagesFolder;
    tProtectedVolume templatesFolder;
    tProtectedVolume applicationFolder;
};

// Asked afresh at every unmount and card search, so that changed settings count at once.
// Until one is installed nothing is unmounted (the work folders are not known).
using ProtectedVolumesSource = std::function<tProtectedVolumes()>;
extern vorn::Installed<ProtectedVolumesSource> gProtectedVolumesSource;
