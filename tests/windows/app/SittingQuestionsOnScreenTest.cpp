// The sitting's questions in their windows, as vorn-x asks them on a display: a sitting started
// from the main window asks for its folder's name (and again, after "Other Name", for another
// one), the photographer's ID and the base name in windows the operator types into; the other
// questions' windows answer what the operator chose, and Cancel, Escape and the close box cancel.

#include "support/DemoFolderForTest.h"
#include "support/StationOnDisplay.h"

#include "app/CurrentInputHandler.h"
#include "windows/app/MainWindow.h"
#include "windows/app/SittingQuestionsOnScreen.h"
#include "capture/CameraHandler.h"
#include "demo/DemoDataFolder.h"
#include "platform/files/FileSpecs.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/review/PreviewImageWindow.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingFolders.h"
#include "sittings/VORNFileHandler.h"
#include "support/WindowTestKit.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace fs = std::filesystem;
using vorn::test::CWindowKit;
using vorn::test::whilePosed;

namespace {

// Each test plays the operator in a question's window: it first hands whilePosed an act for the
// window's identifier, then makes the call or click that poses the window, and the act types,
// reads and ends the window before the answer reaches the test. One test goes the whole way from
// the main window's button to the sitting's folder and camera numbers; the others call the
// question object directly and check what it returns. The act has to be armed first, because the
// asking call returns only once the window has been answered.
constexpr OSType kFolderNameWindow = fourCC("ctsf");
constexpr OSType kBaseNameWindow = fourCC("bsnw");
constexpr OSType kIDWindow = fourCC("idnw");
constexpr short kOtherName = 2;

// Replaces the text of a field as the operator does: select it all, type over it.
void typeOver(CWindowKit& kit, OSType field, std::string_view text) {
    // key() names no field, so the empty type comes first to put the entry in this one; Ctrl+A
    // then selects what stands there and the new text replaces it, so that "Smith" becomes "Jones"
    // and not a mix of both.
    kit.type(field, "");
    kit.key(Qt::Key_A, Qt::ControlModifier);
    kit.type(field, text);
}

class SittingQuestionsOnScreen : public StationOnDisplayFixture<> {
protected:
    // Points the station at a demo folder made under the test's own root. gtest's ASSERT macros
    // cannot stand in a function that returns a value, so a failed preparation is reported by
    // EXPECT and the options still go back to the caller.
    tStartupOptions StartupOptions() override {
        const tDemoPrepareResult prepared = vorn::test::prepareDemoFolderForTest(fRoot / "demo");
        EXPECT_EQ(prepared.error, noErr) << prepared.failure;
        tStartupOptions startup = options();
        startup.dataFolder = prepared.places.folder;
        startup.importSettings = prepared.places.settingsFile;
        return startup;
    }
    void SetUp() override {
        StationOnDisplayFixture::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so this has to ask
        // before it installs anything on a station that did not start.
        if (HasFatalFailure())
            return;
        // As vorn-x installs them on a display.
        fInstallations.Install(gSittingQuestions, static_cast<MSittingQuestions*>(&fQuestions));
    }
    // Acts that no window took up are dropped first: they may hold references to a test's locals,
    // which are gone by now, and closing the windows must not run them. The sitting's windows
    // close next, while the base fixture's station still stands.
    void TearDown() override {
        vorn::test::forgetPosedActs();
        fWindows.CloseSittingWindows();
        StationOnDisplayFixture::TearDown();
    }

    fs::path mainFolder() const { return folderFormPath(mainImagesFolder()); }

