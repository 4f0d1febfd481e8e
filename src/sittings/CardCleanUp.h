#pragma once
// Deleting a memory card's images after a sitting. An image goes only when a copy of it, byte
// for byte the same, is in the sitting folder (or a folder inside it): an image that was listed
// from the card without being copied, or whose copy failed, stays. Nothing is ever deleted on a
// system volume or on the volume of the main images, templates or program folder, and links
// are neither followed nor deleted.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>

struct tCardCleanUpResult {
    long deleted = 0;
    long kept = 0;        // no verified copy in the sitting folder
    long failed = 0;      // verified, but could not be deleted
    bool refused = false; // the card folder lies on a protected volume: nothing was looked at
    bool complete() const { return !refused && kept == 0 && failed == 0; }
};

// Whether the volume may have files deleted by the card clean-up.
bool isCardCleanUpVolume(SInt16 vRefNum);

// Whether a mount point is the system's own: isSystemMountPoint, unless a test installs another
// (its temporary folders lie below a system tree).
using SystemVolumeTest = bool (*)(const std::filesystem::path& mountPoint);
extern vorn::Installed<SystemVolumeTest> gSystemVolumeTest;

// Deletes the card folder's images (folder form) that have a verified copy in the sitting
// folder (folder form); with `subFolders` also those of its subfolders, at any depth.
tCardCleanUpResult deleteCopiedCardImages(const FSSpec& cardFolder, const FSSpec& sittingFolder, bool subFolders);

// Tells the operator how many card images were kept and why; nothing when none was.
void reportCardCleanUp(const tCardCleanUpResult& result);
