// The review window's commands as an operator reaches them in vorn-x (support/OperatorSession.h):
// the demo sitting's review window, its Review menu, its buttons, its print toolbar and its
// palettes, with the captures fed through the demo's hot folder.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "review/ImagePopupCommands.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/SlideShow.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/KeptRecord.h"

#include <gtest/gtest.h>

#include <Qt>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::test::CKeptRecord;
using vorn::test::COperatorSession;
using vorn::test::tShownMenuItem;

using namespace vorn::test::station;

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Whether the window posed when `act` ran; it is photographed and cancelled.
bool posedAndCancelled(COperatorSession& vornX, OSType window, const std::string& screenshot,
                       const std::function<void()>& act) {
    bool posed = false;
    vornX.whenPosed(window, [&] {
        posed = true;
        vornX.screenshot(window, screenshot);
        vornX.click(window, fourCC("canc"));
    });
    act();
    EXPECT_FALSE(vornX.isShown(window));
    return posed;
}

// The demo sitting with the samples in it.
long sittingWithCaptures(COperatorSession& vornX) {
    EXPECT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    return vornX.feedCaptures();
}

// The palettes of the Review menu open beside the review window on what it shows.
TEST(ReviewCommandsAsOperator, TheReviewMenusPalettesOpenOnTheShownImage) {
    COperatorSession vornX;
    ASSERT_GE(sittingWithCaptures(vornX), 3);
    struct tCase {
        const char* item;
        OSType window;
        const char* screenshot;
        std::function<void()> seen;
    };
    const OSType info = fourCC("fiin");
    const OSType values = fourCC("rgbw");
    const std::vector<tCase> cases = {
        {"Colour Values", values, "operator-colour-values",
         [&] {
             // The colour under the mouse over the shown picture, and where it is.
             vornX.hover(kReview, fourCC("cpic"));
             int sum = 0;
             for (OSType value : {fourCC("red "), fourCC("gree"), fourCC("blue")})
                 sum += std::stoi(vornX.textOf(values, value));
             EXPECT_GT(sum, 0) << "the samples are nowhere black";
             EXPECT_GT(std::stoi(vornX.textOf(values, fourCC("horz"))), 0);
             EXPECT_GT(std::stoi(vornX.textOf(values, fourCC("vert"))), 0);
         }},
        {"File Information", info, "operator-file-information",
         [&] {
             const TPreviewImageWindow* review = findPreviewImageWindow();
             ASSERT_NE(review, nullptr);
             const TImageFileObject* shown = getCurrentInputHandler()->GetImage(review->GetShownPosition());
             ASSERT_NE(shown, nullptr);
             EXPECT_EQ(vornX.textOf(info, fourCC("flnm")), shown->GetFileName().toUtf8());
             EXPECT_NE(vornX.textOf(info, fourCC("wdth")), "0") << "the pixel size is known";
         }},
        {"Slide Show", kSlideControlWindowID, "operator-slide-show-controls",
         [&] { EXPECT_TRUE(contains(vornX.textOf(kSlideControlWindowID, fourCC("stat")), "[Start]")); }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.item);
        vornX.activate(kReview);
        vornX.chooseMenu("Review", c.item);
        ASSERT_TRUE(vornX.waitForWindow(c.window));
        c.seen();
        vornX.screenshot(c.window, c.screenshot);
    }
    vornX.screenshot(kReview, "operator-review-with-palettes");
}

// Start and Stop on the controls; closed while the show runs, or after Stop, the controls come
// back from the menu offering to start, never telling how to stop a show that is over.
TEST(ReviewCommandsAsOperator, TheSlideShowControlsComeBackReadyToStart) {
    COperatorSession vornX;
    ASSERT_GE(sittingWithCaptures(vornX), 3);
    const OSType controls = kSlideControlWindowID;
    const OSType start = fourCC("star");
    const auto offersToStart = [&] {
        const std::string status = vornX.textOf(controls, fourCC("stat"));
        EXPECT_TRUE(contains(status, "[Start]")) << status;
        EXPECT_EQ(vornX.textOf(controls, start), "&Start");
    };
    struct tCase {
        const char* name;
        bool stopFirst;
    };
    for (const tCase c : {tCase{"stopped, then closed", true}, tCase{"closed while running", false}}) {
        SCOPED_TRACE(c.name);
        vornX.activate(kReview);
        vornX.chooseMenu("Review", "Slide Show");
        ASSERT_TRUE(vornX.waitForWindow(controls));
        offersToStart();
        const long shown = findPreviewImageWindow()->GetShownPosition();
        vornX.click(controls, start);
        EXPECT_TRUE(isSlideShowActive());
        EXPECT_TRUE(vornX.runUntil([&] { return findPreviewImageWindow()->GetShownPosition() != shown; },
                                   std::chrono::seconds(20)))
            << "the show steps the review window to another image";
        const std::string running = vornX.textOf(controls, fourCC("stat"));
        EXPECT_TRUE(contains(running, "[Stop]")) << running;
        EXPECT_EQ(vornX.textOf(controls, start), "&Stop");
        if (c.stopFirst) {
            vornX.click(controls, start);
            EXPECT_FALSE(isSlideShowActive());
            EXPECT_TRUE(vornX.isShown(controls)) << "a stopped show keeps its controls";
            offersToStart();
            vornX.screenshot(controls, "operator-slide-show-stopped");
        }
        vornX.click(controls, fourCC("clos"));
        EXPECT_FALSE(isSlideShowActive());
        EXPECT_FALSE(vornX.isShown(controls));
    }
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Slide Show");
    ASSERT_TRUE(vornX.waitForWindow(controls));
    offersToStart();
}

