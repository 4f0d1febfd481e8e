// Start Sitting when the hot folder the settings keep is gone (its card, share or disk not
// mounted): the operator reads which folder is missing and why before any folder dialog, and
// the dialog that follows asks for the hot folder where it was, not in the program's working
// folder. A hot folder removed during a sitting is said missing while it is, and taken up again
// once it is made again where it was.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/VORNFileHandler.h"

#include <gtest/gtest.h>

#include <Qt>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using vorn::test::COperatorSession;
using namespace vorn::test::station;

TEST(HotFolderMissingAsOperator, StartSittingSaysWhichFolderIsMissingThenAsksWhereItWas) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    const fs::path hot = vornX.demo().hotFolder;
    fs::remove_all(hot);

    const size_t alerts = vornX.alertsShown().size();
    vornX.answerAlert(1001, "OK", "hot-folder-missing");
    vornX.answerFileDialog({}); // cancelled: no sitting
    vornX.click(kMain, fourCC("stsi"));

    ASSERT_GT(vornX.alertsShown().size(), alerts);
    const std::string said = vornX.alertsShown()[alerts];
    EXPECT_NE(said.find("The hot folder cannot be found \"" + hot.string() + "\""), std::string::npos) << said;
    EXPECT_NE(said.find("no such file or directory"), std::string::npos) << said;
    ASSERT_FALSE(vornX.fileDialogsShown().empty());
    EXPECT_EQ(fs::path(vornX.fileDialogsShown().back().folder), hot.parent_path());
    EXPECT_EQ(vornX.fileDialogsShown().back().prompt, "Choose the hot folder, where new images arrive.")
        << "the dialog asks for the hot folder, not a card's folder";
    EXPECT_FALSE(vornX.isShown(kReview)) << "no sitting without its folder";
    EXPECT_TRUE(vornX.isShown(kMain));
}

constexpr OSType kCaptureStatus = fourCC("cams");
constexpr OSType kCaptureStatusText = fourCC("stat");

long imagesInSitting() {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    return sitting ? sitting->GetNumberOfFiles() : -1;
}

TEST(HotFolderMissingAsOperator, AHotFolderRemovedInASittingIsSaidMissingAndTakenUpWhenMadeAgain) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting on the hot folder";
    vornX.chooseMenu("Camera", "Camera Status");
    ASSERT_TRUE(vornX.waitForWindow(kCaptureStatus));
    const auto status = [&] { return vornX.textOf(kCaptureStatus, kCaptureStatusText); };
    const auto saysMissing = [&] { return status().find("MISSING") != std::string::npos; };
    EXPECT_FALSE(saysMissing()) << status();
    const fs::path hot = vornX.demo().hotFolder;
    const long before = imagesInSitting();
    ASSERT_GE(before, 0);

    vornX.answerAlert(1001, "OK", "hot-folder-removed-in-a-sitting");
    fs::remove_all(hot);
    const auto told = [&] {
        const std::vector<std::string> said = vornX.alertsShown();
        return std::ranges::any_of(said, [](const std::string& text) {
            return text.find("Hot Folder no longer exists") != std::string::npos;
        });
    };
    EXPECT_TRUE(vornX.runUntil(told)) << "the operator is told the folder went";
    ASSERT_TRUE(vornX.runUntil(saysMissing)) << status();
    EXPECT_NE(status().find(hot.string()), std::string::npos) << "the status names the folder: " << status();
    vornX.screenshot(kCaptureStatus, "capture-status-hot-folder-missing");

    fs::create_directories(hot);
    fs::copy_file(vornX.demo().samples / "IMG_0002.jpg", hot / "IMG_9101.JPG");
    EXPECT_TRUE(vornX.runUntil([&] { return imagesInSitting() == before + 1; }))
        << "the capture in the folder made again was taken; the status says: " << status();
    EXPECT_FALSE(saysMissing()) << status();
    EXPECT_NE(status().find("Polling"), std::string::npos) << status();
    vornX.screenshot(kCaptureStatus, "capture-status-hot-folder-back");
}

} // namespace
