// Start Sitting when the hot folder the settings keep is gone (its card, share or disk not
// mounted): the operator reads which folder is missing and why before any folder dialog, and
// the dialog that follows asks for the hot folder where it was, not in the program's working
// folder. A hot folder removed during a sitting (also while a capture is taken from it) is said
// missing while it is, and taken up again once it is made again where it was; the end of that
// sitting says a capture was kept in the hot folder only when one was, not for the captures that
// went with the folder removed.

#include "support/FolderRemovedOnCapture.h"
#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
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
constexpr short kKeepHotFolderQuestion = 1054;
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

// The camera's software takes its hot folder away while the station takes a capture from it,
// between the poll's look at the folder and its listing: the status turns red and says so in
// words, the polling goes on, and the folder made again is taken up, its capture entering the
// sitting.
TEST(HotFolderMissingAsOperator, AHotFolderRemovedWhileACaptureIsTakenIsTakenUpWhenMadeAgain) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting on the hot folder";
    vornX.chooseMenu("Camera", "Camera Status");
    ASSERT_TRUE(vornX.waitForWindow(kCaptureStatus));
    const auto status = [&] { return vornX.textOf(kCaptureStatus, kCaptureStatusText); };
    const auto saysMissing = [&] { return status().find("HOT FOLDER IS MISSING!") != std::string::npos; };
    const fs::path hot = vornX.demo().hotFolder;
    const long before = imagesInSitting();
    ASSERT_GE(before, 0);
    vornX.answerEveryAlert(1001, "", "OK");

    vorn::test::CFolderRemovedOnCapture cameraSoftware(hot);
    getCurrentInputHandler()->GetFileList()->AddDependent(&cameraSoftware);
    fs::copy_file(vornX.demo().samples / "IMG_0001.jpg", hot / "IMG_9100.JPG");
    const bool taken = vornX.runUntil([&] { return imagesInSitting() == before + 1; });
    getCurrentInputHandler()->GetFileList()->RemoveDependent(&cameraSoftware);
    ASSERT_TRUE(taken) << "the capture was taken before the folder went";
    ASSERT_TRUE(cameraSoftware.Done());
    EXPECT_TRUE(vornX.runUntil(saysMissing)) << status();
    vornX.screenshot(kCaptureStatus, "capture-status-hot-folder-gone-while-capturing");
    const std::vector<std::string> said = vornX.alertsShown();
    EXPECT_EQ(std::ranges::count(said, "Hot Folder no longer exists"), 1) << ::testing::PrintToString(said);
    EXPECT_FALSE(
        std::ranges::any_of(said, [](const std::string& text) { return text.find("(-") != std::string::npos; }))
        << "said in words alone: " << ::testing::PrintToString(said);

    fs::create_directories(hot);
    fs::copy_file(vornX.demo().samples / "IMG_0002.jpg", hot / "IMG_9101.JPG");
    EXPECT_TRUE(vornX.runUntil([&] { return imagesInSitting() == before + 2; }))
        << "the capture in the folder made again was taken; the status says: " << status();
    EXPECT_FALSE(saysMissing()) << status();
}

struct tMadeAgainCase {
    const char* name;
    bool lastCopyLost; // the sitting's copy of the capture taken in the folder made again is gone
};

void PrintTo(const tMadeAgainCase& c, std::ostream* out) { *out << c.name; }

// Where the sitting's last image lies.
fs::path lastImageOfTheSitting() {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    fs::path path;
    if (sitting && sitting->GetNumberOfFiles() > 0) {
        const FSSpec image = sitting->GetImage(sitting->GetNumberOfFiles())->GetFileSpec();
        (void)pathFromFSSpec(&image, &path);
    }
    return path;
}

class HotFolderMadeAgainAtTheEnd : public testing::TestWithParam<tMadeAgainCase> {};

// A capture, the hot folder removed (the capture's original with it) and made again, a capture
// in it, and the operator ends the sitting clearing the hot folder.
TEST_P(HotFolderMadeAgainAtTheEnd, SaysAFileWasKeptOnlyWhenOneStaysInTheHotFolder) {
    const tMadeAgainCase& c = GetParam();
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting on the hot folder";
    const fs::path hot = vornX.demo().hotFolder;
    const long before = imagesInSitting();
    ASSERT_GE(before, 0);
    vornX.answerEveryAlert(1001, "", "OK");

    fs::copy_file(vornX.demo().samples / "IMG_0001.jpg", hot / "IMG_9100.JPG");
    ASSERT_TRUE(vornX.runUntil([&] { return imagesInSitting() == before + 1; })) << "the first capture was taken";
    fs::remove_all(hot);
    ASSERT_TRUE(vornX.runUntil([&] {
        return std::ranges::any_of(vornX.alertsShown(), [](const std::string& text) {
            return text.find("Hot Folder no longer exists") != std::string::npos;
        });
    })) << "the station noticed the folder went";
    fs::create_directories(hot);
    fs::copy_file(vornX.demo().samples / "IMG_0002.jpg", hot / "IMG_9101.JPG");
    ASSERT_TRUE(vornX.runUntil([&] { return imagesInSitting() == before + 2; }))
        << "the capture in the folder made again was taken";
    const fs::path copy = lastImageOfTheSitting();
    ASSERT_FALSE(copy.empty());
    if (c.lastCopyLost)
        fs::remove(copy);

    vornX.answerEveryAlert(kKeepHotFolderQuestion, "", "Clear");
    vornX.chooseMenu("File", "Return to Main Window");
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    const std::vector<std::string> said = vornX.alertsShown();
    const auto kept = std::ranges::count_if(said, [](const std::string& text) {
        return text.find("were kept in the hot folder") != std::string::npos;
    });
    EXPECT_EQ(kept, c.lastCopyLost ? 1 : 0) << ::testing::PrintToString(said);
    if (c.lastCopyLost)
        EXPECT_NE(std::ranges::find(said, "1 file(s) were kept in the hot folder: no copy of them was found in the "
                                          "sitting folder."),
                  said.end())
            << ::testing::PrintToString(said);
    EXPECT_EQ(fs::exists(hot / "IMG_9101.JPG"), c.lastCopyLost) << "a capture stays only while it has no copy";
    EXPECT_EQ(fs::exists(copy), !c.lastCopyLost);
}

INSTANTIATE_TEST_SUITE_P(Copies, HotFolderMadeAgainAtTheEnd,
                         testing::Values(tMadeAgainCase{"EveryCopyThere", false},
                                         tMadeAgainCase{"TheLastCopyLost", true}),
                         [](const testing::TestParamInfo<tMadeAgainCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
