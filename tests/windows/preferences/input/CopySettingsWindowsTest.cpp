// The windows behind the start-sitting panel's copy settings: the copy settings themselves, the
// copy folders, a backup destination and the custom file names, each posed on the global
// start-sitting records as the panel poses them.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "platform/files/DirectoryIds.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/IconCluster.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/input/CopySettingsWindows.h"
#include "windows/preferences/input/CustomFileNameWindow.h"
#include "windows/preferences/input/InputPanelViewClasses.h"
#include "windows/preferences/input/NextWindow.h"
#include "windows/preferences/input/PanelWidgets.h"
#include "support/TempDir.h"
#include "utilities/aliases/AliasRecords.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using vorn::test::CWindowKit;

// Throws with the id when the view is missing, so callers can use the reference without a null
// check. The array of five takes a four-character literal with its terminator; an id of another
// length does not compile.
template <class View> View& in(TWindow& window, const char (&id)[5]) {
    auto* view = findSubViewAs<View>(window, fourCC(id));
    if (!view)
        throw std::runtime_error(std::string("no view ") + id);
    return *view;
}
bool enabled(TWindow& window, const char (&id)[5]) { return in<TControl>(window, id).IsEnabled(); }
// ASSERT_NE leaves only this function, so after a missing button the calling lambda runs on with
// the window still open. The button comes as an OSType so that table values and the identifier
// constants can be passed.
void press(TWindow& window, OSType button) {
    auto* found = findSubViewAs<TButton>(window, button);
    ASSERT_NE(found, nullptr) << fourCCToString(button);
    found->Press();
}

// Tests here queue the user's part with answerNextWindow, run a window on the global records and
// then read the records. Windows that need no OK or Cancel are built with CWindowKit instead and
// worked directly.
class CopySettingsWindowsTest : public vorn::test::PreferencesWindowTest {
protected:
    // The base set-up comes first, then the input record is put on the memory card camera with the
    // hot folder input type, the combination for which the copy switch can be chosen.
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerInputPanelViewClasses();
        tInputPrefs& input = *getMyInputPrefs();
        input.sourceKind = kCameraSourceKind;
        input.cameraSource = {kCameraSourcePCCard, 1, 0};
        input.inputType = kInputTypeCameraHotFolder;
    }
    // Returns the live global record by reference, so a check made after a window has closed sees
    // what that window wrote.
    tCopyImagesPref& copy() { return getMyStartSittingPrefs()->copyImages; }
    // Poses the copy settings; `work` runs in them while they pose.
    bool copySettings(std::function<void(TWindow&)> work) {
        // Queued first because the run call returns only once the window has been dismissed. Its
        // result is true for OK and false for Cancel.
        answerNextWindow(std::move(work));
        return runCopySettingsWindow(copy());
    }

    TempDir fRoot;
};

TEST_F(CopySettingsWindowsTest, TheBackupSwitchesAreStoredOnlyOnOk) {
    // Destination 2 starts switched on so that the cancelled pass can show that clearing its box
    // was not stored.
    setBackupDestinationOn(2, true);
    struct tCase {
        const char* name;
        OSType dismisser;
        bool second;
        bool third;
    };
    // Cancel has to come first: it leaves destination 2 on, which the check of bck2 at the start
    // of the second pass relies on. After OK that box would open cleared.
    for (const tCase c :
         {tCase{"cancelled", kCancelIdentifier, true, false}, tCase{"confirmed", kOKIdentifier, false, true}}) {
        EXPECT_EQ(copySettings([&](TWindow& w) {
                      EXPECT_TRUE(in<TCheckBox>(w, "bck2").IsOn());
                      in<TCheckBox>(w, "bck2").SetOn(false);
                      in<TCheckBox>(w, "bck3").SetOn(true);
                      press(w, c.dismisser);
                  }),
                  c.dismisser == kOKIdentifier)
            << c.name;
        EXPECT_EQ(isBackupDestinationOn(2), c.second) << c.name;
        // The raw word is compared here: a destination that is on holds 5503 and one that is off
        // holds 0, so a plain 1 would fail.
        EXPECT_EQ(getMyStartSittingPrefs()->backupSwitches[3], c.third ? 5503 : 0) << c.name;
    }
}

