// vorn-x as the operator's machine starts and ends it: the built program on the offscreen display,
// a second copy beside a running one, SIGTERM while an alert is up, a start after a copy was
// killed outright, SIGTERM after the slide show's controls were opened (and closed, or left up)
// from the review window's menu, and the loss of its X display.

#include "app/SingleCopyLock.h"
#include "demo/DemoDataFolder.h"
#include "platform/ipc/MessageChannel.h"
#include "support/DemoFolderForTest.h"
#include "support/Eventually.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class VornXStartAndQuit : public testing::Test {
protected:
    VornXStartAndQuit() {
        fs::create_directories(fData);
        fs::create_directories(fTemp.path() / "config");
        fs::create_directories(fTemp.path() / "run");
    }

    // On the offscreen display, or on the X display given (":7"), with more arguments after the
    // data folder.
    pid_t start(const std::string& xDisplay = {}, const std::vector<std::string>& more = {}) {
        std::vector<std::string> environment = {"HOME=" + fTemp.path().string(),
                                                "XDG_CONFIG_HOME=" + (fTemp.path() / "config").string(),
                                                "VORN_RUNTIME_DIR=" + (fTemp.path() / "run").string()};
        if (xDisplay.empty()) {
            environment.push_back("QT_QPA_PLATFORM=offscreen");
        } else {
            environment.push_back("QT_QPA_PLATFORM=xcb");
            environment.push_back("DISPLAY=" + xDisplay);
        }
        // The sanitizers' settings of the test run, their suppressions among them.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        std::vector<std::string> arguments = {"--data-folder", fData.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return spawnProgram(VORN_X_PROGRAM, arguments, environment);
    }

    static bool waitFor(const std::function<bool()>& done) { return vorn::test::eventually(done); }

    std::string logText() const {
        std::ifstream log(fData / "VornFenlarkLog.txt");
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    }
    bool logHas(const std::string& line) const { return logText().find(line) != std::string::npos; }

    bool listening() const { return vorn::isListening(socketPath(), vorn::sameUserRule()); }
    // The station's log says its start-up ran to the end.
    bool startedUp() const {
        std::ifstream log(fData / "VornFenlarkLog.txt");
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        return text.find("Initialization Completed") != std::string::npos;
    }
    fs::path socketPath() const { return fTemp.path() / "run" / "vorn" / "vorn-x.socket"; }
    fs::path settingsFile() const { return fTemp.path() / "config" / "vorn" / "vorn-x.plist"; }

    static bool running(pid_t child) {
        int status = 0;
        return waitpid(child, &status, WNOHANG) == 0;
    }

    // Ends the child with the signal and answers its exit status; -1 when a signal ended it, -2
    // when it was still running long after the signal (hung; it is then killed).
    static int endWith(pid_t child, int signal) {
        kill(child, signal);
        int status = 0;
        pid_t ended = 0;
        if (!vorn::test::eventually([&] { return (ended = waitpid(child, &status, WNOHANG)) != 0; })) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -2;
        }
        return ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir fTemp;
    fs::path fData = fTemp.path() / "data";
};

TEST_F(VornXStartAndQuit, ASecondCopyShowsItsRefusalAndSigtermEndsItsAlertAndTheFirstSavesOnSigterm) {
    const pid_t first = start();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(waitFor([&] { return listening(); })) << "the first copy never came up";
    // Its start saves the settings before it says it is done.
    ASSERT_TRUE(waitFor([&] { return startedUp(); })) << "the first copy's start-up never completed";

    const pid_t second = start();
    ASSERT_GT(second, 0);
    // Its refusal is logged, then shown in an alert on the screen that waits for the operator. A
    // copy that did not wait would be gone a moment after the line: nothing is expected, so the
    // moment is a fixed one (load only makes such a copy slower to go, never this check fail).
    ASSERT_TRUE(waitFor([&] { return logHas(kAnotherCopyRunningMessage) || !running(second); }));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(running(second)) << "the refused copy ended without waiting for its alert";
    EXPECT_EQ(endWith(second, SIGTERM), 1) << "the alert ends and the refused start exits as refused";
    EXPECT_TRUE(running(first)) << "the first copy is not affected";

    // The quit a signal makes saves the settings as a quit does.
    ASSERT_TRUE(fs::exists(settingsFile()));
    fs::remove(settingsFile());
    EXPECT_EQ(endWith(first, SIGTERM), 0);
    EXPECT_TRUE(fs::exists(settingsFile())) << "the settings were saved on the way out";
}

