// The built station with its MAIN IMAGES FOLDER on a disk of its own, as a photographer keeps the
// images on an external disk mounted there: vorn-x headless on a demo folder whose main images
// folder has a tmpfs mounted on it, in a mount namespace only the station sees. The captures put
// into the hot folder must reach the sitting on that disk, at the first start and at the next.

#include "demo/DemoDataFolder.h"
#include "platform/devices/ProgramRunner.h"
#include "support/PrivateMount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A child in a mount namespace of its own, with the tmpfs on the folder, that starts the station
// in that namespace whenever asked. The test sees the station's disk through the child's root in
// /proc, as the station does.
class CMountedDiskHolder {
public:
    CMountedDiskHolder(const fs::path& mountPoint, std::vector<std::string> argv, std::vector<std::string> environment)
        : fArgv(std::move(argv)), fEnvironment(std::move(environment)) {
        // Everything the child uses is made before the fork: it only makes system calls.
        for (std::string& word : fArgv)
            fArgvPointers.push_back(word.data());
        fArgvPointers.push_back(nullptr);
        for (std::string& entry : fEnvironment)
            fEnvironmentPointers.push_back(entry.data());
        fEnvironmentPointers.push_back(nullptr);
        int commands[2];
        int replies[2];
        if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0)
            return;
        fHolder = ::fork();
        if (fHolder == 0) {
            ::close(commands[1]);
            ::close(replies[0]);
            serve(mountPoint, commands[0], replies[1]);
        }
        ::close(commands[0]);
        ::close(replies[1]);
        fCommands = commands[1];
        fReplies = replies[0];
        char mounted = 'n';
        fMounted = fHolder > 0 && readReply(&mounted, sizeof mounted, 10s) && mounted == 'y';
    }

    ~CMountedDiskHolder() {
        if (fStation > 0)
            EndStation(SIGKILL);
        ::close(fCommands);
        ::close(fReplies);
        if (fHolder > 0)
            ::waitpid(fHolder, nullptr, 0);
    }

    bool Mounted() const { return fMounted; }

    // The path as the station sees it.
    fs::path Seen(const fs::path& path) const {
        return fs::path("/proc") / std::to_string(fHolder) / "root" / path.relative_path();
    }

    bool StartStation() {
        const char start = 's';
        pid_t station = -1;
        if (::write(fCommands, &start, 1) != 1 || !readReply(&station, sizeof station, 10s))
            return false;
        fStation = station;
        return fStation > 0;
    }

    // Ends the station with the signal; its exit status, or -1 when it did not exit by itself.
    int EndStation(int signal) {
        ::kill(fStation, signal);
        int status = 0;
        if (!readReply(&status, sizeof status, 60s)) {
            ::kill(fStation, SIGKILL);
            readReply(&status, sizeof status, 10s);
        }
        fStation = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    [[noreturn]] void serve(const fs::path& mountPoint, int commands, int replies) {
        if (!enterOwnMountNamespace() || !mountTmpfsOn(mountPoint)) {
            (void)!::write(replies, "n", 1);
            ::_exit(0);
        }
        (void)!::write(replies, "y", 1);
        char command = 0;
        while (::read(commands, &command, 1) == 1) {
            pid_t station = -1;
            if (::posix_spawn(&station, fArgvPointers[0], nullptr, nullptr, fArgvPointers.data(),
                              fEnvironmentPointers.data()) != 0)
                station = -1;
            (void)!::write(replies, &station, sizeof station);
            int status = 0;
            if (station > 0 && ::waitpid(station, &status, 0) == station)
                (void)!::write(replies, &status, sizeof status);
        }
        ::_exit(0);
    }

    bool readReply(void* into, size_t size, std::chrono::seconds limit) const {
        pollfd reply{fReplies, POLLIN, 0};
        return ::poll(&reply, 1, int(std::chrono::milliseconds(limit).count())) == 1 &&
               ::read(fReplies, into, size) == ssize_t(size);
    }

    std::vector<std::string> fArgv;
    std::vector<std::string> fEnvironment;
    std::vector<char*> fArgvPointers;
    std::vector<char*> fEnvironmentPointers;
    pid_t fHolder = -1;
    pid_t fStation = -1;
    int fCommands = -1;
    int fReplies = -1;
    bool fMounted = false;
};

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

    CMountedDiskHolder disk(main,
                            {VORN_X_PROGRAM, "--headless", "--data-folder", demo.string(), "--import-settings",
                             places.settingsFile.string()},
                            stationEnvironment(root, demo));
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
        ASSERT_TRUE(disk.StartStation());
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
        EXPECT_EQ(disk.EndStation(SIGTERM), 0);
    }
}

} // namespace
