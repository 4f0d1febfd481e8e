/*
 * Drives TSystemVolumeUnmounter against a scripted system and checks the result code, the
 * udisksctl commands run and the unmount system calls made. A block device goes to udisksctl first
 * if that is installed; the system call follows when udisks cannot be started or reached or does
 * not know the device, but not when it refuses, for example as busy. Power-off comes after a
 * successful udisks unmount and cannot change the result. The last test checks that a
 * TRecordingUnmounter takes over volumeUnmounter() and gives it back.
 */
#include "platform/devices/VolumeUnmounter.h"

#include "platform/devices/FakeDevices.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

namespace {

using table_rows::PrintTo;
using Argv = std::vector<std::string>;

// Stands above the argument lists built from it, because these objects at namespace scope are
// initialised from top to bottom.
const std::string kUdisks = "/usr/bin/udisksctl";

// The machine as the unmounter sees it: whether udisks is installed, what each run of it
// answers (in order), and what the unmount system call answers.
class TFakeUnmountSystem : public MUnmountSystem {
public:
    bool udisksInstalled = true;
    std::deque<vorn::tProgramResult> answers;
    // An errno value, with 0 for success.
    int systemCallError = 0;

    std::vector<Argv> runs;
    std::vector<std::string> systemCalls;

    std::optional<std::filesystem::path> findProgram(std::string_view name) override {
        if (udisksInstalled && name == "udisksctl")
            return std::filesystem::path(kUdisks);
        return std::nullopt;
    }
    vorn::tProgramResult run(const Argv& argv) override {
        runs.push_back(argv);
        // No scripted answer means started, status 0 and no error text. A case therefore lists
        // just the answers up to the last one that matters: a failed power-off needs the
        // successful unmount scripted before it.
        if (answers.empty())
            return {true, 0, ""};
        vorn::tProgramResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int unmountMountPoint(const std::filesystem::path& mountPoint) override {
        systemCalls.push_back(mountPoint.string());
        return systemCallError;
    }
};

// The device has to agree with the one in kUnmountArgv and kPowerOffArgv, and the mount point with
// the system calls expected in the table.
tMountedVolume cardVolume() {
    tMountedVolume volume;
    volume.name = "EOS_DIGITAL";
    volume.device = "/dev/sdc1";
    volume.mountPoint = "/media/alice/EOS_DIGITAL";
    volume.fsType = "exfat";
    return volume;
}

// The device is a host and path, not a node under /dev, so there is nothing to hand to udisksctl.
tMountedVolume networkVolume() {
    tMountedVolume volume;
    volume.name = "photos";
    volume.device = "fileserver:/export/photos";
    volume.mountPoint = "/mnt/photos";
    volume.fsType = "nfs4";
    return volume;
}

// One element per argument, with no shell quoting. The comparison is exact, so a change in option
// order or spelling fails the table.
const Argv kUnmountArgv = {kUdisks, "unmount", "--no-user-interaction", "-b", "/dev/sdc1"};
const Argv kPowerOffArgv = {kUdisks, "power-off", "--no-user-interaction", "-b", "/dev/sdc1"};

// The program started and ended with status 1; what went wrong is told by the text alone. A
// program that could not be started is {false, -1, ""} instead.
vorn::tProgramResult udisksFailure(const std::string& text) { return {true, 1, text}; }

struct UnmountCase {
    const char* name;
    tMountedVolume volume;
    tUnmountMode mode;
    bool udisksInstalled;
    std::vector<vorn::tProgramResult> answers;
    int systemCallError;
    OSErr expected;
    std::vector<Argv> expectedRuns;
    std::vector<std::string> expectedSystemCalls;
};

class SystemUnmounter : public testing::TestWithParam<UnmountCase> {};

TEST_P(SystemUnmounter, TakesTheRightRoadAndReportsTheResult) {
    const UnmountCase& c = GetParam();
    TFakeUnmountSystem system;
    system.udisksInstalled = c.udisksInstalled;
    system.answers.assign(c.answers.begin(), c.answers.end());
    system.systemCallError = c.systemCallError;
    TSystemVolumeUnmounter unmounter(system);

    EXPECT_EQ(unmounter.unmount(c.volume, c.mode), c.expected);
    // Comparing the full lists also catches calls that should not have happened, such as a
    // power-off after a busy unmount.
    EXPECT_EQ(system.runs, c.expectedRuns);
    EXPECT_EQ(system.systemCalls, c.expectedSystemCalls);
}

// This and the next two are refusals by udisks itself: busy becomes fBsyErr, not authorized
// permErr and not mounted nsvErr, with no system call behind them. The table's "something else"
// text, which fits none of them, becomes ioErr.
const std::string kBusy = "Error unmounting /dev/sdc1: GDBus.Error:org.freedesktop.UDisks2.Error.DeviceBusy: "
                          "Error unmounting /dev/sdc1: target is busy\n";
const std::string kNotAuthorized =
    "Error unmounting /dev/sdc1: GDBus.Error:org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain: "
    "Not authorized to perform operation\n";
const std::string kNotMounted =
    "Error unmounting /dev/sdc1: GDBus.Error:org.freedesktop.UDisks2.Error.NotMounted: Device is not mounted\n";
// With this text and the next, udisks never got to judge the volume, so its failure is not the
// final word and the system call is tried.
const std::string kNoDaemon = "Error connecting to the udisks daemon: Could not connect: No such file or directory\n";
const std::string kUnknownDevice = "Error looking up object for device /dev/sdc1\n";

// After the mode come: udisks installed, scripted answers, system call error, result, expected
// runs, expected system calls. deviceUnknownToUdisksFallsBack takes both roads: udisksctl fails
// with kUnknownDevice, the mount point goes to the system call, EBUSY comes back and the result is
// fBsyErr. Likewise EPERM gives permErr and EINVAL nsvErr. withoutUdisksTheSystemCall asks for a
// power-off, but with the program missing there is just the unmount, and that counts as success.
INSTANTIATE_TEST_SUITE_P(
    Roads, SystemUnmounter,
    testing::Values(
        UnmountCase{"throughUdisks", cardVolume(), tUnmountMode::unmountOnly, true, {}, 0, noErr, {kUnmountArgv}, {}},
        UnmountCase{"throughUdisksWithPowerOff",
                    cardVolume(),
                    tUnmountMode::unmountAndPowerOff,
                    true,
                    {},
                    0,
                    noErr,
                    {kUnmountArgv, kPowerOffArgv},
                    {}},
        UnmountCase{"aFailedPowerOffLeavesTheUnmountDone",
                    cardVolume(),
                    tUnmountMode::unmountAndPowerOff,
                    true,
                    {{true, 0, ""}, udisksFailure("Error powering off drive")},
                    0,
                    noErr,
                    {kUnmountArgv, kPowerOffArgv},
                    {}},
        UnmountCase{"busyIsReportedAndNotPoweredOff",
                    cardVolume(),
                    tUnmountMode::unmountAndPowerOff,
                    true,
                    {udisksFailure(kBusy)},
                    0,
                    fBsyErr,
                    {kUnmountArgv},
                    {}},
        UnmountCase{"notAuthorized",
                    cardVolume(),
                    tUnmountMode::unmountOnly,
                    true,
                    {udisksFailure(kNotAuthorized)},
                    0,
                    permErr,
                    {kUnmountArgv},
                    {}},
        UnmountCase{"alreadyUnmounted",
                    cardVolume(),
                    tUnmountMode::unmountOnly,
                    true,
                    {udisksFailure(kNotMounted)},
                    0,
                    nsvErr,
                    {kUnmountArgv},
                    {}},
        UnmountCase{"otherUdisksFailure",
                    cardVolume(),
                    tUnmountMode::unmountOnly,
                    true,
                    {udisksFailure("Error unmounting /dev/sdc1: something else\n")},
                    0,
                    ioErr,
                    {kUnmountArgv},
                    {}},
        UnmountCase{"daemonNotRunningFallsBackToTheSystemCall",
                    cardVolume(),
                    tUnmountMode::unmountOnly,
                    true,
                    {udisksFailure(kNoDaemon)},
                    0,
                    noErr,
                    {kUnmountArgv},
                    {"/media/alice/EOS_DIGITAL"}},
        UnmountCase{"deviceUnknownToUdisksFallsBack",
                    cardVolume(),
                    tUnmountMode::unmountOnly,
                    true,
                    {udisksFailure(kUnknownDevice)},
                    EBUSY,
                    fBsyErr,
                    {kUnmountArgv},
                    {"/media/alice/EOS_DIGITAL"}},
        UnmountCase{"udisksThatCannotStartFallsBack",
                    cardVolume(),
                    tUnmountMode::unmountOnly,
                    true,
                    {{false, -1, ""}},
                    0,
                    noErr,
                    {kUnmountArgv},
                    {"/media/alice/EOS_DIGITAL"}},
        UnmountCase{"withoutUdisksTheSystemCall",
                    cardVolume(),
                    tUnmountMode::unmountAndPowerOff,
                    false,
                    {},
                    0,
                    noErr,
                    {},
                    {"/media/alice/EOS_DIGITAL"}},
        UnmountCase{"systemCallNotPermitted",
                    cardVolume(),
                    tUnmountMode::unmountOnly,
                    false,
                    {},
                    EPERM,
                    permErr,
                    {},
                    {"/media/alice/EOS_DIGITAL"}},
        UnmountCase{"systemCallOnAVolumeAlreadyGone",
                    cardVolume(),
                    tUnmountMode::unmountOnly,
                    false,
                    {},
                    EINVAL,
                    nsvErr,
                    {},
                    {"/media/alice/EOS_DIGITAL"}},
        UnmountCase{"aVolumeWithoutBlockDeviceSkipsUdisks",
                    networkVolume(),
                    tUnmountMode::unmountOnly,
                    true,
                    {},
                    0,
                    noErr,
                    {},
                    {"/mnt/photos"}}),
    table_rows::rowName);

TEST(VolumeUnmounterInstallation, ARecordingUnmounterTakesTheCallsWhileInstalled) {
    // volumeUnmounter() is called afresh in each step, since what it returns depends on what is
    // installed; this first address is kept for the comparison at the end.
    MVolumeUnmounter* system = &volumeUnmounter();
    {
        // The inner scope ends the recorder's life, and with it the installation, before the last
        // check.
        TRecordingUnmounter recorder;
        recorder.answer("/media/alice/EOS_DIGITAL", fBsyErr);
        EXPECT_EQ(volumeUnmounter().unmount(cardVolume(), tUnmountMode::unmountOnly), fBsyErr);
        EXPECT_EQ(recorder.calls(),
                  (std::vector<tUnmountCall>{{"/dev/sdc1", "/media/alice/EOS_DIGITAL", tUnmountMode::unmountOnly}}));
    }
    EXPECT_EQ(&volumeUnmounter(), system) << "the system unmounter is back";
}

} // namespace
