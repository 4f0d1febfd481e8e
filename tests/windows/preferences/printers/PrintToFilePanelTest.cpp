// The print-to-file panel inside the preferences window and the window of one print-to-file set
// entry: what OK stores, what Cancel leaves alone (the chosen folder's alias included), the
// controls that follow one another, and what is refused beside its field.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "preferences/PreferencePanels.h"
#include "preferences/printers/PrintToFileSets.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "windows/preferences/printers/PrintToFilePanel.h"
#include "windows/preferences/printers/PrintToFileSetWindow.h"
#include "windows/preferences/printers/PrinterPanelViewClasses.h"
#include "settings/FolderChoiceLabels.h"
#include "support/TempDir.h"
#include "utilities/aliases/AliasRecords.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using vorn::test::CWindowKit;

// The tests pass these constants through getItemNumberFromConstant before calling open(), which
// works with item numbers. setPanelLocked takes the constant as it is.
constexpr short kPrintToFilePanel = 21;
constexpr short kSpoolFolderPanel = 9;

// Types the text in place of the field's, and leaves the field as the operator would.
void replaceText(CWindowKit& kit, OSType field, const std::string& text) {
    // The cast gives null for a widget that is not a QLineEdit, so the field's identifier has to
    // name a line edit. Clearing comes first so that the typed text does not join what the field
    // already shows.
    qobject_cast<QLineEdit*>(&kit.widget(field))->clear();
    kit.type(field, text);
    kit.key(Qt::Key_Tab);
}

// A record with no factory value in any field the panel shows.
void nonFactoryPrintToFile() {
    // The live record is changed in place and nothing is saved here; SetUp does that next. The
    // factory values go in first, so fields not assigned below still hold something defined. The
    // values also have to differ from what fieldCases() sets: orientation starts at 1 because the
    // Portrait case must give 2.
    tPrintToFilePrefs& r = *getMyPrintToFilePrefs();
    setMyPrintToFilePrefToFactoryDefaults(&r);
    r.folder.createDefault = 0;
    r.wantedOrientation = 1;
    r.turnDirection = 2;
    r.fileType = 2;
    r.baseName = Str31("Gala");
    r.extension = Str31(".tif");
    r.forceOrientation = 1;
    r.namingMethod = 1;
    r.askBaseName = 0;
}

// One field of the panel: what the operator does, and the record's values it must give after OK.
struct tFieldCase {
    // Becomes the last part of the test's name, so it must be unique and hold just letters, digits
    // and underscores, as googletest requires.
    std::string name;
    std::function<void(CWindowKit&)> change;
    // Receives a copy of the values from before the change and edits the expected fields alone.
    // Whatever it leaves untouched is thereby required to stay the same.
    std::function<void(tPrintToFileControlValues&)> expect;
};

// The table is a local static, built at the first call, so it does not depend on the order in
// which namespace-scope objects are initialised.
const std::vector<tFieldCase>& fieldCases() {
    using V = tPrintToFileControlValues;
    // The number given to choose() is a popup item, which need not be the number stored: item 2 of
    // 'rota' gives turnDirection 1, while item 9 of 'frmt' gives fileType 9 and item 5 of 'nmtp'
    // gives namingMethod 5.
    static const std::vector<tFieldCase> cases{
        {"UseDefaultFolder", [](CWindowKit& k) { k.click(fourCC("defa")); }, [](V& v) { v.useDefaultFolder = 1; }},
        {"Portrait", [](CWindowKit& k) { k.click(fourCC("port")); }, [](V& v) { v.orientation = 2; }},
        {"TurnBy270", [](CWindowKit& k) { k.choose(fourCC("rota"), 2); }, [](V& v) { v.turnDirection = 1; }},
        {"FormatTakesItsExtension", [](CWindowKit& k) { k.choose(fourCC("frmt"), 9); },
         [](V& v) {
             // Choosing a format also rewrites the extension, here from .tif to .png. Both fields
             // must be listed, because the test compares the whole set of values.
             v.fileType = 9;
             v.extension = ".png";
         }},
        {"BaseName", [](CWindowKit& k) { replaceText(k, fourCC("bsnm"), "Smith Wedding"); },
         [](V& v) { v.baseName = "Smith Wedding"; }},
        {"Extension", [](CWindowKit& k) { replaceText(k, fourCC("exte"), ".tiff"); },
         [](V& v) { v.extension = ".tiff"; }},
        {"ForceOrientation", [](CWindowKit& k) { k.click(fourCC("foor")); }, [](V& v) { v.forceOrientation = 0; }},
        {"NamingByDate", [](CWindowKit& k) { k.choose(fourCC("nmtp"), 5); }, [](V& v) { v.namingMethod = 5; }},
        {"AskForTheBaseName", [](CWindowKit& k) { k.click(fourCC("prom")); }, [](V& v) { v.askBaseName = 1; }},
    };
    return cases;
}

