// The station's own commands as the operator reaches them (support/OperatorSession.h): Run
// Start-Up Again and Copy Older Settings from the menus, the floating windows shown and hidden
// from the Print menu, the canvas edit window from the print toolbar and the order summary from
// the school photography window and the Review menu.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "demo/DemoDataFolder.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Views.h"
#include "platform/resources/ResourceFork.h"
#include "platform/resources/SideFileForkStorage.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/printers/PrintCountSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "settings/SettingsStartup.h"
#include "sittings/VORNFileHandler.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::tShownMenuItem;

using namespace vorn::test::station;
const OSType kThumbnailStrip = fourCC("tnwd");

std::optional<tShownMenuItem> shownItem(COperatorSession& vornX, std::string_view menu, std::string_view item) {
    for (const tShownMenuItem& shown : vornX.menuItems(menu))
        if (shown.text == item)
            return shown;
    return std::nullopt;
}

bool itemEnabled(COperatorSession& vornX, std::string_view menu, std::string_view item) {
    const std::optional<tShownMenuItem> shown = shownItem(vornX, menu, item);
    EXPECT_TRUE(shown) << menu << " > " << item << " is not on the menu";
    return shown && shown->enabled;
}

void backToTheMainWindow(COperatorSession& vornX) {
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.chooseMenu("File", "Return to Main Window");
    ASSERT_TRUE(vornX.waitForWindow(kMain));
}

long windowsNamed(OSType identifier) {
    const std::vector<TWindow*> windows = windowsFrontToBack();
    return long(std::count_if(windows.begin(), windows.end(),
                              [identifier](TWindow* window) { return window->GetIdentifier() == identifier; }));
}

std::vector<unsigned char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Run Start-Up Again reads the settings and posts the first commands once more: the one main
// window, the input handler and the settings changed since the last save are kept, and the demo's
// direct-connect sitting starts again.
TEST(VornXCommandsAsOperator, RunStartUpAgainKeepsTheWindowsHandlerAndSettingsAndStartsTheSitting) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_FALSE(itemEnabled(vornX, "Tools", "Run Start-Up Again")) << "not under a sitting's windows";
    backToTheMainWindow(vornX);
    EXPECT_TRUE(itemEnabled(vornX, "Tools", "Run Start-Up Again"));

    const TVORNFileHandler* handler = getCurrentInputHandler();
    ASSERT_NE(handler, nullptr);
    // A setting changed in memory only, as the review's choices are until the next save.
    const SInt16 showAtQuit = getMyPrintCountPrefs()->showAtQuit == 0 ? 1 : 0;
    getMyPrintCountPrefs()->showAtQuit = showAtQuit;

    vornX.chooseMenu("Tools", "Run Start-Up Again");
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the start-up's sitting began again";
    EXPECT_EQ(windowsNamed(kMain), 1);
    EXPECT_EQ(windowsNamed(kReview), 1);
    EXPECT_EQ(windowsNamed(kToolbar), 1);
    EXPECT_EQ(getCurrentInputHandler(), handler) << "the handler serving the input settings stays";
    EXPECT_EQ(getMyPrintCountPrefs()->showAtQuit, showAtQuit) << "saved before the settings were read";
    vornX.screenshot(kReview, "operator-startup-again");

    backToTheMainWindow(vornX);
    EXPECT_TRUE(vornX.isShown(kMain));
    EXPECT_EQ(windowsNamed(kMain), 1);
}

