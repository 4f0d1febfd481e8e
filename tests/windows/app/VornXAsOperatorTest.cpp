// vorn-x as an operator drives it (support/OperatorSession.h): the program's own wiring on the
// demo data folder, reached only through its menu bar, its controls, its keys and its alerts.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "app/DesktopOpening.h"
#include "app/OperationsManual.h"
#include "app/QuitSignals.h"
#include "windows/app/AboutBox.h"
#include "platform/defaults/DefaultsDomain.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <Qt>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

using vorn::test::COperatorSession;
using vorn::test::tShownMenuItem;

using namespace vorn::test::station;

// The failures an act reports, instead of failing this test with them.
std::vector<std::string> failuresOf(const std::function<void()>& act) {
    testing::TestPartResultArray results;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        try {
            act();
        } catch (const std::runtime_error&) {
            // The act stops at its failure.
        }
    }
    std::vector<std::string> messages;
    for (int index = 0; index < results.size(); ++index)
        messages.push_back(results.GetTestPartResult(index).message());
    return messages;
}

std::optional<tShownMenuItem> shownItem(COperatorSession& vornX, std::string_view menu, std::string_view item) {
    for (const tShownMenuItem& shown : vornX.menuItems(menu))
        if (shown.text == item)
            return shown;
    return std::nullopt;
}

// The demo settings start a sitting with the review window; Escape in it ends the sitting for the
// main window.
void backToTheMainWindow(COperatorSession& vornX) {
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    ASSERT_FALSE(vornX.isShown(kReview));
}

TEST(VornXAsOperator, EscapeEndsTheDemoSittingAndStartSittingBeginsAnother) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    vornX.screenshot(kReview, "operator-demo-sitting");
    backToTheMainWindow(vornX);
    EXPECT_EQ(vornX.activeWindow(), kMain);
    vornX.screenshot(kMain, "operator-main-window");

    vornX.click(kMain, fourCC("stsi"));
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_EQ(vornX.activeWindow(), kReview);
}