// Settings… on the slide show's controls opens the settings on the slide-show panel, whether the
// show runs, is paused or was stopped, and whether the settings are cancelled or confirmed: the
// sitting goes on in its review window with its images, and the controls stay.
TEST(ReviewCommandsAsOperator, SettingsOnTheSlideShowControlsOpensTheSettingsAndKeepsTheSitting) {
    COperatorSession vornX;
    const long images = sittingWithCaptures(vornX);
    ASSERT_GE(images, 3);
    const std::filesystem::path sitting = vornX.sittingFolder();
    const OSType controls = kSlideControlWindowID;
    const OSType preferences = fourCC("pref");
    struct tCase {
        const char* name;
        std::function<void()> toState;
        const char* answer;
    };
    const std::vector<tCase> cases = {
        {"running, cancelled", [&] { vornX.click(controls, fourCC("star")); }, "canc"},
        {"running, confirmed", [] {}, "ok  "},
        {"paused", [&] { vornX.click(controls, fourCC("paus")); }, "canc"},
        {"stopped", [&] { vornX.click(controls, fourCC("star")); }, "ok  "},
    };
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Slide Show");
    ASSERT_TRUE(vornX.waitForWindow(controls));
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.toState();
        vornX.settle();
        const bool wasActive = isSlideShowActive();
        bool posed = false;
        vornX.whenPosed(preferences, [&] {
            posed = true;
            EXPECT_EQ(gLastSelectedPreference, getItemNumberFromConstant(kSlideShowPanel)) << "on the slide-show panel";
            EXPECT_TRUE(vornX.isShown(kReview)) << "the review window stays while the settings are up";
            vornX.click(preferences, fourCCFromString(c.answer));
        });
        vornX.click(controls, fourCC("sett"));
        EXPECT_TRUE(vornX.runUntil([&] { return posed; })) << "the settings never opened";
        vornX.settle();
        EXPECT_TRUE(vornX.isShown(kReview)) << "the sitting was ended";
        EXPECT_FALSE(vornX.isShown(kMain));
        EXPECT_EQ(vornX.sittingFolder(), sitting);
        ASSERT_NE(getCurrentInputHandler(), nullptr);
        EXPECT_EQ(getCurrentInputHandler()->GetNumberOfFiles(), images);
        EXPECT_EQ(isSlideShowActive(), wasActive);
        EXPECT_TRUE(vornX.isShown(controls));
    }
}

// One-Up keeps each image's turn in its file: the three resets turn back the shown image, the
// marked ones or all of them, and leave the others as the operator turned them.
TEST(ReviewCommandsAsOperator, TheOneUpResetsTurnBackTheImagesTheyAreFor) {
    CKeptRecord input(getMyInputPrefs());
    COperatorSession vornX;
    input->keepImageProperties = 1; // Input settings: keep the image's settings with it
    const long images = sittingWithCaptures(vornX);
    ASSERT_GE(images, 3);
    vornX.choose(kToolbar, fourCC("mode"), "One-Up");
    TPreviewImageWindow& review = *findPreviewImageWindow();
    ASSERT_EQ(review.GetMode(), kOneUpReviewMode);
    TVORNFileHandler& sitting = *getCurrentInputHandler();
    const auto rotations = [&] {
        std::vector<short> turned;
        for (long n = 1; n <= images; ++n)
            turned.push_back(sitting.GetImage(n)->GetRotation());
        return turned;
    };
    const std::vector<short> upright = rotations();
    // Each image turned with 'p', from the last to the first.
    vornX.activate(kReview);
    vornX.key(Qt::Key_End);
    for (long n = images; n >= 1; --n) {
        ASSERT_EQ(review.GetShownPosition(), n);
        vornX.key(Qt::Key_P);
        ASSERT_NE(sitting.GetImage(n)->GetRotation(), upright[size_t(n - 1)]) << "image " << n << " turned";
        if (n > 1)
            vornX.key(Qt::Key_Left);
    }
    const std::vector<short> turned = rotations();
    vornX.screenshot(kReview, "operator-one-up-turned");

    struct tCase {
        const char* item;
        std::vector<long> upright; // the images back as they came, the others still turned
        std::function<void()> before;
    };
    const std::vector<tCase> cases = {
        {"Reset This Image", {1}, [] {}},
        {"Reset the Marked Images",
         {1, 2},
         [&] {
             const OSType range = fourCC("mrng");
             vornX.whenPosed(range, [&] {
                 vornX.click(range, fourCC("from"));
                 vornX.key(Qt::Key_A, Qt::ControlModifier);
                 vornX.type("2");
                 vornX.click(range, fourCC("toim"));
                 vornX.key(Qt::Key_A, Qt::ControlModifier);
                 vornX.type("2");
                 vornX.click(range, fourCC("ok  "));
             });
             vornX.chooseMenu("Review", "Mark a Range");
             ASSERT_EQ(sitting.GetNumberOfMarkedImages(), 1);
         }},
        {"Reset All Images", {}, [] {}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.item);
        c.before();
        vornX.chooseMenu("Review", c.item);
        std::vector<short> expected = c.upright.empty() ? upright : turned;
        for (long n : c.upright)
            expected[size_t(n - 1)] = upright[size_t(n - 1)];
        EXPECT_EQ(rotations(), expected);
    }
}