// A station killed while it wrote a job and copied a capture left a job under its temporary
// name with its note and the copy it had made, a hidden copy in the sitting and a hidden count
// update in the spool folder; the next start sets the job aside, clears the rest and says which
// print was cut off.
TEST(VornXCommandsAsOperator, AStartAfterACrashClearsTheCutOffJobAndSaysWhichPrint) {
    COperatorSession vornX;
    const std::filesystem::path sitting = vornX.sittingFolder();
    backToTheMainWindow(vornX);
    const tPrintServerPrefs& spool = *getMyPrintServerPrefs();
    std::filesystem::path jobs, images, unknown, spoolFolder;
    ASSERT_EQ(pathForFolder(spool.jobsFolder.volume, spool.jobsFolder.folderID, &jobs), noErr);
    ASSERT_EQ(pathForFolder(spool.imagesFolder.volume, spool.imagesFolder.folderID, &images), noErr);
    ASSERT_EQ(pathForFolder(spool.unknownJobsFolder.volume, spool.unknownJobsFolder.folderID, &unknown), noErr);
    ASSERT_EQ(pathForFolder(spool.spoolFolder.volume, spool.spoolFolder.folderID, &spoolFolder), noErr);
    const pid_t ended = [] {
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }();
    const std::string deadWriter = std::to_string(ended);
    writeBytes(jobs / "TempFile", "half a job");
    writeBytes(jobs / "TempFile.copies", "Wallet 4-up\n" + (images / "IMG_0101.jpg").string() + "\n");
    writeBytes(images / "IMG_0101.jpg", "a copy for the job");
    writeBytes(sitting / (".vorn-copy-" + deadWriter + "-3"), "a capture half renamed");
    writeBytes(spoolFolder / (".vorn-count-" + deadWriter + "-1"), "a count half written");

    vornX.answerAlert(1001, "OK");
    vornX.chooseMenu("Tools", "Run Start-Up Again");
    ASSERT_TRUE(vornX.waitForWindow(kReview));

    const std::vector<std::string> alerts = vornX.alertsShown();
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.back().find("cut off"), std::string::npos) << alerts.back();
    EXPECT_NE(alerts.back().find("Wallet 4-up"), std::string::npos) << alerts.back();
    EXPECT_NE(alerts.back().find("IMG_0101.jpg"), std::string::npos) << alerts.back();
    EXPECT_FALSE(std::filesystem::exists(jobs / "TempFile")) << "never printed";
    EXPECT_FALSE(std::filesystem::exists(jobs / "TempFile.copies"));
    EXPECT_TRUE(std::filesystem::exists(unknown / "TempFile")) << "set aside";
    EXPECT_FALSE(std::filesystem::exists(images / "IMG_0101.jpg"));
    EXPECT_FALSE(std::filesystem::exists(sitting / (".vorn-copy-" + deadWriter + "-3")));
    EXPECT_FALSE(std::filesystem::exists(spoolFolder / (".vorn-count-" + deadWriter + "-1")));
    backToTheMainWindow(vornX);
}

// Copy Older Settings is there only while an older settings file lies in the folder the program
// was launched from; it replaces the older-format settings file the settings read takes its
// canvases from, both forks.
TEST(VornXCommandsAsOperator, CopyOlderSettingsTakesTheOlderFileBesideTheProgram) {
    const TempDir launch;
    COperatorSession vornX(vorn::test::tSessionStart{launch.path(), {}});
    backToTheMainWindow(vornX);
    EXPECT_FALSE(itemEnabled(vornX, "File", "Copy Older Settings")) << "no older file yet";

    const std::filesystem::path older = launch / "VORN-X v12 Prefs";
    writeBytes(older, "older data fork");
    vorn::tResourceFork fork;
    fork.resources[{fourCC("Pref"), 5008}] = {"General Prefs", 0, {0x00, 0x01}};
    std::vector<unsigned char> forkBytes;
    ASSERT_EQ(vorn::encodeResourceFork(fork, forkBytes), noErr);
    ASSERT_EQ(sideFileForkStorage().writeResourceFork(older, forkBytes), noErr);
    // The settings file it replaces, longer than the older one.
    const std::filesystem::path settings = factoryOlderSettingsFile();
    writeBytes(settings, "the settings file that was there before, longer");

    ASSERT_TRUE(itemEnabled(vornX, "File", "Copy Older Settings"));
    vornX.chooseMenu("File", "Copy Older Settings");
    EXPECT_EQ(bytesOf(settings), bytesOf(older));
    std::vector<unsigned char> copiedFork;
    ASSERT_EQ(sideFileForkStorage().readResourceFork(settings, copiedFork), noErr);
    EXPECT_EQ(copiedFork, forkBytes);
    EXPECT_TRUE(std::filesystem::exists(older)) << "the older file stays where it was";
    EXPECT_TRUE(vornX.alertsShown().empty());
}

