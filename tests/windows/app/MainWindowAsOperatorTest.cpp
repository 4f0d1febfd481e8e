// The main window of the running station as an operator uses it (support/OperatorSession.h): its
// review button and popup, the Open Images button as the preview-images setting makes it act, the
// File menu's ways into review and its sitting items, Close Window and Tools > Student Database.
// A file dialog answered in the program's own box tells which operation started (its question),
// and a chosen folder is followed to what the operation makes of it.

#include "support/OperatorSession.h"

#include "app/CurrentInputHandler.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/MenuBar.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/PreviewImageSettings.h"
#include "settings/SettingsPassword.h"
#include "sittings/VORNFileHandler.h"

#include <gtest/gtest.h>

#include <Qt>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::tShownFileDialog;
using vorn::test::tShownMenuItem;

using namespace vorn::test::station;

const OSType kUtilitiesWindow = fourCC("utwn");
const OSType kCustomerStart = fourCC("kios");
const OSType kStudentDatabase = fourCC("ipwd");
// What a review opened without images asks first: the folder of the image to find by its number.
const OSType kImageFolderQuestion = fourCC("kfld");
const OSType kStudentNumberQuestion = fourCC("bcnm");

// The question a file dialog asks: its prompt and whether only a folder can be chosen.
struct tQuestion {
    short prompt;
    bool foldersOnly;
};

constexpr tQuestion kImagesOrFolder{12, false};
constexpr tQuestion kWholeFolder{27, true};

long filesInReview() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetNumberOfFiles() : -1;
}

// The demo settings start a sitting with the review window; Escape in it gives the main window.
void leaveTheDemoSitting(COperatorSession& vornX) {
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
}

// Back from a review window to the main window by its File menu.
void returnToMainWindow(COperatorSession& vornX) {
    vornX.chooseMenu("File", "Return to Main Window");
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    ASSERT_FALSE(vornX.isShown(kReview));
}

// The last file dialog asked what `expected` asks.
void expectLastQuestion(const COperatorSession& vornX, size_t shownBefore, const tQuestion& expected) {
    const std::vector<tShownFileDialog> shown = vornX.fileDialogsShown();
    ASSERT_EQ(shown.size(), shownBefore + 1) << "one file dialog";
    EXPECT_EQ(shown.back().prompt, fileDialogPrompt(expected.prompt));
    EXPECT_EQ(shown.back().foldersOnly, expected.foldersOnly);
}

// The review window opened without images asks for the image to find by its number; the
// operator answers Done, which leaves the review window without images. `asked` tells it came.
void answerImageQuestionWithDone(COperatorSession& vornX, bool& asked) {
    asked = false;
    vornX.whenPosed(kImageFolderQuestion, [&vornX, &asked] {
        asked = true;
        vornX.click(kImageFolderQuestion, fourCC("done"));
    });
}

std::optional<tShownMenuItem> menuItemShown(COperatorSession& vornX, std::string_view menu, std::string_view item) {
    for (const tShownMenuItem& shown : vornX.menuItems(menu))
        if (shown.text == item)
            return shown;
    return std::nullopt;
}

class MainWindowAsOperator : public testing::Test {
protected:
    void SetUp() override { leaveTheDemoSitting(vornX); }
    // The settings a test changes go back for the tests after it in this process.
    void TearDown() override {
        getMyPreviewImagePrefs()->previewImagesAction = fSavedAction;
        getMyDatabasePrefs()->useDatabase = fSavedUseDatabase;
    }

    COperatorSession vornX;
    const SInt16 fSavedAction = getMyPreviewImagePrefs()->previewImagesAction;
    const decltype(tDatabasePrefs::useDatabase) fSavedUseDatabase = getMyDatabasePrefs()->useDatabase;
};

// Review Images beeps, asks for images or a folder, and reviews what was chosen; a cancelled
// question leaves the main window.
TEST_F(MainWindowAsOperator, ReviewImagesReviewsTheChosenFolderAndCancelLeavesTheMainWindow) {
    vornX.answerFileDialog({});
    vornX.click(kMain, fourCC("prim"));
    expectLastQuestion(vornX, 0, kImagesOrFolder);
    EXPECT_EQ(vornX.fileDialogsShown().back().title, "Choose a folder or file(s)…");
    EXPECT_TRUE(vornX.isShown(kMain));
    EXPECT_FALSE(vornX.isShown(kReview));

    resetSysBeepCount();
    vornX.answerFileDialog(vornX.demo().samples);
    vornX.click(kMain, fourCC("prim"));
    EXPECT_EQ(sysBeepCount(), 1);
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_FALSE(vornX.isShown(kMain));
    EXPECT_GE(filesInReview(), 3) << "the demo's samples";
    vornX.screenshot(kReview, "operator-review-images-chosen");
}