    TSittingQuestionsOnScreen fQuestions;
};

// Four windows come up in a chain: the folder name twice, the ID and the base name. The outer acts
// are all armed before the click that starts the sitting, since the windows follow one another
// with no return to the test body in between.
TEST_F(SittingQuestionsOnScreen, ASittingStartedFromTheMainWindowAsksInWindowsAndOtherNameAsksAgain) {
    // The demo's station starts its sitting by itself; the operator ends it and starts another
    // from the main window with settings that ask.
    if (fWindows.ReviewWindow()) {
        CWindowKit(*fWindows.ReviewWindow()).key(Qt::Key_Escape);
        vorn::test::runPostedCommands();
    }
    ASSERT_TRUE(fWindows.MainWindowShown());
    tStartSittingPrefStruct& start = *getMyStartSittingPrefs();
    start.sittingFolderMode = kSittingFolderNamed;
    start.folderNameMode = 0;
    start.fixedFolderName.assign("Smith");
    start.doNotPrompt = 0;
    start.copyImages.copyToSittingFolder = 1;
    start.copyImages.baseName.scheme = kBaseNameSchemeFixedText;
    start.copyImages.baseName.fixedText.assign("Base");
    start.copyImages.baseName.numberingMode = 2;
    start.copyImages.askPhotographerID = 1;
    start.copyImages.askCardNumber = 0;
    // Making the proposed name exist beforehand is what brings up the alert and so the second
    // round of the question.
    fs::create_directories(mainFolder() / "Smith");

    std::vector<std::string> proposed;
    whilePosed(kFolderNameWindow, [&](TWindow& window) {
        CWindowKit kit(window);
        proposed.push_back(kit.textOf(fourCC("ctnm")));
        kit.screenshot("sitting-folder-name");
        // "Smith" exists: the operator wants another name, and is asked for it.
        THeadlessAlerts::shared().queueAnswer(1005, kOtherName);
        // The second act for the same window is armed from inside the first and before its Return,
        // so that it meets the window's second posing and not the one already up. The Return after
        // it goes through the outer kit and sets off the alert.
        whilePosed(kFolderNameWindow, [&](TWindow& again) {
            CWindowKit kit(again);
            proposed.push_back(kit.textOf(fourCC("ctnm")));
            typeOver(kit, fourCC("ctnm"), "Jones");
            kit.key(Qt::Key_Return);
        });
        kit.key(Qt::Key_Return);
    });
    whilePosed(kIDWindow, [&](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("txt1")), "Please Enter Your Photographer ID:");
        EXPECT_EQ(kit.textOf(fourCC("txt2")), "Note: Maximum of 1 Digit(s).");
        // Of "78" only the 7 stays, and photographer 7 gets the numbers from 7 × 10000 = 70000,
        // which the base name window shows next and the camera starts at in the end.
        kit.type(fourCC("num1"), "78"); // one digit only goes in
        kit.screenshot("sitting-photographer-id");
        kit.key(Qt::Key_Return);
    });
    whilePosed(kBaseNameWindow, [&](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("bsnm")), "Base");
        EXPECT_EQ(kit.textOf(fourCC("stno")), "70000");
        typeOver(kit, fourCC("bsnm"), "Studio");
        kit.click(fourCC("ok  "));
    });
    CWindowKit(*fWindows.MainWindow()).click(fourCC("stsi"));
    vorn::test::runPostedCommands();

    // The call gives the number of acts still waiting. The checks inside the acts cannot show that
    // a window was missing, as an act that never runs fails nothing.
    EXPECT_EQ(vorn::test::forgetPosedActs(), 0u) << "every question was asked";
    EXPECT_EQ(proposed, (std::vector<std::string>{"Smith", "Smith"}));
    EXPECT_TRUE(fs::is_directory(mainFolder() / "Jones")) << "the other name made the sitting's folder";
    const TVORNFileHandler* handler = getCurrentInputHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsStartSitting());
    ASSERT_NE(fWindows.ReviewWindow(), nullptr);
    const TCameraHandler* camera = getCurrentCameraHandler();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetStartValue(), 70000) << "photographer 7's numbers";
}

// The folder name window's own answers: OK with the typed name, Resume, and the ways to cancel.
TEST_F(SittingQuestionsOnScreen, TheFolderNameWindowAnswersAsTheOperatorLeftIt) {
    // `named` is what the caller's string holds afterwards: the typed name for OK, the "Smith"
    // passed in for resume and each way to cancel.
    struct tCase {
        const char* name;
        std::function<void(CWindowKit&)> act;
        tFolderNameAnswer answer;
        std::string named;
    };
    const tCase cases[] = {
        {"typed and OK", [](CWindowKit& kit) { typeOver(kit, fourCC("ctnm"), "Wedding"); kit.click(fourCC("ok  ")); },
         tFolderNameAnswer::ok, "Wedding"},
        {"Resume a Sitting", [](CWindowKit& kit) { kit.click(fourCC("resm")); }, tFolderNameAnswer::resume, "Smith"},
        {"Cancel", [](CWindowKit& kit) { kit.click(fourCC("canc")); }, tFolderNameAnswer::cancel, "Smith"},
        {"Escape", [](CWindowKit& kit) { kit.key(Qt::Key_Escape); }, tFolderNameAnswer::cancel, "Smith"},
        {"the close box", [](CWindowKit& kit) { widgetOf(kit.window())->close(); }, tFolderNameAnswer::cancel, "Smith"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        whilePosed(kFolderNameWindow, [&](TWindow& window) {
            CWindowKit kit(window);
            c.act(kit);
        });
        // A new string for each case, as the question writes the typed name into it; "Wedding"
        // from the first case would otherwise be passed on to the next.
        Str255 name("Smith");
        EXPECT_EQ(fQuestions.AskFolderName(name), c.answer);
        EXPECT_EQ(name.toUtf8(), c.named);
    }
}

// Window 1188: each set's button carries the set's name and answers its number.
TEST_F(SittingQuestionsOnScreen, TheSettingsSetWindowAnswersTheSetChosen) {
    // The answer is the set's number from 1, and 0 for both ways to cancel.
    struct tCase {
        const char* name;
        std::function<void(CWindowKit&)> act;
        short answer;
    };
    const tCase cases[] = {
        {"the first set", [](CWindowKit& kit) { kit.click(fourCC("com1")); }, 1},
        {"the second set", [](CWindowKit& kit) { kit.click(fourCC("com2")); }, 2},
        {"Return takes the first", [](CWindowKit& kit) { kit.key(Qt::Key_Return); }, 1},
        {"Cancel", [](CWindowKit& kit) { kit.click(fourCC("canc")); }, 0},
        {"Escape", [](CWindowKit& kit) { kit.key(Qt::Key_Escape); }, 0},
    };
    bool shot = false;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        whilePosed(fourCC("cmbs"), [&](TWindow& window) {
            CWindowKit kit(window);
            EXPECT_EQ(kit.textOf(fourCC("com1")), "Hot Folder - Weddings");
            EXPECT_EQ(kit.textOf(fourCC("com2")), "Canon - Portraits");
            if (!std::exchange(shot, true))
                kit.screenshot("sitting-settings-set");
            c.act(kit);
        });
        EXPECT_EQ(fQuestions.ChooseSettingsSet(Str255("Hot Folder - Weddings"), Str255("Canon - Portraits")), c.answer);
    }
}

