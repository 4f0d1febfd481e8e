// The built station with its MAIN IMAGES FOLDER on a disk of its own, as a photographer keeps the
// images on an external disk mounted there: vorn-x headless on a demo folder whose main images
// folder has a tmpfs mounted on it, in a mount namespace only the station sees. The captures put
// into the hot folder must reach the sitting on that disk, at the first start and at the next;
// and so with the whole demo on a disk of its own below a first folder named as the disk.

#include "demo/DemoDataFolder.h"
#include "platform/devices/ProgramRunner.h"
#include "support/PrivateDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <signal.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kMainImagesFolderName = "MAIN IMAGES FOLDER \xC6\x92";

// The visible files of the sitting folders in the folder, by name.
std::set<std::string> imagesInSittings(const fs::path& mainFolder) {
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& sitting : fs::directory_iterator(mainFolder, error)) {
        if (!sitting.is_directory())
            continue;
        for (const fs::directory_entry& file : fs::directory_iterator(sitting.path(), error))
            if (file.is_regular_file() && !file.path().filename().string().starts_with("."))
                names.insert(file.path().filename().string());
    }
    return names;
}

bool holdsSitting(const fs::path& mainFolder) {
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(mainFolder, error))
        if (item.is_directory())
            return true;
    return false;
}

// A bounded poll: true as soon as `done` holds.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

std::vector<std::string> stationEnvironment(const fs::path& temp, const fs::path& demo) {
    std::vector<std::string> environment = {"HOME=" + temp.string(), "XDG_CONFIG_HOME=" + (demo / ".config").string(),
                                            "VORN_HOME=" + demo.string(), "VORN_RUNTIME_DIR=" + (temp / "run").string(),
                                            "QT_QPA_PLATFORM=offscreen"};
    // The sanitizers' settings of the test run, their suppressions among them.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    return environment;
}

// Copies of the samples under the camera's next numbers, as the next captures of the day.
fs::path nextCaptures(const fs::path& samples, const fs::path& into) {
    fs::create_directories(into);
    int number = 1001;
    for (const fs::directory_entry& file : fs::directory_iterator(samples))
        if (file.is_regular_file() && !file.path().filename().string().starts_with("."))
            fs::copy_file(file.path(), into / ("IMG_" + std::to_string(number++) + file.path().extension().string()));
    return into;
}

std::set<std::string> namesOf(const std::vector<fs::path>& files) {
    std::set<std::string> names;
    for (const fs::path& file : files)
        names.insert(file.filename().string());
    return names;
}

std::string missingFrom(const std::set<std::string>& all, const std::set<std::string>& wanted) {
    std::string missing;
    for (const std::string& name : wanted)
        if (!all.count(name))
            missing += (missing.empty() ? "" : ", ") + name;
    return missing;
}

bool includes(const std::set<std::string>& all, const std::set<std::string>& wanted) {
    return std::includes(all.begin(), all.end(), wanted.begin(), wanted.end());
}