TEST_F(CopySettingsWindowsTest, WhatTheInputAllowsIsEnabled) {
    struct tCase {
        const char* name;
        OSType kind;
        SInt16 source;
        SInt16 type;
        bool copyEnabled;
        bool cardEnabled;
    };
    // The copy switch and the card switches follow different rules: a file source loses the copy
    // switch but keeps the card ones, and a tethered camera loses both.
    const tCase cases[] = {
        {"card", kCameraSourceKind, kCameraSourcePCCard, kInputTypeCameraHotFolder, true, true},
        {"files", kFileSourceKind, 3, 2, false, true},
        {"tethered", kCameraSourceKind, kCameraSourceNikon, kInputTypeNikon, false, false},
    };
    for (const tCase& c : cases) {
        getMyInputPrefs()->sourceKind = c.kind;
        getMyInputPrefs()->cameraSource.source = c.source;
        getMyInputPrefs()->inputType = c.type;
        // Cleared before each pass so that the check after the window can tell a forced 1 from a
        // value left by the pass before.
        copy().copyToSittingFolder = 0;
        getMyStartSittingPrefs()->deleteCardImages = 0;
        copySettings([&](TWindow& w) {
            EXPECT_EQ(enabled(w, "copy"), c.copyEnabled) << c.name;
            EXPECT_EQ(enabled(w, "unmt"), c.cardEnabled) << c.name;
            EXPECT_EQ(enabled(w, "deim"), c.cardEnabled) << c.name;
            // The card's empty folders go only with its images.
            EXPECT_FALSE(enabled(w, "defo")) << c.name;
            if (c.cardEnabled) {
                // The box is set before its event is sent by hand, so the window finds it ticked
                // when it decides whether defo can be used.
                in<TCheckBox>(w, "deim").SetOn(true);
                w.DoEvent(mCheckBoxHit, &in<TCheckBox>(w, "deim"));
                EXPECT_TRUE(enabled(w, "defo")) << c.name;
            }
            if (std::string(c.name) == "card")
                screenshotOf(w, "copy-settings-window");
            // Each pass ends with Cancel, so the 1 expected below for files and tethered cameras
            // reaches the record even though nothing was confirmed.
            press(w, kCancelIdentifier);
        });
        // Repairing forces copying where it cannot be chosen.
        EXPECT_EQ(copy().copyToSittingFolder, c.copyEnabled ? 0 : 1) << c.name;
    }
}

TEST_F(CopySettingsWindowsTest, CopyFoldersKeepTheirUseHoweverTheWindowEndsAndTakeNamesAtOnce) {
    // The record counts folders from 0 and the view ids from 1: fol2 belongs to useCopyFolder[1]
    // and nam4 to copyFolderNames[3]. A word of 1 shows the closed folder; the click opens it and
    // leaves 0.
    copy().useCopyFolder[1] = 1;
    answerNextWindow([](TWindow& w) {
        auto& second = in<TIconView>(w, "fol2");
        EXPECT_EQ(second.GetIconID(), kClosedFolderIcon);
        EXPECT_EQ(in<TStaticText>(w, "nam4").GetText(), "Folder 4");
        QTest::mouseClick(widgetOf(second), Qt::LeftButton);
        EXPECT_EQ(second.GetIconID(), kOpenFolderIcon);
        // The name window is opened by edt4 from inside this window, so its answer is queued here,
        // before that press. An empty name is accepted and shows at once.
        answerNextWindow([](TWindow& names) {
            findSubViewAs<TEditText>(names, fourCC("name"))->SetText("");
            press(names, kOKIdentifier);
        });
        press(w, fourCC("edt4"));
        EXPECT_EQ(in<TStaticText>(w, "nam4").GetText(), "");
        screenshotOf(w, "copy-folders-window");
        // Escape ends the window without OK, yet the changed use and the emptied name are both
        // expected in the record afterwards.
        QTest::keyClick(widgetOf(w), Qt::Key_Escape);
    });
    runCopyFoldersWindow(copy());
    EXPECT_EQ(copy().useCopyFolder[1], 0);
    EXPECT_EQ(copy().useCopyFolder[0], 1);
    EXPECT_TRUE(copy().copyFolderNames[3].empty());
}

