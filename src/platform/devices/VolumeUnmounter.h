#pragma once
// Unmounting a mounted volume: through the desktop's disk service (udisks) where it runs, so
// that an ordinary user may unmount removable media, else through the unmount system call.

#include "platform/devices/ProgramRunner.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

enum class tUnmountMode {
    unmountOnly,
    // Also powers the drive off afterwards, where the disk service can; a failed power-off
    // leaves the unmount a success.
    unmountAndPowerOff,
};

class MVolumeUnmounter {
public:
    virtual ~MVolumeUnmounter() = default;
    // noErr, or the platform code of the failure (fBsyErr in use, permErr not allowed, nsvErr
    // not mounted, ioErr otherwise).
    [[nodiscard]] virtual OSErr unmount(const tMountedVolume& volume, tUnmountMode mode) = 0;
};

// The installed unmounter, else the system one.
extern vorn::Installed<MVolumeUnmounter*> gVolumeUnmounter;
inline MVolumeUnmounter& volumeUnmounter() { return *gVolumeUnmounter.get(); }

// What the system unmounter asks of the machine; tests replace it.
class MUnmountSystem {
public:
    virtual ~MUnmountSystem() = default;
    virtual std::optional<std::filesystem::path> findProgram(std::string_view name) = 0;
    virtual vorn::tProgramResult run(const std::vector<std::string>& argv) = 0;
    // umount2() of a mount point: 0, or the errno value.
    virtual int unmountMountPoint(const std::filesystem::path& mountPoint) = 0;
};

MUnmountSystem& hostUnmountSystem();

class TSystemVolumeUnmounter : public MVolumeUnmounter {
public:
    explicit TSystemVolumeUnmounter(MUnmountSystem& system) : fSystem(system) {}
    [[nodiscard]] OSErr unmount(const tMountedVolume& volume, tUnmountMode mode) override;

private:
    // The disk service's answer, or nothing when it could not take the request.
    std::optional<OSErr> unmountThroughDiskService(const std::filesystem::path& program, const tMountedVolume& volume);
    [[nodiscard]] OSErr unmountThroughSystemCall(const tMountedVolume& volume);

    MUnmountSystem& fSystem;
};
