// The station started without windows on the demo when a folder it needs fails it, as a card,
// share or disk not yet mounted, or a folder another user made, leaves it: each failure is said
// (on the screen or in the log) naming the folder and the system's reason, none is taken for
// another copy running, and a hot folder missing at the start is waited for. The folders refuse
// through the file layer's fault injector, the one way to have a folder refuse a process running
// as root.

#include "StationFixture.h"

#include "app/CurrentInputHandler.h"
#include "app/VornXApplication.h"
#include "demo/DemoDataFolder.h"
#include "platform/files/FileTrouble.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/StartSittingSettings.h"
#include "support/DemoFolderForTest.h"
#include "support/FakeVolumeSource.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* kStartupMainImagesFolder = "MAIN IMAGES FOLDER \xC6\x92";

class StartupFolderFailures : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        const tDemoPrepareResult demo = vorn::test::prepareDemoFolderForTest(fData);
        ASSERT_EQ(demo.error, noErr) << demo.failure;
        fDemo = demo.places;
    }
    void TearDown() override {
        vorn::setFileFaultInjector({});
        THeadlessAlerts::shared().clearAnswers();
        StationFixture::TearDown();
    }

    tStartupOptions demoOptions() const {
        tStartupOptions startup = options();
        startup.importSettings = fDemo.settingsFile;
        return startup;
    }

    // Runs the station's posted commands and idle passes until `done`, for at most 30 s.
    static bool runUntil(TVornXApplication& station, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            station.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    tDemoDataFolder fDemo;
};

bool startedSittingHolds(size_t captures) {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    return sitting && sitting->IsStartSitting() && size_t(sitting->GetNumberOfFiles()) == captures;
}

TEST_F(StartupFolderFailures, EachIsSaidWithItsFolderAndReasonAndAMissingHotFolderIsWaitedFor) {
    const fs::path mainImages = fData / kStartupMainImagesFolder;
    struct tCase {
        const char* name;
        fs::path folder;              // the folder the station must name
        const char* reason;           // in the system's words
        std::function<int(vorn::tFileStep, const fs::path&)> refusal; // empty: the folder is missing
        tStartupResult result;
    };
    const tCase cases[] = {
        {"hot folder missing", fDemo.hotFolder, "no such file or directory", {}, tStartupResult::started},
        {"hot folder unreadable", fDemo.hotFolder, "permission denied",
         [&](vorn::tFileStep step, const fs::path& path) {
             return step == vorn::tFileStep::list && path == fDemo.hotFolder ? EACCES : 0;
         },
         tStartupResult::started},
        {"images folder read-only", mainImages, "permission denied",
         [&](vorn::tFileStep step, const fs::path& path) {
             return step == vorn::tFileStep::create && path.parent_path() == mainImages ? EACCES : 0;
         },
         tStartupResult::started},
        {"data folder read-only", fData, "permission denied",
         [&](vorn::tFileStep step, const fs::path& path) {
             return step == vorn::tFileStep::create && path.parent_path() == fData ? EACCES : 0;
         },
         tStartupResult::dataFolderUnusable},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The demo's first start made the folders the later ones refuse.
        {
            TVornXApplication first(demoOptions());
            first.HandleEvent([&] { first.DoInitialState(); });
            ASSERT_EQ(first.StartupResult(), tStartupResult::started);
            first.RunUntilIdle();
        }
        // Today's sitting folder is made afresh by this start, not taken from the first.
        for (const fs::directory_entry& sitting : fs::directory_iterator(mainImages))
            fs::remove_all(sitting.path());
        // What this start says, alone.
        THeadlessAlerts::shared().reset();
        fs::remove(vorn::logFilePath(vorn::LogKind::main));
        // No listing kept from the first start stands in for the folder's refusal.
        vorn::forgetFolderListings();
        if (c.refusal)
            vorn::setFileFaultInjector(c.refusal);
        else
            fs::remove_all(fDemo.hotFolder);

        TVornXApplication station(options());
        station.HandleEvent([&] { station.DoInitialState(); });
        EXPECT_EQ(station.StartupResult(), c.result);
        // The sitting's start comes a moment after the station's.
        runUntil(station, [&] { return toldTheOperator().find(c.folder.string()) != std::string::npos; });
        const std::string told = toldTheOperator();
        EXPECT_NE(told.find(c.folder.string()), std::string::npos) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        EXPECT_EQ(told.find("Another version"), std::string::npos) << told;

        if (!c.refusal) {
            EXPECT_NE(told.find("No sitting was started"), std::string::npos) << told;
            EXPECT_FALSE(startedSittingHolds(0)) << "no sitting without its hot folder";
            // The folder comes (its disk mounted): the captures put into it reach the sitting.
            fs::create_directories(fDemo.hotFolder);
            std::vector<fs::path> fed;
            ASSERT_EQ(feedHotFolder(fDemo.samples, fDemo.hotFolder, &fed), noErr);
            ASSERT_FALSE(fed.empty());
            EXPECT_TRUE(runUntil(station, [&] { return startedSittingHolds(fed.size()); }))
                << "the station took " << (getCurrentInputHandler() ? getCurrentInputHandler()->GetNumberOfFiles() : -1)
                << " of " << fed.size() << " captures";
        }
        vorn::setFileFaultInjector({});
    }
}

