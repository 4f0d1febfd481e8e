// The search for a flash drive to write prints to: a mounted stick is offered first (alert 1082);
// the operator writes to it, ejects it to insert another (the search window then waits), or
// cancels. With none mounted the search window waits at once.

#include "capture/CardSearch.h"

#include "platform/devices/FakeDevices.h"
#include "platform/toolbox/Installed.h"
#include "support/FakeVolumeSource.h"
#include "support/RecordingAlerts.h"
#include "utilities/files/Volumes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the windows posed; each looks once for the drive, as the window's first look does.
class TRecordingSearchWindows final : public MCardSearchWindows {
public:
    // A failed look answers as a cancel, so a search without a stick ends instead of waiting for
    // ever.
    OSType PoseSearchWindow(short windowID, const std::function<bool()>& lookForCard) override {
        fPosed.push_back(windowID);
        return lookForCard() ? kCardFoundCommand : fourCC("canc");
    }
    OSType ChooseCard(const std::vector<Str255>&) override { return fourCC("canc"); }
    std::vector<short> fPosed;
};

// Each case gives the operator's answer to the alert and what must follow from it: the result, the
// alerts shown, the volumes unmounted and the windows posed. With no stick mounted the answer is
// never used, because no alert appears.
TEST(FlashCardSearch, TheMountedStickIsOfferedAndEjectedWhenAnotherIsWanted) {
    struct tCase {
        const char* name;
        bool stickMounted;
        short alertAnswer;
        short result;
        std::vector<short> alerts;
        std::vector<std::string> unmounted;
        std::vector<short> posed;
    };
    const std::vector<tCase> cases = {
        {"written to the stick that is in", true, 1, kCardSearchFound, {kUseMountedFlashCardAlert}, {}, {}},
        {"another wanted", true, 2, kCardSearchFound, {kUseMountedFlashCardAlert}, {"/media/op/STICK"},
         {kFindFlashCardWindow}},
        {"cancelled at the question", true, 3, kCardSearchCancelled, {kUseMountedFlashCardAlert}, {}, {}},
        {"none mounted", false, 1, kCardSearchCancelled, {}, {}, {kFindFlashCardWindow}},
    };
    // Every pass builds its own volumes, devices and recorders, so nothing recorded in one case
    // counts in the next.
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::CInstallations installations;
        CFakeVolumeSource volumes;
        // The system disk is mounted in all cases, so "none mounted" also shows that it is not
        // offered as a stick.
        tMountedVolume system;
        system.name = "System";
        system.mountPoint = "/";
        system.device = "/dev/nvme0n1p2";
        system.fsType = "ext4";
        system.deviceId = 1;
        volumes.fMounts.push_back(system);
        if (c.stickMounted) {
            // Starts as a copy of the system disk, then replaces each field set above. The device
            // path must equal the one added to the fake devices below, since that entry describes
            // it as a USB stick.
            tMountedVolume stick = system;
            stick.name = "STICK";
            stick.mountPoint = "/media/op/STICK";
            stick.device = "/dev/sdg1";
            stick.fsType = "vfat";
            stick.deviceId = 2;
            volumes.fMounts.push_back(stick);
        }
        installations.Install(gVolumeSource, &volumes);
        installations.Install(gProtectedVolumesSource, ProtectedVolumesSource([] { return tProtectedVolumes{}; }));
        TFakeDeviceProperties devices;
        devices.add("/dev/sdg1", fake_chains::usbStick());
        TRecordingUnmounter unmounter;
        TRecordingSearchWindows windows;
        installations.Install(gCardSearchWindows, static_cast<MCardSearchWindows*>(&windows));
        CRecordingAlerts alerts;
        alerts.fAnswer = c.alertAnswer;

        Str255 name;
        // Starts at the value for no volume, so the check after a successful search proves that
        // the call filled it in.
        short vRefNum = kNoCardVolumeRefNum;
        EXPECT_EQ(myCheckForFlashCard(102, name, &vRefNum), c.result);
        EXPECT_EQ(alerts.fAlertIDs, c.alerts);
        if (!c.alerts.empty())
            EXPECT_EQ(alerts.fMessages.front(), "STICK") << "the question names the stick";
        // The test leaves the ejected stick in the volume list, so the window's one look finds
        // STICK again and the search still succeeds.
        EXPECT_EQ(unmounter.unmountedMountPoints(), c.unmounted);
        EXPECT_EQ(windows.fPosed, c.posed);
        if (c.result == kCardSearchFound) {
            EXPECT_EQ(name.toUtf8(), "STICK");
            EXPECT_NE(vRefNum, kNoCardVolumeRefNum);
        }
    }
}

} // namespace