// The adjustment button wants the setting that keeps adjustments with the images; with it, it
// opens the panel on the image shown.
TEST(ReviewCommandsAsOperator, TheAdjustmentButtonOpensThePanelOnceTheSettingIsOn) {
    CKeptRecord barcode(getMyBarcodeAppPrefs());
    CKeptRecord oneUp(getMyNewOneUpPrefs());
    COperatorSession vornX;
    ASSERT_GE(sittingWithCaptures(vornX), 3);
    barcode->doDisplayMessageToUser = 1; // messages shown, not only logged
    oneUp->useCoreImageColorAdjust = 0;
    vornX.answerAlert(1001, "OK");
    vornX.click(kReview, fourCC("colr"));
    ASSERT_FALSE(vornX.alertsShown().empty());
    EXPECT_TRUE(contains(vornX.alertsShown().back(), "Preference NOT Turned ON!")) << vornX.alertsShown().back();

    oneUp->useCoreImageColorAdjust = 1;
    EXPECT_TRUE(posedAndCancelled(vornX, fourCC("adjp"), "operator-adjustment-panel",
                                  [&] { vornX.click(kReview, fourCC("colr")); }));
}

// The print toolbar's texts menu edits the predefined texts; its image editor button opens the
// sitting's folder in the image editor.
TEST(ReviewCommandsAsOperator, TheToolbarsTextsMenuAndImageEditorButtonReachTheirWork) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_TRUE(posedAndCancelled(vornX, fourCC("edts"), "operator-edit-texts",
                                  [&] { vornX.choose(kToolbar, fourCC("pop7"), "Edit Texts"); }));

    std::vector<std::filesystem::path> opened;
    vorn::CInstallations editor;
    editor.Install(gImageEditorStart, tImageEditorStart([&](const FSSpec& file) {
                       std::filesystem::path path;
                       EXPECT_EQ(pathFromFSSpec(&file, &path), noErr);
                       opened.push_back(path);
                       return noErr;
                   }));
    vornX.click(kToolbar, fourCC("test"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::filesystem::canonical(opened[0]), std::filesystem::canonical(vornX.sittingFolder()));
}

// A modal window of the review window leaves the Review menu as it was; a quit a companion sends
// while it is up neither takes the operator's answer away nor brings the main window over it, and
// goes through once it is answered.
TEST(ReviewCommandsAsOperator, AModalWindowLeavesTheReviewMenuAsItWasAndAQuitWaitsForIt) {
    COperatorSession vornX;
    ASSERT_GE(sittingWithCaptures(vornX), 3);
    const OSType range = fourCC("mrng");
    const auto states = [&] {
        std::vector<std::string> shown;
        for (const tShownMenuItem& item : vornX.menuItems("Review"))
            shown.push_back(item.text + (item.enabled ? "" : " (dimmed)"));
        return shown;
    };
    const std::vector<std::string> before = states();
    vornX.whenPosed(range, [&] { vornX.click(range, fourCC("canc")); });
    vornX.chooseMenu("Review", "Mark a Range");
    EXPECT_FALSE(vornX.isShown(range));
    EXPECT_EQ(states(), before);

    bool waited = false;
    vornX.whenPosed(range, [&] {
        vornX.messageFromCompanion(fourCC("aevt"), fourCC("quit"));
        EXPECT_FALSE(vornX.isShown(fourCC("main"))) << "the main window came over the question";
        EXPECT_TRUE(vornX.isShown(range));
        EXPECT_FALSE(vornX.hasQuit());
        waited = !vornX.hasQuit();
        vornX.screenshot(range, "operator-mark-range-during-quit");
        vornX.click(range, fourCC("canc"));
    });
    vornX.answerAlert(1054, "Keep"); // the sitting's end asks about the captures left in the hot folder
    vornX.chooseMenu("Review", "Mark a Range");
    EXPECT_TRUE(waited);
    EXPECT_TRUE(vornX.runUntil([&] { return vornX.hasQuit(); })) << "the quit went through once answered";
}

} // namespace