// The digit limit is the third argument of AskID: with 2, "1234" stops at "12" and the answer is
// 12.
TEST_F(SittingQuestionsOnScreen, TheIDWindowTakesNoMoreDigitsThanAskedAndCancels) {
    short id = -1;
    whilePosed(kIDWindow, [](TWindow& window) {
        CWindowKit kit(window);
        kit.type(fourCC("num1"), "1234");
        EXPECT_EQ(kit.textOf(fourCC("num1")), "12");
        kit.key(Qt::Key_Return);
    });
    EXPECT_TRUE(fQuestions.AskID(Str255("Please Enter The PC-Card ID:"), Str255("Note"), 2, &id));
    EXPECT_EQ(id, 12);

    whilePosed(kIDWindow, [](TWindow& window) { CWindowKit(window).key(Qt::Key_Escape); });
    // Put back to -1 so that the last check shows a cancelled question leaves the caller's number
    // alone; with the 12 from before, the same number written again would go unnoticed.
    id = -1;
    EXPECT_FALSE(fQuestions.AskID(Str255("Please Enter The PC-Card ID:"), Str255("Note"), 2, &id));
    EXPECT_EQ(id, -1);
}

// The backup's folders: its destination window on the folder kept, and the new subfolder's name.
TEST_F(SittingQuestionsOnScreen, TheBackupWindowsAnswerTheFolderAndTheNewName) {
    const fs::path backups = fRoot / "Backups";
    fs::create_directories(backups);
    FSSpec kept;
    ASSERT_EQ(myMakeFSSpecFromPath(backups, &kept), noErr);
    // The spec made from the path names the folder as an item of its parent; the question takes
    // the folder form, built from the volume and the folder's own directory ID.
    const FSSpec keptFolder = folderForm(kept.vRefNum, GetFolderDirID(&kept));

    whilePosed(fourCC("dstw"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.window().GetTitle(), "Backup Folder 2");
        EXPECT_EQ(kit.textOf(fourCC("fldr")), "Backups");
        kit.screenshot("sitting-backup-folder");
        kit.click(fourCC("ok  "));
    });
    const std::optional<FSSpec> chosen = fQuestions.ChooseBackupFolder(Str255("Backup Folder 2"), keptFolder);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(folderFormPath(*chosen), backups);

    whilePosed(fourCC("dstw"), [](TWindow& window) { CWindowKit(window).click(fourCC("canc")); });
    EXPECT_FALSE(fQuestions.ChooseBackupFolder(Str255("Backup Folder 2"), keptFolder));

    // A kept folder that is gone, confirmed as it is: no folder, and the operator is told.
    fs::remove(backups);
    // The spec still names the folder just deleted, so OK confirms a folder that no longer exists.
    // fs::remove could take it because it was empty.
    whilePosed(fourCC("dstw"), [](TWindow& window) { CWindowKit(window).click(fourCC("ok  ")); });
    EXPECT_FALSE(fQuestions.ChooseBackupFolder(Str255("Backup Folder 2"), keptFolder));
    EXPECT_NE(toldTheOperator().find("Invalid Directory!"), std::string::npos);

    // The string goes in as the proposal and comes back as the answer: "Smith" in, "Smith Family"
    // out.
    Str255 name("Smith");
    whilePosed(fourCC("nbfw"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_EQ(kit.textOf(fourCC("fold")), "Backups");
        EXPECT_EQ(kit.textOf(fourCC("ctnm")), "Smith");
        typeOver(kit, fourCC("ctnm"), "Smith Family");
        kit.screenshot("sitting-new-backup-folder");
        kit.key(Qt::Key_Return);
    });
    EXPECT_TRUE(fQuestions.AskNewFolderName(Str255("Backups"), name));
    EXPECT_EQ(name.toUtf8(), "Smith Family");
    whilePosed(fourCC("nbfw"), [](TWindow& window) { CWindowKit(window).click(fourCC("canc")); });
    EXPECT_FALSE(fQuestions.AskNewFolderName(Str255("Backups"), name));
}

} // namespace