// File > Choose Images and Choose Folder are offered on the main window; both ask for images or
// a folder (the whole folder tree with Option held) and review what the operator chose.
TEST_F(MainWindowAsOperator, ChooseImagesAndChooseFolderReviewWhatWasChosen) {
    const std::filesystem::path firstSample = vornX.demo().samples / "IMG_0002.jpg";
    // Several files typed into the name field as the dialog takes them: each name in quotes.
    const std::filesystem::path twoSamples = vornX.demo().samples / "\"IMG_0002.jpg\" \"IMG_0003.jpg\"";
    struct tCase {
        const char* item;
        tQuestion question;
        std::filesystem::path chosen;
        long images; // 0: the folder's, at least 3
    };
    const tCase cases[] = {
        {"Choose Images", kImagesOrFolder, firstSample, 1},
        {"Choose Images", kImagesOrFolder, twoSamples, 2},
        {"Choose Folder", kImagesOrFolder, vornX.demo().samples, 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.item);
        const std::optional<tShownMenuItem> item = menuItemShown(vornX, "File", c.item);
        ASSERT_TRUE(item.has_value());
        EXPECT_TRUE(item->enabled);
        const size_t before = vornX.fileDialogsShown().size();
        vornX.answerFileDialog(c.chosen);
        vornX.chooseMenu("File", c.item);
        expectLastQuestion(vornX, before, c.question);
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        if (c.images > 0)
            EXPECT_EQ(filesInReview(), c.images) << c.chosen.filename();
        else
            EXPECT_GE(filesInReview(), 3);
        returnToMainWindow(vornX);
    }
}

// Each item of the review popup starts its own operation, told by the question it asks (then
// cancelled), or by the review window it opens without images.
TEST_F(MainWindowAsOperator, EveryReviewPopupItemStartsItsOperation) {
    struct tCase {
        const char* item;
        std::optional<tQuestion> question; // none: the review window opens without images
    };
    const tCase cases[] = {
        {"Review Images", kImagesOrFolder},
        {"Review Images (Hold Alt)", kWholeFolder},
        {"Review by Base Name", kWholeFolder},
        {"Open Review Window", std::nullopt},
        {"Open Review Window at Sitting Folder", tQuestion{12, true}},
        {"Print All Orders", kImagesOrFolder},
        {"Create Customer Files", tQuestion{42, false}},
        {"Print Canvas for All Files in Folder", tQuestion{43, true}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.item);
        const size_t before = vornX.fileDialogsShown().size();
        bool asked = false;
        if (c.question)
            vornX.answerFileDialog({});
        else
            answerImageQuestionWithDone(vornX, asked);
        vornX.choose(kMain, fourCC("pop1"), c.item);
        if (c.question) {
            expectLastQuestion(vornX, before, *c.question);
            EXPECT_TRUE(vornX.isShown(kMain));
            EXPECT_FALSE(vornX.isShown(kReview));
        } else {
            EXPECT_EQ(vornX.fileDialogsShown().size(), before);
            ASSERT_TRUE(vornX.waitForWindow(kReview));
            EXPECT_TRUE(vornX.runUntil([&] { return asked; })) << "the image to find by its number is asked for";
            EXPECT_EQ(filesInReview(), 0);
            returnToMainWindow(vornX);
        }
    }
}

// A review opened without images comes up and, once it is up, asks for the image to find by its
// number: the folder question covers the station with the menu bar hidden; Done gives the review
// window back with its menus. Opened at a sitting folder (a barcode day) it asks for the student's
// number instead.
TEST_F(MainWindowAsOperator, AReviewOpenedWithoutImagesAsksWhatToShow) {
    bool folderAsked = false;
    vornX.whenPosed(kImageFolderQuestion, [&] {
        folderAsked = true;
        EXPECT_TRUE(vornX.isShown(kReview)) << "asked over the review window";
        EXPECT_FALSE(IsMenuBarShown());
        vornX.screenshotOfDisplay("operator-review-without-images-asks-folder");
        vornX.click(kImageFolderQuestion, fourCC("done"));
    });
    vornX.choose(kMain, fourCC("pop1"), "Open Review Window");
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_TRUE(vornX.runUntil([&] { return folderAsked; })) << "the folder of the image was never asked for";
    vornX.settle();
    EXPECT_FALSE(vornX.isShown(kImageFolderQuestion));
    EXPECT_TRUE(IsMenuBarShown()) << "the menus come back with Done";
    EXPECT_EQ(vornX.activeWindow(), kReview);
    returnToMainWindow(vornX);

    bool numberAsked = false;
    vornX.whenPosed(kStudentNumberQuestion, [&] {
        numberAsked = true;
        vornX.screenshot(kStudentNumberQuestion, "operator-review-at-sitting-folder-asks-student");
        vornX.click(kStudentNumberQuestion, fourCC("done"));
    });
    vornX.answerFileDialog(vornX.demo().samples);
    vornX.choose(kMain, fourCC("pop1"), "Open Review Window at Sitting Folder");
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    EXPECT_TRUE(vornX.runUntil([&] { return numberAsked; })) << "the student's number was never asked for";
    vornX.settle();
    EXPECT_FALSE(vornX.isShown(kStudentNumberQuestion));
    EXPECT_TRUE(vornX.isShown(kReview)) << "Done keeps the review window";
    returnToMainWindow(vornX);
}