TEST_F(CopySettingsWindowsTest, ABackupDestinationStoresItsControlsOnOk) {
    tBackupFilesStruct& record = *getMyBackUpPrefs(1);
    // Starting from the factory values gives the fields this test never sets a known content, such
    // as the crop height of 512 checked at the end.
    setBackupStructToFactoryDefaults(&record);
    answerNextWindow([](TWindow& w) {
        EXPECT_EQ(in<TStaticText>(w, "dfol").GetText(), "No directory selected");
        EXPECT_FALSE(in<TControl>(w, "name").IsShown());
        in<TCheckBox>(w, "masu").SetOn(true);
        // Choosing the radio and telling the window are separate steps: the name field appears
        // only after the event sent on the next line.
        in<TCluster>(w, "wher").SetChosen(fourCC("rad2"));
        w.DoEvent(fourCC("rad2"), &in<TCluster>(w, "wher"));
        EXPECT_TRUE(in<TControl>(w, "name").IsShown());
        // A blank destination name is not stored as such; OK turns it into Untitled Folder.
        in<TEditText>(w, "name").SetText("");
        in<TEditText>(w, "hsiz").SetText("1800");
        // Popup items count from 1 and rotation codes from 0, so item 2 is stored as 1.
        in<TPopup>(w, "rota").SetChosenItem(2);
        in<TCluster>(w, "what").SetChosen(fourCC("rad6"));
        in<TCluster>(w, "mycl").SetChosen(fourCC("rad5"));
        // A PICT copy is neither cropped nor turned.
        in<TPopup>(w, "type").Choose(4);
        // No event is sent by hand after Choose, so the popup itself must have told the window to
        // dim these controls.
        for (OSType id : {fourCC("crop"), fourCC("hsiz"), fourCC("vsiz"), fourCC("foor"), fourCC("cls6")})
            EXPECT_FALSE(findSubViewAs<TControl>(w, id)->IsEnabled()) << fourCCToString(id);
        screenshotOf(w, "backup-destination-window");
        // The frame geometry includes the title bar, so the height limit of 688 holds for the
        // whole window and not just its contents.
        const QSize size = widgetOf(w)->frameGeometry().size();
        EXPECT_LE(size.width(), 1366);
        EXPECT_LE(size.height(), 768 - 80) << "fits a 1366 x 768 screen with its title bar and a desktop panel";
        press(w, kOKIdentifier);
    });
    EXPECT_TRUE(runBackupDestinationWindow(record, 4551));
    EXPECT_EQ(record.masuOption, 1);
    EXPECT_EQ(record.placeChoice, 2);
    EXPECT_EQ(record.destinationName.toUtf8(), "Untitled Folder");
    // The width was typed before the PICT type dimmed its field, and the dimmed field's value is
    // still stored.
    EXPECT_EQ(record.cropWidth, 1800);
    EXPECT_EQ(record.cropHeight, 512);
    EXPECT_EQ(record.rotation, 1);
    EXPECT_EQ(record.outputKind, 0);
    EXPECT_EQ(record.myclChoice, 2);
    EXPECT_EQ(record.saveFileType, 4);
}

