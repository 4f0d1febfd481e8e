// vorn-x as the operator's machine starts and ends it: the built program on the offscreen display,
// a second copy beside a running one, SIGTERM while an alert is up, and a start after a copy was
// killed outright.

#include "platform/ipc/MessageChannel.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

class VornXStartAndQuit : public testing::Test {
protected:
    VornXStartAndQuit() {
        fs::create_directories(fData);
        fs::create_directories(fTemp.path() / "config");
        fs::create_directories(fTemp.path() / "run");
    }

    pid_t start() {
        return spawnProgram(VORN_X_PROGRAM, {"--data-folder", fData.string()},
                            {"QT_QPA_PLATFORM=offscreen", "HOME=" + fTemp.path().string(),
                             "XDG_CONFIG_HOME=" + (fTemp.path() / "config").string(),
                             "VORN_RUNTIME_DIR=" + (fTemp.path() / "run").string()});
    }

    // A bounded poll: true as soon as `done` holds, false after about ten seconds.
    static bool waitFor(const std::function<bool()>& done) {
        for (int wait = 0; wait < 100; ++wait) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return done();
    }

    bool listening() const { return vorn::isListening(socketPath(), vorn::sameUserRule()); }
    fs::path socketPath() const { return fTemp.path() / "run" / "vorn" / "vorn-x.socket"; }
    fs::path settingsFile() const { return fTemp.path() / "config" / "vorn" / "vorn-x.plist"; }

    static bool running(pid_t child) {
        int status = 0;
        return waitpid(child, &status, WNOHANG) == 0;
    }

    // Ends the child with the signal and answers its exit status; -1 when a signal ended it.
    static int endWith(pid_t child, int signal) {
        kill(child, signal);
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    TempDir fTemp;
    fs::path fData = fTemp.path() / "data";
};

TEST_F(VornXStartAndQuit, ASecondCopyShowsItsRefusalAndSigtermEndsItsAlertAndTheFirstSavesOnSigterm) {
    const pid_t first = start();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(waitFor([&] { return listening(); })) << "the first copy never came up";

    const pid_t second = start();
    ASSERT_GT(second, 0);
    // Its refusal is an alert on the screen that waits for the operator.
    std::this_thread::sleep_for(std::chrono::seconds(3));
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

} // namespace