// Print All Orders takes the chosen images to print their orders, not to review them, and
// empties the list afterwards.
TEST_F(MainWindowAsOperator, PrintAllOrdersWorksOnTheChosenImagesWithoutReviewingThem) {
    vornX.answerFileDialog(vornX.demo().samples);
    vornX.choose(kMain, fourCC("pop1"), "Print All Orders");
    expectLastQuestion(vornX, 0, kImagesOrFolder);
    vornX.settle();
    EXPECT_FALSE(vornX.isShown(kReview));
    EXPECT_TRUE(vornX.isShown(kMain));
    EXPECT_EQ(filesInReview(), 0) << "the batch empties the list";
}

// Open Images acts as the preview-images setting says: values 2, 4, 5 and 6 start their
// operation; 3 is the kiosk's customer start screen (its own test).
TEST_F(MainWindowAsOperator, OpenImagesFollowsThePreviewImagesSetting) {
    struct tCase {
        SInt16 value;
        std::optional<tQuestion> question; // none: the review window opens without images
    };
    const tCase cases[] = {
        {2, kWholeFolder},
        {4, std::nullopt},
        {5, tQuestion{12, true}},
        {6, kImagesOrFolder},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.value);
        getMyPreviewImagePrefs()->previewImagesAction = c.value;
        const size_t before = vornX.fileDialogsShown().size();
        bool asked = false;
        if (c.question)
            vornX.answerFileDialog({});
        else
            answerImageQuestionWithDone(vornX, asked);
        vornX.click(kMain, fourCC("drdr"));
        if (c.question) {
            expectLastQuestion(vornX, before, *c.question);
            EXPECT_TRUE(vornX.isShown(kMain));
        } else {
            ASSERT_TRUE(vornX.waitForWindow(kReview));
            EXPECT_TRUE(vornX.runUntil([&] { return asked; })) << "the image to find by its number is asked for";
            EXPECT_EQ(filesInReview(), 0);
            returnToMainWindow(vornX);
        }
    }
    // Print All Orders (6), given images, prints their orders: no review window.
    vornX.answerFileDialog(vornX.demo().samples);
    vornX.click(kMain, fourCC("drdr"));
    EXPECT_FALSE(vornX.isShown(kReview));
    EXPECT_TRUE(vornX.isShown(kMain));
}

// The kiosk's Open Images covers the station with the customer start screen, the menu bar
// hidden; Escape and the settings password give the main window back.
TEST_F(MainWindowAsOperator, TheKioskSettingOpensTheCustomerStartScreenWhichThePasswordLeaves) {
    Str255 secret("Kiosk-Pass 3");
    ASSERT_EQ(LSetPassword(secret.bytes), 0);
    getMyPreviewImagePrefs()->previewImagesAction = 3;
    vornX.click(kMain, fourCC("drdr"));
    ASSERT_TRUE(vornX.waitForWindow(kCustomerStart));
    EXPECT_FALSE(IsMenuBarShown());
    EXPECT_EQ(vornX.activeWindow(), kCustomerStart);
    EXPECT_TRUE(vornX.fileDialogsShown().empty());
    vornX.screenshot(kCustomerStart, "operator-customer-start-screen");

    const OSType password = fourCC("pwrd");
    bool asked = false;
    vornX.whenPosed(password, [&] {
        asked = true;
        vornX.click(password, fourCC("view"));
        vornX.type("Kiosk-Pass 3");
        vornX.click(password, fourCC("ok  "));
    });
    vornX.key(Qt::Key_Escape);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(vornX.waitForWindow(kMain));
    EXPECT_FALSE(vornX.isShown(kCustomerStart));
    EXPECT_TRUE(IsMenuBarShown());
    resetSettingsPasswordToFactory();
}