// Choose… then Cancel leaves the record and its alias as they were; Choose… then OK takes both.
TEST_F(CopySettingsWindowsTest, AChosenDestinationFolderIsKeptOnlyByOK) {
    tBackupFilesStruct& record = *getMyBackUpPrefs(2);
    setBackupStructToFactoryDefaults(&record);
    // A copy by value, because record refers to the live global one that the window edits.
    const tBackupFilesStruct before = record;
    // The resolved and alias paths are compared as text below, so symbolic links in the temporary
    // directory's path are removed first.
    const std::filesystem::path folder = std::filesystem::canonical(fRoot.path());
    std::filesystem::create_directories(folder / "Backups");
    // Cancel runs first, while no alias is stored under 4552 yet; after the OK pass the check that
    // nothing was stored could not hold.
    for (const OSType dismisser : {kCancelIdentifier, kOKIdentifier}) {
        SCOPED_TRACE(fourCCToString(dismisser));
        // The path waits in the queue until chdf opens the folder dialog and takes it. The window
        // then shows just the last part, Backups.
        THeadlessFileDialogs::shared().queueChoice(folder / "Backups");
        answerNextWindow([dismisser](TWindow& w) {
            press(w, fourCC("chdf"));
            EXPECT_EQ(in<TStaticText>(w, "dfol").GetText(), "Backups");
            press(w, dismisser);
        });
        EXPECT_EQ(runBackupDestinationWindow(record, 4552), dismisser == kOKIdentifier);
        if (dismisser == kCancelIdentifier) {
            EXPECT_EQ(record.folder.fsSpec.parID, before.folder.fsSpec.parID);
            EXPECT_EQ(record.folder.volumeName.toUtf8(), before.folder.volumeName.toUtf8());
            EXPECT_FALSE(stored(aliasHandleKey(4552)).has_value()) << "the cancelled choice was stored";
            continue;
        }
        // The validated form: the folder's own id, no name, its volume's name.
        std::filesystem::path resolved;
        ASSERT_EQ(pathForDirectoryId(record.folder.fsSpec.vRefNum, record.folder.fsSpec.parID, &resolved), noErr);
        EXPECT_EQ(resolved, folder / "Backups");
        EXPECT_TRUE(record.folder.fsSpec.name.empty());
        EXPECT_FALSE(record.folder.volumeName.empty());
        EXPECT_EQ(aliasTargetPath(4552), (folder / "Backups").string());
    }

    // The stored folder is deleted to show what the window says of a lost destination. This call
    // removes only an empty directory, so the test must leave nothing in Backups.
    std::filesystem::remove(folder / "Backups");
    answerNextWindow([](TWindow& w) {
        EXPECT_EQ(in<TStaticText>(w, "dfol").GetText(), "[Can not find directory]");
        press(w, kCancelIdentifier);
    });
    runBackupDestinationWindow(record, 4552);
}

// One radio of the file name window with the option group it must show and the state of the
// numbering cluster cls2 after the click.
struct tSchemeCase {
    const char* name;
    OSType radio;
    const char* shownGroup;
    OSType numbering; // chosen after the scheme; 0: as it was
    bool numberingEnabled;
};

class FileNameScheme : public CopySettingsWindowsTest, public testing::WithParamInterface<tSchemeCase> {};

TEST_P(FileNameScheme, ShowsItsOptionsAndNumbering) {
    const tSchemeCase c = GetParam();
    CWindowKit kit(kCustomFileNameViewID);
    TWindow& w = kit.window();
    kit.click(c.radio);
    // All seven groups are checked, so a group left visible from an earlier scheme fails as well
    // as a missing one; vue2 must stay hidden in each row.
    for (short n = 1; n <= 7; ++n) {
        const std::string group = "vue" + std::to_string(n);
        EXPECT_EQ(kit.isShown(fourCCFromString(group)), group == c.shownGroup) << group;
    }
    if (c.numbering != 0) {
        EXPECT_EQ(in<TCluster>(w, "cls2").GetChosen(), c.numbering);
    }
    // The forced choice and the dimming are independent: OriginalName moves the numbering to fff1
    // and locks it, while Custom4 moves it to fff2 and leaves it open.
    EXPECT_EQ(enabled(w, "cls2"), c.numberingEnabled);
}

INSTANTIATE_TEST_SUITE_P(Schemes, FileNameScheme,
                         testing::Values(tSchemeCase{"Fixed", fourCC("rad1"), "vue1", 0, true},
                                         tSchemeCase{"Custom1", fourCC("rad3"), "vue3", 0, true},
                                         tSchemeCase{"DateCoded", fourCC("rad4"), "vue4", 0, false},
                                         tSchemeCase{"OriginalName", fourCC("rad5"), "vue5", fourCC("fff1"), false},
                                         tSchemeCase{"Custom3", fourCC("rad6"), "vue6", fourCC("fff1"), false},
                                         tSchemeCase{"Custom4", fourCC("rad7"), "vue7", fourCC("fff2"), true}),
                         [](const testing::TestParamInfo<tSchemeCase>& info) { return std::string(info.param.name); });

TEST_F(CopySettingsWindowsTest, TheDateCodedSchemeTakesFiveDigitsAndNoNumberingChoice) {
    CWindowKit kit(kCustomFileNameViewID);
    kit.click(fourCC("rad4"));
    // Five digits give the largest sample number 99999, which smp2 shows below.
    EXPECT_EQ(kit.textOf(fourCC("digi")), "5");
    EXPECT_FALSE(kit.isEnabled(fourCC("mmmm")));
    EXPECT_EQ(kit.textOf(fourCC("smp2")), "\"baseName_99999.ext\"");
}

