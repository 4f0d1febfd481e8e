// A quit that overlaps a capture, as at a busy event: the station is taking captures from the
// demo's hot folder when the quit comes (a quit signal while a capture's alert is up, or the
// operator's Quit), and a capture lands once the quit has begun.

#include "support/OperatorSession.h"

#include "app/QuitSignals.h"
#include "platform/defaults/DefaultsDomain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr short kCaptureMessageAlert = 1001;
constexpr short kQuitQuestionAlert = 1000;
constexpr short kKeepCameraHotFolderQuestion = 1054;
constexpr short kKeepHotFolderQuestion = 1056;

// The files a folder holds; none when it is gone (an empty sitting folder goes at the sitting's end).
size_t filesInFolder(const fs::path& folder) {
    size_t count = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

fs::path firstSampleOf(const fs::path& samples) {
    fs::path first;
    for (const fs::directory_entry& entry : fs::directory_iterator(samples))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.' &&
            (first.empty() || entry.path() < first))
            first = entry.path();
    return first;
}

// The first half of a camera picture under its final name, as a copy broken off leaves it.
void writeFirstHalfOf(const fs::path& picture, const fs::path& to) {
    std::ifstream in(picture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(to, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
}

// The quit is held at its first step while the capture lands: a signal's quit inside the alert of
// a half-copied picture (the poll that raised it still under way, the signal taken), the menu's
// Quit at its question. Then the quit goes on: the program ends as a quit does, its settings
// saved, and the capture lies in the hot folder, in no sitting.
TEST(QuitDuringCaptureAsOperator, ACaptureLandingDuringTheQuitStaysInTheHotFolder) {
    struct tCase {
        const char* name;
        int signal; // 0: the operator's Quit from the review window
    };
    const tCase cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"File Quit", 0}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        COperatorSession vornX;
        const CQuitOnSignals quitOnSignals; // as the program's main holds it
        ASSERT_TRUE(quitOnSignals.IsInstalled());
        ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting on the hot folder";
        const fs::path hot = vornX.demo().hotFolder;
        const fs::path sitting = vornX.sittingFolder();
        ASSERT_FALSE(sitting.empty());
        const fs::path sample = firstSampleOf(vornX.demo().samples);
        ASSERT_FALSE(sample.empty());
        const fs::path settings = defaultsDomainFile("vorn-x");
        ASSERT_TRUE(fs::exists(settings)) << settings;
        fs::remove(settings);
        const size_t inSitting = filesInFolder(sitting);

        const fs::path late = hot / "LATE0001.JPG";
        bool landed = false;
        // The capture lands, and the station runs long enough for a poll to have taken it.
        const auto landLateCapture = [&] {
            fs::copy_file(sample, late);
            landed = true;
            vornX.runUntil([] { return false; }, std::chrono::milliseconds(1500));
        };
        // The hot folder's question when the sitting ends: its images stay.
        vornX.answerEveryAlert(kKeepCameraHotFolderQuestion, "", "Keep");
        vornX.answerEveryAlert(kKeepHotFolderQuestion, "", "Keep");
        if (c.signal != 0) {
            vornX.whileAlertIsUp(
                kCaptureMessageAlert, "HALF0001.JPG",
                [&] {
                    std::raise(c.signal);
                    vornX.settle();
                    landLateCapture();
                },
                "OK");
            writeFirstHalfOf(sample, hot / "HALF0001.JPG");
        } else {
            vornX.whileAlertIsUp(kQuitQuestionAlert, "quit", landLateCapture, "Quit");
            vornX.chooseMenu("File", "Quit");
        }
        EXPECT_TRUE(vornX.runUntil([&] { return vornX.hasQuit(); }, std::chrono::seconds(30)))
            << "the quit went through";
        EXPECT_TRUE(landed);
        EXPECT_EQ(vornX.exitStatus(), 0);
        EXPECT_TRUE(fs::exists(settings)) << "the settings were saved on the way out";
        EXPECT_TRUE(fs::exists(late)) << "the capture that landed during the quit stays in the hot folder";
        EXPECT_EQ(filesInFolder(sitting), inSitting) << "and went into no sitting";
    }
}

} // namespace