TEST(VornXAsOperator, TheAboutButtonsAndTheHelpMenuShowTheAboutBoxWhichOkCloses) {
    COperatorSession vornX;
    backToTheMainWindow(vornX);
    const OSType about = fourCC("abtw");
    struct tCase {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<tCase> cases = {
        {"About Vorn-X", [&] { vornX.click(kMain, fourCC("bout")); }},
        {"the product name", [&] { vornX.click(kMain, fourCC("abou")); }},
        {"Help > About Vorn-X", [&] { vornX.chooseMenu("Help", "About Vorn-X"); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string version;
        vornX.whenPosed(about, [&] {
            version = vornX.textOf(about, fourCC("txt2"));
            vornX.screenshot(about, "operator-about-box");
            vornX.click(about, fourCC("ok  "));
        });
        c.act();
        EXPECT_EQ(version, "2.1.1 13") << "the about box was up";
        EXPECT_FALSE(vornX.isShown(about));
        EXPECT_TRUE(vornX.isShown(kMain));
    }
}

TEST(VornXAsOperator, TheHelpMenuOpensTheUpdatePageAndTheManual) {
    COperatorSession vornX;
    backToTheMainWindow(vornX);
    std::vector<std::string> opened;
    vorn::CInstallations recording;
    recording.Install(gUrlOpener, [&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    vornX.chooseMenu("Help", "Software Updates");
    EXPECT_EQ(opened, std::vector<std::string>{kUpdatePageAddress});
    opened.clear();
    const bool installed = std::filesystem::exists(operationsManualPath());
    if (!installed)
        vornX.answerAlert(1001, "OK"); // the manual that is not there is named
    vornX.chooseMenu("Help", "Operations Manual");
    if (installed)
        EXPECT_EQ(opened.size(), 1u) << "the manual goes to the desktop";
    else
        EXPECT_TRUE(opened.empty());
}

TEST(VornXAsOperator, ADimmedOrMissingItemIsRefusedNamingIt) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    // The demo sitting holds no image yet: nothing is marked to delete.
    const std::optional<tShownMenuItem> deleteMarked = shownItem(vornX, "Images", "Delete Marked");
    ASSERT_TRUE(deleteMarked);
    EXPECT_FALSE(deleteMarked->enabled);
    EXPECT_TRUE(shownItem(vornX, "Images", "Mark All")->enabled);

    struct tCase {
        const char* menu;
        const char* item;
        const char* failure;
    };
    const tCase cases[] = {
        {"Images", "Delete Marked…", "the menu item \"Images\" > \"Delete Marked…\" is dimmed"},
        {"Images", "Delete Nothing", "\"Images\" > \"Delete Nothing\" is not on the menu; it shows \"Mark All\""},
        {"Nowhere", "Quit", "the menu bar has no menu \"Nowhere\"; it has \"File\""},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.item);
        const std::vector<std::string> failures = failuresOf([&] { vornX.chooseMenu(c.menu, c.item); });
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures.front().find(c.failure), std::string::npos) << failures.front();
    }
    EXPECT_TRUE(vornX.isShown(kReview)) << "nothing was chosen";
    EXPECT_TRUE(vornX.menuItems("Images").size() > 1) << "and the menus still open";
}

TEST(VornXAsOperator, ADimmedOrHiddenControlIsRefusedNamingIt) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    // The demo station sells no packages, so the print toolbar's package popup is dimmed.
    const OSType packages = fourCC("pack");
    ASSERT_FALSE(vornX.isEnabled(kToolbar, packages));
    const std::string refusal =
        std::string("the control 'pack' of the window 'swmd' is ") + (vornX.isShown(kToolbar, packages) ? "dimmed" : "hidden");
    std::vector<std::string> failures = failuresOf([&] { vornX.click(kToolbar, packages); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures.front().find(refusal), std::string::npos) << failures.front();

    backToTheMainWindow(vornX);
    failures = failuresOf([&] { vornX.click(kReview, fourCC("ok  ")); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures.front().find("the window 'prev' is not shown"), std::string::npos);
}

TEST(VornXAsOperator, TheFileMenuAndControlMReturnFromTheReviewWindowToTheMainWindow) {
    COperatorSession vornX;
    struct tCase {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<tCase> cases = {
        {"File > Return to Main Window", [&] { vornX.chooseMenu("File", "Return to Main Window"); }},
        {"Ctrl+M", [&] { vornX.key(Qt::Key_M, Qt::ControlModifier); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        c.act();
        EXPECT_TRUE(vornX.waitForWindow(kMain));
        EXPECT_FALSE(vornX.isShown(kReview));
        vornX.click(kMain, fourCC("stsi")); // a sitting again for the next way
    }
}

// Close Window closes the active window: the slide show's controls, which take the activation,
// in front of the review window; never the capture status shown in front of it without taking
// the activation, where the review window ends as Return to Main Window ends it; from the main
// window the utilities window. By the File menu and by its key alike.
TEST(VornXAsOperator, CloseWindowClosesTheActiveWindowNotTheCaptureStatusInFrontOfIt) {
    COperatorSession vornX;
    constexpr OSType slideControls = fourCC("slid");
    constexpr OSType captureStatus = fourCC("cams");
    constexpr OSType utilities = fourCC("utwn");
    const std::function<void()> byMenu = [&] { vornX.chooseMenu("File", "Close Window"); };
    const std::function<void()> byKey = [&] { vornX.key(Qt::Key_W, Qt::ControlModifier); };
    const struct {
        const char* name;
        std::function<void()> open;
        OSType opened;
        const std::function<void()>& close;
        OSType closed; // the window that goes
        OSType stays;  // the window left to work in
    } cases[] = {
        {"slide show's controls", [&] { vornX.chooseMenu("Review", "Slide Show"); }, slideControls, byMenu,
         slideControls, kReview},
        {"capture status, File menu", [&] { vornX.chooseMenu("Camera", "Camera Status"); }, captureStatus, byMenu,
         kReview, kMain},
        {"capture status, Ctrl+W", [&] { vornX.chooseMenu("Camera", "Camera Status"); }, captureStatus, byKey,
         kReview, kMain},
        {"utilities", [&] { vornX.click(kMain, fourCC("util")); }, utilities, byMenu, utilities, kMain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stays == kReview || c.closed == kReview) {
            if (!vornX.isShown(kReview))
                vornX.click(kMain, fourCC("stsi"));
            ASSERT_TRUE(vornX.waitForWindow(kReview));
        }
        c.open();
        ASSERT_TRUE(vornX.waitForWindow(c.opened));
        c.close();
        EXPECT_TRUE(vornX.runUntil([&] { return !vornX.isShown(c.closed); }))
            << "'" << fourCCToString(c.closed) << "' was not the window closed";
        EXPECT_TRUE(vornX.waitForWindow(c.stays));
    }
}

TEST(VornXAsOperator, ControlCommaOpensThePreferencesWhichCancelCloses) {
    COperatorSession vornX;
    backToTheMainWindow(vornX);
    bool shown = false;
    vornX.whenPosed(fourCC("pref"), [&] {
        shown = true;
        vornX.screenshot(fourCC("pref"), "operator-preferences");
        vornX.click(fourCC("pref"), fourCC("canc"));
    });
    vornX.key(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(vornX.isShown(fourCC("pref")));
    EXPECT_TRUE(vornX.isShown(kMain));
}

// The samples land in the demo's hot folder as from a camera; once the sitting holds them the
// Review menu's Mark a Range asks from and to, and marks what the operator typed.
TEST(VornXAsOperator, CapturesReachTheSittingAndTheReviewMenuMarksARange) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_FALSE(shownItem(vornX, "Review", "Mark a Range")->enabled) << "no image yet";
    std::vector<std::filesystem::path> fed;
    ASSERT_EQ(feedHotFolder(vornX.demo().samples, vornX.demo().hotFolder, &fed), noErr);
    const long samples = long(fed.size());
    ASSERT_GE(samples, 3);
    ASSERT_TRUE(vornX.runUntil(
        [&] {
            const TVORNFileHandler* sitting = getCurrentInputHandler();
            return sitting && sitting->GetNumberOfFiles() == samples;
        },
        std::chrono::seconds(30)))
        << "the captures settle and enter the sitting";

    const OSType dialog = fourCC("mrng");
    vornX.whenPosed(dialog, [&] {
        EXPECT_EQ(vornX.textOf(dialog, fourCC("toim")), std::to_string(samples)) << "up to the last image";
        vornX.click(dialog, fourCC("from"));
        vornX.key(Qt::Key_A, Qt::ControlModifier);
        vornX.type("2");
        vornX.screenshot(dialog, "operator-mark-range");
        vornX.click(dialog, fourCC("ok  "));
    });
    vornX.chooseMenu("Review", "Mark a Range");
    TVORNFileHandler& sitting = *getCurrentInputHandler();
    EXPECT_EQ(sitting.GetNumberOfMarkedImages(), samples - 1);
    EXPECT_FALSE(sitting.GetImage(1)->IsImageMarked());
    EXPECT_TRUE(sitting.GetImage(2)->IsImageMarked());
    EXPECT_TRUE(shownItem(vornX, "Images", "Unmark All")->enabled);
    vornX.screenshot(kReview, "operator-review-marked");
}

// The Quit button, Escape and the close box of the main window ask alert 1000; its Cancel keeps the
// station running, its Quit ends it.
TEST(VornXAsOperator, QuitEscapeAndTheCloseBoxAskAndOnlyQuitEndsTheProgram) {
    COperatorSession vornX;
    backToTheMainWindow(vornX);
    struct tCase {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<tCase> cases = {
        {"the Quit button", [&] { vornX.click(kMain, fourCC("quit")); }},
        {"Escape", [&] { vornX.key(Qt::Key_Escape); }},
        {"the close box", [&] { vornX.closeBox(kMain); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t asked = vornX.alertsShown().size();
        vornX.answerAlert(1000, "Cancel");
        c.act();
        ASSERT_EQ(vornX.alertsShown().size(), asked + 1);
        EXPECT_EQ(vornX.alertsShown().back(), "Do you want to quit Vorn-X?");
        EXPECT_FALSE(vornX.hasQuit());
        EXPECT_TRUE(vornX.isShown(kMain));
    }
    vornX.answerAlert(1000, "Quit");
    vornX.click(kMain, fourCC("quit"));
    EXPECT_TRUE(vornX.hasQuit());
}

// A quit signal that comes while the operator has a modal window up ends that window and the
// program as a quit does, its settings saved.
TEST(VornXAsOperator, SigtermWhileAModalWindowIsUpEndsTheProgramWithItsSettingsSaved) {
    COperatorSession vornX;
    const CQuitOnSignals quitOnSignals; // as the program's main holds it
    ASSERT_TRUE(quitOnSignals.IsInstalled());
    backToTheMainWindow(vornX);
    const std::filesystem::path settings = defaultsDomainFile("vorn-x");
    ASSERT_TRUE(std::filesystem::exists(settings)) << settings;
    std::filesystem::remove(settings);
    bool posed = false;
    vornX.whenPosed(fourCC("pref"), [&] {
        posed = true;
        std::raise(SIGTERM);
    });
    vornX.key(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(posed);
    EXPECT_TRUE(vornX.runUntil([&] { return vornX.hasQuit(); })) << "the signal ended the program";
    EXPECT_FALSE(vornX.isShown(fourCC("pref")));
    EXPECT_TRUE(std::filesystem::exists(settings)) << "the settings were saved on the way out";
}

TEST(VornXAsOperator, FileQuitAndControlQAskAndQuit) {
    COperatorSession vornX;
    backToTheMainWindow(vornX);
    vornX.answerAlert(1000, "Cancel");
    vornX.chooseMenu("File", "Quit");
    EXPECT_FALSE(vornX.hasQuit());
    vornX.answerAlert(1000, "Quit");
    vornX.key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(vornX.hasQuit());
}

// Quit from the review window ends the sitting as the return to the main window does, then asks
// and quits; cancelled, the operator is left at the main window with the sitting ended.
TEST(VornXAsOperator, QuitFromTheReviewWindowEndsTheSittingAndQuits) {
    struct tCase {
        const char* name;
        std::function<void(COperatorSession&)> act;
    };
    const std::vector<tCase> cases = {
        {"File Quit", [](COperatorSession& vornX) { vornX.chooseMenu("File", "Quit"); }},
        {"Ctrl+Q", [](COperatorSession& vornX) { vornX.key(Qt::Key_Q, Qt::ControlModifier); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        COperatorSession vornX;
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        const size_t asked = vornX.alertsShown().size();
        vornX.answerAlert(1000, "Cancel");
        c.act(vornX);
        ASSERT_EQ(vornX.alertsShown().size(), asked + 1) << "the quit was asked from the review window";
        EXPECT_EQ(vornX.alertsShown().back(), "Do you want to quit Vorn-X?");
        EXPECT_FALSE(vornX.hasQuit());
        EXPECT_FALSE(vornX.isShown(kReview)) << "the sitting ended on the way";
        EXPECT_TRUE(vornX.isShown(kMain));

        vornX.click(kMain, fourCC("stsi"));
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        vornX.answerAlert(1000, "Quit");
        c.act(vornX);
        EXPECT_TRUE(vornX.runUntil([&] { return vornX.hasQuit(); })) << "one Quit from the review window quits";
    }
}

} // namespace