TEST_F(CopySettingsWindowsTest, TheDigitCountIsKeptWithinOneToSix) {
    struct tCase {
        const char* typed;
        const char* shown;
        const char* smallest;
        const char* largest;
    };
    // The samples follow the corrected count, not the typed one: 9 becomes 6, so the smallest is 1
    // padded to 000001 and the largest is six nines.
    for (const tCase c : {tCase{"0", "1", "\"baseName_1.ext\"", "\"baseName_9.ext\""},
                          tCase{"9", "6", "\"baseName_000001.ext\"", "\"baseName_999999.ext\""},
                          tCase{"3", "3", "\"baseName_001.ext\"", "\"baseName_999.ext\""}}) {
        // A new window for each row keeps one row's digits and padding from reaching the next.
        CWindowKit kit(kCustomFileNameViewID);
        kit.viewAs<TCheckBox>(fourCC("padz")).SetOn(true);
        kit.viewAs<TEditText>(fourCC("digi")).SetText(c.typed);
        kit.window().DoEvent(120, &kit.view(fourCC("digi")));
        EXPECT_EQ(kit.textOf(fourCC("digi")), c.shown) << c.typed;
        EXPECT_EQ(kit.textOf(fourCC("smp1")), c.smallest) << c.typed;
        EXPECT_EQ(kit.textOf(fourCC("smp2")), c.largest) << c.typed;
    }
}

TEST_F(CopySettingsWindowsTest, SchoolPhotographyKeepsTheNumberingFixed) {
    getMyInputPrefs()->schoolPhotographyMode = 1;
    CWindowKit kit(kCustomFileNameViewID);
    // These three schemes leave cls2 enabled in the FileNameScheme rows, so here the dimming can
    // only come from the school mode.
    for (OSType radio : {fourCC("rad1"), fourCC("rad3"), fourCC("rad7")}) {
        kit.click(radio);
        for (OSType fixed : {fourCC("cls2"), fourCC("cls3"), fourCC("ctop")})
            EXPECT_FALSE(kit.isEnabled(fixed)) << fourCCToString(radio) << " " << fourCCToString(fixed);
    }
}

TEST_F(CopySettingsWindowsTest, TheCustom1ExampleIsUncutButTheStoredNameIsRepaired) {
    // 31 characters fill a Str31 completely, so anything the example adds goes past what a stored
    // name can hold.
    const std::string text(31, 'T');
    answerNextWindow([&](TWindow& w) {
        QWidget* custom1 = widgetOf(in<TRadio>(w, "rad3"));
        // The click lands near the left edge at half height, on the radio's own button, rather
        // than in the middle of a possibly wider widget.
        QTest::mouseClick(custom1, Qt::LeftButton, {}, QPoint(8, custom1->height() / 2));
        EXPECT_FALSE(isSubViewShown(w, fourCC("vue5")));
        EXPECT_TRUE(in<TControl>(w, "cls2").IsEnabled());
        in<TCheckBox>(w, "uscn").SetOn(true);
        in<TCheckBox>(w, "usdt").SetOn(true);
        in<TCheckBox>(w, "uslo").SetOn(true);
        in<TEditText>(w, "bas3").SetText(text);
        w.DoEvent(26, &in<TEditText>(w, "bas3"));
        const std::string example = in<TStaticText>(w, "eg.3").GetText();
        // The first 32 characters are the whole text and the separator, so the text was not
        // shortened to make room for the number, date and location.
        EXPECT_EQ(example.substr(0, 32), text + "_");
        EXPECT_GT(example.size(), 31u + 11u);
        screenshotOf(w, "custom-file-name-window");
        press(w, kOKIdentifier);
    });
    // The location box was ticked, but OK stores custom1UseLocation as 0: the repair drops that
    // part and keeps all 31 characters of the text.
    ASSERT_TRUE(runCustomFileNameWindow());
    const tBaseNameStruct& name = getMyStartSittingPrefs()->copyImages.baseName;
    EXPECT_EQ(name.scheme, 2);
    EXPECT_EQ(name.custom1Text.toUtf8(), text);
    EXPECT_EQ(name.custom1UseLocation, 0);
}

} // namespace