TEST(StationOnMountedDisk, CapturesFromTheHotFolderReachTheSittingOnTheMainFoldersOwnDisk) {
    const TempDir temp;
    const fs::path root = fs::weakly_canonical(temp.path());
    const fs::path demo = root / "demo";
    fs::create_directories(root / "run");
    const vorn::tProgramResult prepared =
        vorn::runProgram({VORN_ROAD_PROGRAM, "--demo-folder", demo.string(), "--prepare-only"});
    ASSERT_EQ(prepared.exitStatus, 0) << prepared.errorOutput;
    const tDemoDataFolder places = demoDataFolderAt(demo);
    const fs::path main = demo / kMainImagesFolderName;
    fs::create_directories(main);

    CPrivateDisk disk(main, {{{VORN_X_PROGRAM, "--headless", "--data-folder", demo.string(), "--import-settings",
                               places.settingsFile.string()},
                              stationEnvironment(root, demo),
                              {}}});
    if (!disk.Mounted())
        GTEST_SKIP() << "no mount namespace with a tmpfs may be made here";
    struct statfs seenDisk {};
    ASSERT_EQ(::statfs(disk.Seen(main).c_str(), &seenDisk), 0);
    ASSERT_EQ(seenDisk.f_type, TMPFS_MAGIC) << "the station sees the main images folder on its own disk";

    // A capture that lies in the hot folder when the sitting starts is an earlier one, not taken:
    // each start's captures come once its sitting runs. The first start makes the sitting folder;
    // the next finds the first one's captures kept in the hot folder and asks about them.
    struct tStart {
        const char* name;
        fs::path captures;
        std::function<bool()> sittingRuns;
    };
    const fs::path log = demo / "VornFenlarkLog.txt";
    const tStart starts[] = {
        {"first start", places.samples, [&] { return holdsSitting(disk.Seen(main)); }},
        {"next start", nextCaptures(places.samples, root / "next"),
         [&] { return readFileText(log).find("Alert 1054") != std::string::npos; }},
    };
    for (const tStart& start : starts) {
        SCOPED_TRACE(start.name);
        ASSERT_TRUE(disk.Start(0));
        ASSERT_TRUE(waitFor(start.sittingRuns, 60s)) << "the station started no sitting on the hot folder";
        // The question is logged before its answer starts the sitting's polling; a capture that
        // lands before the first poll is kept as an earlier one, not taken.
        std::this_thread::sleep_for(5s);
        std::vector<fs::path> fed;
        ASSERT_EQ(feedHotFolder(start.captures, places.hotFolder, &fed), noErr);
        ASSERT_FALSE(fed.empty());
        const std::set<std::string> wanted = namesOf(fed);
        EXPECT_TRUE(waitFor([&] { return includes(imagesInSittings(disk.Seen(main)), wanted); }, 90s))
            << "captures not in the sitting: " << missingFrom(imagesInSittings(disk.Seen(main)), wanted);
        EXPECT_TRUE(fs::is_empty(main)) << "nothing went to the disk under the mount";
        EXPECT_EQ(disk.End(SIGTERM), 0);
    }
}

// The demo under a first folder that shares its disk's name, in any case: "root" below a disk
// named "Root" as the demo lies in /root on the system's own disk, and "CARDS" below "Cards". The
// station started on it finds its hot folder again from the stored settings, starts its sitting
// without asking, and the captures reach it.
TEST(StationOnMountedDisk, CapturesReachTheSittingWhenTheDemoLiesUnderTheDisksNamesake) {
    const struct {
        const char* disk;
        const char* firstFolder;
    } cases[] = {{"Root", "root"}, {"Cards", "CARDS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.disk) + "/" + c.firstFolder);
        const TempDir temp;
        const fs::path root = fs::weakly_canonical(temp.path());
        const fs::path top = root / c.disk;
        const fs::path demo = top / c.firstFolder / "demo";
        fs::create_directories(top);
        fs::create_directories(root / "run");
        const tDemoDataFolder places = demoDataFolderAt(demo);
        const std::vector<std::string> environment = stationEnvironment(root, demo);
        CPrivateDisk disk(top, {{{VORN_ROAD_PROGRAM, "--demo-folder", demo.string(), "--prepare-only"}, environment,
                                 root / "prepare.txt"},
                                {{VORN_X_PROGRAM, "--headless", "--data-folder", demo.string(), "--import-settings",
                                  places.settingsFile.string()},
                                 environment,
                                 root / "station.txt"}});
        if (!disk.Mounted())
            GTEST_SKIP() << "no mount namespace with a tmpfs may be made here";
        ASSERT_EQ(disk.Run(0, 120s), 0) << readFileText(root / "prepare.txt");

        const fs::path main = disk.Seen(demo / kMainImagesFolderName);
        const fs::path log = disk.Seen(demo / "VornFenlarkLog.txt");
        ASSERT_TRUE(disk.Start(1));
        ASSERT_TRUE(waitFor([&] { return holdsSitting(main); }, 60s))
            << "the station started no sitting on the hot folder: " << readFileText(log);
        // The sitting polls its hot folder once it has started.
        std::this_thread::sleep_for(5s);
        std::vector<fs::path> fed;
        ASSERT_EQ(feedHotFolder(disk.Seen(places.samples), disk.Seen(places.hotFolder), &fed), noErr);
        ASSERT_FALSE(fed.empty());
        const std::set<std::string> wanted = namesOf(fed);
        EXPECT_TRUE(waitFor([&] { return includes(imagesInSittings(main), wanted); }, 90s))
            << "captures not in the sitting: " << missingFrom(imagesInSittings(main), wanted);
        EXPECT_EQ(disk.End(SIGTERM), 0) << readFileText(root / "station.txt");
    }
}

} // namespace