// The preferences window over a print-to-file record with no factory value shown.
class PrintToFileWindowTest : public vorn::test::PreferencesWindowTest {
protected:
    // The order matters. The view classes are registered before a test opens a window, and the
    // changed record is saved so that a later ReadPreferences brings back these values. fBefore is
    // taken last, from the record as it was saved.
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerPrinterPanelViewClasses();
        nonFactoryPrintToFile();
        SavePreferences();
        fBefore = printToFileControlValues(*getMyPrintToFilePrefs());
    }
    // An empty result means that nothing is stored under the alias's key. Comparing two results
    // therefore also notices an alias that appears or disappears, as well as one whose bytes
    // change.
    std::optional<tDefaultsData> storedAlias(short aliasID) const {
        const std::optional<tDefaultsValue> value = stored(aliasHandleKey(aliasID));
        return value ? defaultsData(value) : std::nullopt;
    }

    // A copy of the panel's values at the start of the test, which later changes to the live
    // record do not reach.
    tPrintToFileControlValues fBefore;
    TempDir fRoot;
};

class PrintToFileField : public PrintToFileWindowTest, public testing::WithParamInterface<tFieldCase> {
protected:
    void SetUp() override {
        PrintToFileWindowTest::SetUp();
        // The window opens after the record has been filled and saved, so its controls start from
        // the values other than the factory's.
        open(getItemNumberFromConstant(kPrintToFilePanel));
    }
};

TEST_P(PrintToFileField, OkStoresTheChangedFieldAndKeepsTheOthers) {
    EXPECT_TRUE(pose([](CWindowKit& k) {
        GetParam().change(k);
        k.click(fourCC("ok  "));
    }));
    // Reading the store back replaces the record in memory, so the comparison below is with what
    // OK saved and not with what the panel left in memory.
    ASSERT_TRUE(stored("OldPrintToFilePrefs"));
    ReadPreferences();
    tPrintToFileControlValues expected = fBefore;
    GetParam().expect(expected);
    EXPECT_EQ(printToFileControlValues(*getMyPrintToFilePrefs()), expected);
}