// The customer's folder question, posed from a touch on the kiosk's start screen: while the
// Option key (Alt) is held its Clear button offers "Select…", and Clear comes back when it is let
// go; the key comes through the display while the question waits for its answer.
TEST_F(MainWindowAsOperator, OptionHeldInTheKioskFolderQuestionTurnsClearIntoSelect) {
    Str255 secret("Kiosk-Pass 3");
    ASSERT_EQ(LSetPassword(secret.bytes), 0);
    getMyPreviewImagePrefs()->previewImagesAction = 3;
    const UInt8 savedCustomFolder = getMyInternetUploadPrefs()->customFolderName;
    getMyInternetUploadPrefs()->customFolderName = 0; // the customer types the folder's name
    vornX.click(kMain, fourCC("drdr"));
    ASSERT_TRUE(vornX.waitForWindow(kCustomerStart));

    const OSType clear = fourCC("but4");
    const auto buttonTitle = [&] {
        std::string title = vornX.textOf(kImageFolderQuestion, clear);
        std::erase(title, '&');
        return title;
    };
    bool asked = false;
    vornX.whenPosed(kImageFolderQuestion, [&] {
        asked = true;
        EXPECT_EQ(buttonTitle(), "Clear");
        vornX.holdKey(Qt::Key_Alt);
        EXPECT_TRUE(vornX.runUntil([&] { return buttonTitle() == "Select\u2026"; }, std::chrono::seconds(3)))
            << "with Option held the button says \"" << buttonTitle() << "\"";
        vornX.screenshot(kImageFolderQuestion, "operator-kiosk-folder-question-option-held");
        vornX.releaseKey(Qt::Key_Alt);
        EXPECT_TRUE(vornX.runUntil([&] { return buttonTitle() == "Clear"; }, std::chrono::seconds(3)))
            << "Option let go, the button says \"" << buttonTitle() << "\"";
        vornX.click(kImageFolderQuestion, fourCC("done"));
    });
    vornX.clickInWindow(kCustomerStart, QPoint(200, 200));
    EXPECT_TRUE(asked) << "a touch on the start screen asks for the folder";

    vornX.whenPosed(fourCC("pwrd"), [&] {
        vornX.click(fourCC("pwrd"), fourCC("view"));
        vornX.type("Kiosk-Pass 3");
        vornX.click(fourCC("pwrd"), fourCC("ok  "));
    });
    vornX.key(Qt::Key_Escape);
    EXPECT_TRUE(vornX.waitForWindow(kMain));
    getMyInternetUploadPrefs()->customFolderName = savedCustomFolder;
    resetSettingsPasswordToFactory();
}

// Close Window (its key and its menu item) closes the front window as its close box does.
TEST_F(MainWindowAsOperator, CloseWindowClosesTheFrontWindow) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Ctrl+W", [&] { vornX.key(Qt::Key_W, Qt::ControlModifier); }},
        {"File > Close Window", [&] { vornX.chooseMenu("File", "Close Window"); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        vornX.click(kMain, fourCC("util"));
        ASSERT_TRUE(vornX.waitForWindow(kUtilitiesWindow));
        EXPECT_EQ(vornX.activeWindow(), kUtilitiesWindow);
        close();
        EXPECT_FALSE(vornX.isShown(kUtilitiesWindow));
        EXPECT_TRUE(vornX.waitForWindow(kMain)) << "back to the main window";
    }
}

// The File menu's sitting items start a sitting from the main window: the review window of the
// new sitting comes up.
TEST_F(MainWindowAsOperator, TheNewSittingItemsStartASitting) {
    for (const char* item : {"New Direct-Connect Sitting", "New Memory-Card Sitting"}) {
        SCOPED_TRACE(item);
        const std::optional<tShownMenuItem> shown = menuItemShown(vornX, "File", item);
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(shown->enabled);
        vornX.chooseMenu("File", item);
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        vornX.key(Qt::Key_Escape);
        ASSERT_TRUE(vornX.waitForWindow(kMain));
    }
}

// Tools > Student Database opens the database window (switching the database on first).
TEST_F(MainWindowAsOperator, StudentDatabaseOpensTheDatabaseWindow) {
    bool shown = false;
    vornX.answerAlert(1079, "Switch On");
    vornX.whenPosed(kStudentDatabase, [&] {
        shown = true;
        vornX.screenshot(kStudentDatabase, "operator-student-database");
        vornX.click(kStudentDatabase, fourCC("done"));
    });
    vornX.chooseMenu("Tools", "Student Database");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(vornX.isShown(kStudentDatabase));
    EXPECT_TRUE(vornX.isShown(kMain));
}

} // namespace
