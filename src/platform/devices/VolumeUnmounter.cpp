/*
 * Unmounts by running udisksctl when the device lies under /dev/ and the program is found, and
 * otherwise by calling umount2. An empty optional from the disk service path means the request was
 * not taken and leads to the system call; any result code, success or failure, is final. Programs
 * and system calls are reached through `MUnmountSystem`, so the decisions here can run against a
 * replacement.
 */
#include "platform/devices/VolumeUnmounter.h"

#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/ResultCodes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mount.h>

namespace {

class THostUnmountSystem : public MUnmountSystem {
public:
    std::optional<std::filesystem::path> findProgram(std::string_view name) override { return vorn::findProgram(name); }
    vorn::tProgramResult run(const std::vector<std::string>& argv) override { return vorn::runProgram(argv); }
    int unmountMountPoint(const std::filesystem::path& mountPoint) override {
        // Flags of 0 ask for neither a forced nor a lazy unmount, so a volume in use fails with
        // EBUSY. errno is read only after a failure, since success does not reset it.
        return umount2(mountPoint.c_str(), 0) == 0 ? 0 : errno;
    }
};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The daemon's D-Bus error names, as udisksctl prints them.
std::optional<OSErr> diskServiceFailure(std::string_view errorOutput) {
    // These texts mean the service was not reached or does not know the device, so the caller may
    // still try the system call. The failures below are the service's own answers and must not be
    // retried that way.
    if (contains(errorOutput, "Error connecting to the udisks daemon") ||
        contains(errorOutput, "Error looking up object") || contains(errorOutput, "Error finding object") ||
        contains(errorOutput, "org.freedesktop.DBus.Error.ServiceUnknown"))
        return std::nullopt;
    if (contains(errorOutput, "UDisks2.Error.DeviceBusy"))
        return fBsyErr;
    if (contains(errorOutput, "UDisks2.Error.NotAuthorized"))
        return permErr;
    if (contains(errorOutput, "UDisks2.Error.NotMounted"))
        return nsvErr;
    // Unrecognized text, empty text included, counts as a real failure and not as a reason to fall
    // back.
    return ioErr;
}

THostUnmountSystem gHostSystem;
// Keeps a reference to `gHostSystem`, which therefore stands before it: within one file, globals
// are constructed in order and destroyed in reverse.
TSystemVolumeUnmounter gSystemUnmounter(gHostSystem);

} // namespace

MUnmountSystem& hostUnmountSystem() { return gHostSystem; }

// Not a question: the system's unmount serves every program; tests install their own.
constinit vorn::Installed<MVolumeUnmounter*> gVolumeUnmounter{&gSystemUnmounter};

OSErr TSystemVolumeUnmounter::unmount(const tMountedVolume& volume, tUnmountMode mode) {
    const bool blockDevice = volume.device.starts_with("/dev/");
    // Sources such as "tmpfs" or a network share skip the search and go straight to the system
    // call.
    const std::optional<std::filesystem::path> program = blockDevice ? fSystem.findProgram("udisksctl") : std::nullopt;
    if (program) {
        if (const std::optional<OSErr> answer = unmountThroughDiskService(*program, volume)) {
            // Power-off is tried only after the service itself unmounted the volume; its failure
            // is reported, but the answer stays noErr. After the system call fallback no power-off
            // is attempted, whatever the mode.
            if (*answer == noErr && mode == tUnmountMode::unmountAndPowerOff) {
                const vorn::tProgramResult powerOff =
                    fSystem.run({program->string(), "power-off", "--no-user-interaction", "-b", volume.device});
                if (powerOff.exitStatus != 0)
                    reportDiagnosticf(eDiagnosticCategory::devices, "%s was unmounted but could not be powered off: %s",
                                      volume.device.c_str(), powerOff.errorOutput.c_str());
            }
            return *answer;
        }
    }
    return unmountThroughSystemCall(volume);
}

std::optional<OSErr> TSystemVolumeUnmounter::unmountThroughDiskService(const std::filesystem::path& program,
                                                                       const tMountedVolume& volume) {
    const vorn::tProgramResult result =
        fSystem.run({program.string(), "unmount", "--no-user-interaction", "-b", volume.device});
    // A program that was found but could not be started is treated like a missing one.
    if (!result.started)
        return std::nullopt;
    if (result.exitStatus == 0)
        return noErr;
    // Nothing is reported for an empty result, because the system call follows and reports its own
    // failure.
    const std::optional<OSErr> failure = diskServiceFailure(result.errorOutput);
    if (failure)
        reportDiagnosticf(eDiagnosticCategory::devices, "Cannot unmount %s: %s", volume.device.c_str(),
                          result.errorOutput.c_str());
    return failure;
}

// Addresses the mount point, where udisksctl takes the device. umount2 needs administrative
// privilege, so an ordinary user usually gets EPERM here.
OSErr TSystemVolumeUnmounter::unmountThroughSystemCall(const tMountedVolume& volume) {
    const int error = fSystem.unmountMountPoint(volume.mountPoint);
    if (error == 0)
        return noErr;
    reportDiagnosticf(eDiagnosticCategory::devices, "Cannot unmount %s: %s", volume.mountPoint.c_str(),
                      std::strerror(error));
    // The mount point is no longer a mount point: the volume is gone already.
    return error == EINVAL ? OSErr(nsvErr) : osErrFromErrno(error);
}