// Print > Show or Hide Floating Windows hides the review window's floating windows (the thumbnail
// strip stays) and brings them back; without a review window it does nothing.
TEST(VornXCommandsAsOperator, ThePrintMenuHidesAndShowsTheReviewsFloatingWindows) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_TRUE(vornX.isShown(kToolbar));
    const bool strip = vornX.isShown(kThumbnailStrip);

    vornX.chooseMenu("Print", "Show or Hide Floating Windows");
    EXPECT_FALSE(vornX.isShown(kToolbar));
    EXPECT_EQ(vornX.isShown(kThumbnailStrip), strip);
    EXPECT_TRUE(vornX.isShown(kReview));
    vornX.screenshot(kReview, "operator-floating-windows-hidden");

    vornX.chooseMenu("Print", "Show or Hide Floating Windows");
    EXPECT_TRUE(vornX.isShown(kToolbar));
    EXPECT_TRUE(vornX.isShown(kReview));

    backToTheMainWindow(vornX);
    vornX.chooseMenu("Print", "Show or Hide Floating Windows");
    EXPECT_TRUE(vornX.isShown(kMain));
    EXPECT_FALSE(vornX.isShown(kToolbar));
}

// The print toolbar's Edit Canvas button opens the canvas edit window on the current canvas;
// Cancel closes it.
TEST(VornXCommandsAsOperator, ThePrintToolbarOpensTheCanvasEditWindow) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const OSType canvasEdit = fourCC("cedt");
    bool shown = false;
    vornX.whenPosed(canvasEdit, [&] {
        shown = true;
        vornX.screenshot(canvasEdit, "operator-canvas-edit");
        vornX.click(canvasEdit, fourCC("canc"));
    });
    vornX.click(kToolbar, fourCC("defn"));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(vornX.isShown(canvasEdit));
    EXPECT_TRUE(vornX.isShown(kReview));
}

// In school photography the order summary of the student shown opens from the school window's
// Summary button and from the Review menu.
TEST(VornXCommandsAsOperator, TheSchoolWindowAndTheReviewMenuOpenTheOrderSummary) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    getMyInputPrefs()->schoolPhotographyMode = 1;
    const OSType school = fourCC("spho");
    vornX.chooseMenu("Review", "School Photography Window");
    ASSERT_TRUE(vornX.waitForWindow(school));

    std::vector<std::filesystem::path> fed;
    ASSERT_EQ(feedHotFolder(vornX.demo().samples, vornX.demo().hotFolder, &fed), noErr);
    ASSERT_TRUE(vornX.runUntil(
        [&] {
            const TVORNFileHandler* sitting = getCurrentInputHandler();
            return sitting && sitting->GetNumberOfFiles() == long(fed.size());
        },
        std::chrono::seconds(30)));

    const OSType summary = fourCC("osum");
    struct tCase {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<tCase> cases = {
        {"the Summary button", [&] { vornX.click(school, fourCC("summ")); }},
        {"Review > Order Summary", [&] { vornX.chooseMenu("Review", "Order Summary"); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        vornX.whenPosed(summary, [&] {
            shown = true;
            vornX.screenshot(summary, "operator-order-summary");
            vornX.click(summary, fourCC("ok  "));
        });
        c.act();
        vornX.settle();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(vornX.isShown(summary));
    }
}

} // namespace