// The disk the settings keep the hot folder on is not mounted when the station starts without
// windows (a card or disk put in later): said with the disk's name, and the sitting starts on it
// once the disk has come.
TEST_F(StartupFolderFailures, AHotFolderOnADiskNotYetMountedIsWaitedForUntilTheDiskComes) {
    {
        TVornXApplication first(demoOptions());
        first.HandleEvent([&] { first.DoInitialState(); });
        ASSERT_EQ(first.StartupResult(), tStartupResult::started);
        first.RunUntilIdle();
    }
    const fs::path disk = fRoot / "card";
    fs::create_directories(disk / "Hot Folder");
    CFakeVolumeSource volumes;
    volumes.fMounts = {fakeFolderMount("Root", "/")};
    vorn::CInstallations installations;
    installations.Install(gVolumeSource, &volumes);
    THeadlessAlerts::shared().reset();
    fs::remove(vorn::logFilePath(vorn::LogKind::main));

    TVornXApplication station(options());
    station.HandleEvent([&] { station.DoInitialState(); });
    ASSERT_EQ(station.StartupResult(), tStartupResult::started);
    // The sitting's start comes a moment after the station's: the settings name the disk by then.
    tStartSittingPrefStruct& start = *getMyStartSittingPrefs();
    start.cardVolumeName = Str31("Cards");
    start.cardFolderPath = Str255("Hot Folder");
    start.findCardAutomatically = 0;
    start.alwaysChooseCardFolder = 0;
    EXPECT_TRUE(runUntil(station, [&] { return toldTheOperator().find("\"Cards\"") != std::string::npos; }));
    const std::string told = toldTheOperator();
    EXPECT_NE(told.find("The hot folder cannot be found"), std::string::npos) << told;
    EXPECT_NE(told.find("its disk \"Cards\" is not there"), std::string::npos) << told;
    EXPECT_NE(told.find("No sitting was started"), std::string::npos) << told;
    EXPECT_FALSE(startedSittingHolds(0)) << "no sitting without its disk";

    // The disk comes: the captures put into its hot folder reach the sitting, and the waiting was
    // said once.
    volumes.fMounts.push_back(fakeFolderMount("Cards", disk));
    std::vector<fs::path> fed;
    ASSERT_EQ(feedHotFolder(fDemo.samples, disk / "Hot Folder", &fed), noErr);
    ASSERT_FALSE(fed.empty());
    EXPECT_TRUE(runUntil(station, [&] { return startedSittingHolds(fed.size()); }))
        << "the station took " << (getCurrentInputHandler() ? getCurrentInputHandler()->GetNumberOfFiles() : -1) << " of "
        << fed.size() << " captures";
    const std::string log = readFileText(vorn::logFilePath(vorn::LogKind::main));
    const std::string line = "==> The hot folder cannot be found";
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}

} // namespace