TEST_P(PrintToFileField, CancelKeepsRecordAndStore) {
    // Counted before the window is posed, so that even a save which writes unchanged values would
    // show up as a difference.
    const int saves = fBackend.saveCount();
    EXPECT_FALSE(pose([](CWindowKit& k) {
        GetParam().change(k);
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(fBackend.saveCount(), saves);
    // Memory is compared before the store is read. The other way round, ReadPreferences would
    // overwrite the record and hide a change that Cancel had let through.
    EXPECT_EQ(printToFileControlValues(*getMyPrintToFilePrefs()), fBefore);
    ReadPreferences();
    EXPECT_EQ(printToFileControlValues(*getMyPrintToFilePrefs()), fBefore);
}

TEST_P(PrintToFileField, RevertShowsTheOpeningValues) {
    // This test works on the open window directly, without posing it, so no OK or Cancel takes
    // part. Pending events are processed before the state of the Revert button is read.
    GetParam().change(kit());
    vorn::test::processEvents();
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt")));
    kit().click(fourCC("rvrt"));
    auto* panel = dynamic_cast<TPrintToFilePrefs*>(window().CurrentPanel());
    ASSERT_NE(panel, nullptr);
    // The controls are read over an empty set of values and not over a copy of the record, so a
    // match with fBefore has to come from what the controls show after the revert.
    EXPECT_EQ(takePrintToFileControls(*panel, {}), fBefore);
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
}

// Every case runs through all three parameterised tests above. The lambda puts the case's own name
// in the test name, such as Portrait, where googletest would otherwise put an index.
INSTANTIATE_TEST_SUITE_P(Fields, PrintToFileField, testing::ValuesIn(fieldCases()),
                         [](const testing::TestParamInfo<tFieldCase>& info) { return info.param.name; });

using PrintToFilePanel = PrintToFileWindowTest;

// Covers a step to the parent folder, a slash inside the extension, and a colon, which separates
// folders in classic Mac paths.
TEST_F(PrintToFilePanel, ANameThatWouldLeaveItsFolderIsRefusedBesideItsField) {
    struct tCase {
        OSType field;
        const char* typed;
    };
    for (const tCase c :
         {tCase{fourCC("bsnm"), "../Gala"}, tCase{fourCC("exte"), ".jpg/x"}, tCase{fourCC("bsnm"), "Gala:2"}}) {
        // The window is opened again for each case, because the Cancel that ends a round dismisses
        // it.
        open(getItemNumberFromConstant(kPrintToFilePanel));
        EXPECT_FALSE(pose([&](CWindowKit& k) {
            replaceText(k, c.field, c.typed);
            // A refused value keeps the window up after OK. That is why the refusal can be read
            // and Cancel clicked within the same pose, which then returns false.
            k.click(fourCC("ok  "));
            EXPECT_NE(window().ShownRefusal(), "") << c.typed;
            k.click(fourCC("canc"));
        }));
        ReadPreferences();
        EXPECT_EQ(getMyPrintToFilePrefs()->baseName.toUtf8(), "Gala") << c.typed;
        EXPECT_EQ(getMyPrintToFilePrefs()->extension.toUtf8(), ".tif") << c.typed;
    }
}

TEST_F(PrintToFilePanel, TheBaseNameShowsOnlyForNamingByBaseName) {
    open(getItemNumberFromConstant(kPrintToFilePanel));
    EXPECT_TRUE(kit().isShown(fourCC("bsnm")));
    // The panel opens with naming method 1, set in nonFactoryPrintToFile. Item 2 hides the field
    // at once, without OK, and going back to item 1 shows it again.
    kit().choose(fourCC("nmtp"), 2);
    EXPECT_FALSE(kit().isShown(fourCC("bsnm")));
    kit().choose(fourCC("nmtp"), 1);
    EXPECT_TRUE(kit().isShown(fourCC("bsnm")));
}

TEST_F(PrintToFilePanel, FactorySettingsShowAnUnsetFolder) {
    open(getItemNumberFromConstant(kPrintToFilePanel));
    kit().click(fourCC("fact"));
    // Neither OK nor Cancel is clicked, so these texts show what the Factory Settings button does
    // to the controls alone.
    EXPECT_EQ(kit().textOf(fourCC("fldr")), kNoFolderSelectedText);
    EXPECT_EQ(kit().textOf(fourCC("volu")), "") << "a folder never chosen has no volume";
    EXPECT_EQ(kit().textOf(fourCC("bsnm")), "Print");
    EXPECT_EQ(kit().textOf(fourCC("exte")), ".jpg");
}

TEST_F(PrintToFilePanel, ALockedPanelChangesNothing) {
    // Locked before the window opens, so that the panel is already locked when its controls are
    // set up.
    setPanelLocked(kPrintToFilePanel, true);
    open(getItemNumberFromConstant(kPrintToFilePanel));
    for (OSType control : {fourCC("chng"), fourCC("defa"), fourCC("frmt"), fourCC("bsnm"), fourCC("exte"),
                           fourCC("port"), fourCC("rota"), fourCC("nmtp"), fourCC("prom"), fourCC("foor")})
        EXPECT_FALSE(kit().isEnabled(control)) << fourCCToString(control);
}

TEST_F(PrintToFilePanel, AChosenFolderIsShownAndItsAliasStoredOnlyAtOK) {
    const std::filesystem::path chosen = fRoot.path() / "Gala Prints";
    std::filesystem::create_directories(chosen);
    const std::optional<tDefaultsData> aliasBefore = storedAlias(kPrintToFileFolderAliasID);
    // Cancel has to come first. Its round compares the stored alias with aliasBefore, and the OK
    // round then replaces that alias for good.
    for (const OSType dismisser : {fourCC("canc"), fourCC("ok  ")}) {
        // The choice is queued before the click on 'chng' asks for a folder, once per round,
        // because each round clicks that button once.
        THeadlessFileDialogs::shared().queueChoice(chosen);
        open(getItemNumberFromConstant(kPrintToFilePanel));
        pose([dismisser](CWindowKit& k) {
            k.click(fourCC("chng"));
            EXPECT_EQ(k.textOf(fourCC("fldr")), "Gala Prints");
            // The name of the volume depends on the machine running the test, so the check is just
            // that a readable one was found.
            EXPECT_NE(k.textOf(fourCC("volu")), kUnreadableVolumeName);
            k.click(dismisser);
        });
        ReadPreferences();
        // The folder is looked up from the record read back from the store. An empty result
        // differs from the chosen path, so it passes the Cancel branch and fails the OK branch.
        const std::optional<std::filesystem::path> folder = folderChoicePath(getMyPrintToFilePrefs()->folder);
        if (dismisser == fourCC("canc")) {
            EXPECT_EQ(storedAlias(kPrintToFileFolderAliasID), aliasBefore);
            EXPECT_NE(folder, std::optional(chosen));
        } else {
            EXPECT_NE(storedAlias(kPrintToFileFolderAliasID), aliasBefore);
            EXPECT_EQ(folder, std::optional(chosen));
        }
    }
}

// Choosing a spool folder and cancelling the window: the alias through which the next start
// finds the spool folder stays the one from before.
TEST_F(PrintToFilePanel, ACancelledSpoolFolderChoiceLeavesItsAlias) {
    const std::filesystem::path spool = fRoot.path() / "Spool Cancelled";
    std::filesystem::create_directories(spool);
    // The whole record is copied because it is shared state: the last line puts it back, whatever
    // the choice of folder did to it.
    const tPrintServerPrefs before = *getMyPrintServerPrefs();
    const std::optional<tDefaultsData> aliasBefore = storedAlias(kSpoolFolderAliasID);
    THeadlessFileDialogs::shared().queueChoice(spool);
    open(getItemNumberFromConstant(kSpoolFolderPanel));
    EXPECT_FALSE(pose([](CWindowKit& k) {
        k.click(fourCC("chps"));
        EXPECT_EQ(k.textOf(fourCC("psfl")), "Spool Cancelled");
        k.click(fourCC("canc"));
    }));
    // The alias lies under its own key, apart from the record's folder ID, so the two are checked
    // separately.
    EXPECT_EQ(storedAlias(kSpoolFolderAliasID), aliasBefore);
    EXPECT_EQ(getMyPrintServerPrefs()->spoolFolder.folderID, before.spoolFolder.folderID);
    *getMyPrintServerPrefs() = before;
}

TEST_F(PrintToFilePanel, Screenshot) {
    const std::filesystem::path chosen = fRoot.path() / "Gala Prints";
    std::filesystem::create_directories(chosen);
    THeadlessFileDialogs::shared().queueChoice(chosen);
    open(getItemNumberFromConstant(kPrintToFilePanel));
    kit().click(fourCC("chng"));
    kit().screenshot("print-to-file-panel");
}

// --- The window of one set entry ---

class PrintToFileSetEntry : public testing::Test {
protected:
    // This fixture does not build on the preferences window, so it provides the widget application
    // itself; Qt needs one before any widget is made.
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerPrinterPanelViewClasses();
        // ShowsTheEntryOfTheSet relies on the number 27 given here: an entry made with it is
        // expected to show "Print To File Folder 3".
        setMyPrintToFileItemPrefToFactoryDefaults(&fEntry, 27);
    }
    // Opening a second window replaces the kit, so a reference returned by an earlier call must
    // not be used afterwards.
    CWindowKit& openOn(const tPrint2FileItem& entry) {
        fKit = std::make_unique<CWindowKit>(NewPrintToFileSettingsWindow(entry));
        return *fKit;
    }
    // The cast holds because openOn() alone fills fKit, and always with this kind of window.
    // Calling it before openOn() would dereference a null pointer.
    TPrintToFileSettingsWindow& window() { return static_cast<TPrintToFileSettingsWindow&>(fKit->window()); }
    bool isOn(OSType box) { return fKit->viewAs<TCheckBox>(box).IsOn(); }

    tPrint2FileItem fEntry;
    std::unique_ptr<CWindowKit> fKit;
};

TEST_F(PrintToFileSetEntry, OkTakesTheWindowAndAnyOtherButtonNothing) {
    struct tCase {
        const char* name;
        std::function<void(CWindowKit&)> change;
        // A pointer to member lets one loop check a different word of the entry for each case.
        SInt16 tPrint2FileItem::*word;
        SInt16 expected;
    };
    const std::vector<tCase> cases{
        {"folder", [](CWindowKit& k) { k.choose(fourCC("type"), 1); }, &tPrint2FileItem::outputFolderSet, 1},
        {"alpha", [](CWindowKit& k) { k.click(fourCC("alph")); }, &tPrint2FileItem::keepAlpha, 1},
        {"subfolder", [](CWindowKit& k) { k.click(fourCC("sasu")); }, &tPrint2FileItem::saveIntoSubfolder, 1},
        {"naming A", [](CWindowKit& k) { k.click(fourCC("cust")); }, &tPrint2FileItem::subfolderNamingA, 1},
        {"naming B", [](CWindowKit& k) { k.click(fourCC("cst2")); }, &tPrint2FileItem::subfolderNamingB, 1},
    };
    for (const tCase& c : cases) {
        for (const OSType dismisser : {fourCC("canc"), fourCC("ok  ")}) {
            tPrint2FileItem entry = fEntry;
            CWindowKit& kit = openOn(entry);
            // The window gives back the identifier of the button that closed it and leaves the
            // entry alone. Taking the values over is the caller's step, which the test performs
            // for OK.
            const OSType answer = kit.poseModally([&](CWindowKit& k) {
                c.change(k);
                k.click(dismisser);
            });
            if (answer == kOKIdentifier)
                window().TakeEntry(entry);
            // After Cancel the word must still equal the one in fEntry, from which the entry was
            // copied. The expectation counts on kOKIdentifier being the same code as 'ok  '.
            EXPECT_EQ(entry.*c.word, dismisser == kOKIdentifier ? c.expected : fEntry.*c.word)
                << c.name << " " << fourCCToString(dismisser);
        }
    }
}

TEST_F(PrintToFileSetEntry, TheTwoSubfolderNamingsExcludeEachOther) {
    tPrint2FileItem entry = fEntry;
    // Just the naming is set here, yet the subfolder box is expected on below: a naming brings its
    // subfolder with it.
    entry.subfolderNamingA = 1;
    CWindowKit& kit = openOn(entry);
    EXPECT_TRUE(isOn(fourCC("sasu")));
    EXPECT_TRUE(kit.isEnabled(fourCC("cus1")));
    // Turning naming B on turns A off and leaves the subfolder box on. The control 'cus1' follows
    // naming A, so it goes dim.
    kit.click(fourCC("cst2"));
    EXPECT_FALSE(isOn(fourCC("cust")));
    EXPECT_TRUE(isOn(fourCC("sasu")));
    EXPECT_FALSE(kit.isEnabled(fourCC("cus1")));
    kit.click(fourCC("cust"));
    EXPECT_FALSE(isOn(fourCC("cst2")));
    EXPECT_TRUE(kit.isEnabled(fourCC("cus1")));
    // A second click on the same box turns A off without turning B on, which leaves 'cus1'
    // disabled.
    kit.click(fourCC("cust"));
    EXPECT_FALSE(kit.isEnabled(fourCC("cus1")));
    kit.screenshot("print-to-file-set-entry");
}

TEST_F(PrintToFileSetEntry, ShowsTheEntryOfTheSet) {
    CWindowKit& kit = openOn(fEntry);
    EXPECT_EQ(kit.textOf(fourCC("type")), "Print To File Folder 3");
    EXPECT_FALSE(isOn(fourCC("sasu")));
    EXPECT_FALSE(kit.isEnabled(fourCC("cus1")));
}

} // namespace