TEST_F(VornXStartAndQuit, AStartAfterAKillTakesOverTheStaleSocket) {
    const pid_t killed = start();
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(waitFor([&] { return listening(); }));
    ASSERT_EQ(endWith(killed, SIGKILL), -1);
    ASSERT_TRUE(fs::exists(socketPath())) << "the killed copy leaves its socket behind";
    ASSERT_FALSE(listening());

    const pid_t next = start();
    ASSERT_GT(next, 0);
    EXPECT_TRUE(waitFor([&] { return listening(); })) << "the next copy listens at the same socket";
    EXPECT_TRUE(running(next)) << "and was not refused";
    EXPECT_EQ(endWith(next, SIGTERM), 0);
}

// The review window's Slide Show… opens the slide show's controls; Close Window closes them (the
// show keeps them to show again); the chroma-key editor test stays up. Each way SIGTERM then ends
// the program as a quit does, with its settings saved: no window outlives the event loop (a hang
// is the fault looked for). The demo's settings start a sitting with the review window, whose
// menus the start's --choose then uses.
TEST_F(VornXStartAndQuit, SigtermEndsTheProgramPromptlyWithWindowsLeftUp) {
    const tDemoPrepareResult demo = vorn::test::prepareDemoFolderForTest(fData);
    ASSERT_EQ(demo.error, noErr) << demo.failure;
    const std::string controlsUp = "command 1199 was made; the front window is 'slid'";
    struct tCase {
        const char* name;
        const char* choose;
        std::vector<std::string> logged;
    };
    const tCase cases[] = {
        {"opened and closed", "1199,1305", {controlsUp, "command 1305 was made; the front window is 'prev'"}},
        {"up", "1199", {controlsUp}},
        // The chroma-key editor is kept by its own module, freed after the Qt application.
        {"chroma-key editor up", "1253", {"command 1253 was made; the front window is 'cked'"}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(fData / "VornFenlarkLog.txt");
        const pid_t station = start({}, {"--import-settings", demo.places.settingsFile.string(), "--choose", c.choose});
        ASSERT_GT(station, 0);
        const bool chosen = waitFor([&] { return logHas(c.logged.back()) || !running(station); }) &&
                            logHas(c.logged.back());
        if (!chosen) {
            endWith(station, SIGKILL);
            FAIL() << "the choices were not made; the log:\n" << logText();
        }
        for (const std::string& line : c.logged)
            EXPECT_TRUE(logHas(line)) << line;
        ASSERT_TRUE(fs::exists(settingsFile()));
        fs::remove(settingsFile());
        EXPECT_EQ(endWith(station, SIGTERM), 0) << "-2: still running long after SIGTERM";
        EXPECT_TRUE(fs::exists(settingsFile())) << "the settings were saved on the way out";
    }
}

// An X server of its own; empty when none could start.
class CVirtualDisplay {
public:
    CVirtualDisplay() {
        const vorn::test::tOwnXvfb xvfb = vorn::test::startOwnXvfb("1366x768x24");
        fServer = xvfb.server;
        fName = xvfb.display;
    }
    ~CVirtualDisplay() { End(); }
    CVirtualDisplay(const CVirtualDisplay&) = delete;
    CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

    const std::string& Name() const { return fName; }
    void End() {
        if (fServer <= 0)
            return;
        kill(fServer, SIGTERM);
        waitpid(fServer, nullptr, 0);
        fServer = -1;
    }

private:
    pid_t fServer = -1;
    std::string fName;
};

// The X server goes away under the running program: it ends (Qt exits it, no crash) and its
// settings are saved on the way out.
TEST_F(VornXStartAndQuit, ALostDisplayEndsTheProgramWithItsSettingsSaved) {
    CVirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << "no X server (Xvfb) to lose";
    const pid_t station = start(display.Name());
    ASSERT_GT(station, 0);
    ASSERT_TRUE(waitFor([&] { return listening(); })) << "the program never came up on " << display.Name();
    ASSERT_TRUE(waitFor([&] { return startedUp(); })) << "its start-up never completed";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(fs::exists(settingsFile()));
    fs::remove(settingsFile());

    display.End();
    int status = 0;
    ASSERT_EQ(waitpid(station, &status, 0), station);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_TRUE(fs::exists(settingsFile())) << "the settings were saved on the way out";
}

} // namespace
