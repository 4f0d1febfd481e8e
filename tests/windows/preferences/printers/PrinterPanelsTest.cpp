// The printer panels inside the preferences window: what OK stores of each record, what Cancel
// leaves alone, and the rules a panel adds to its switches.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "preferences/PreferencePanels.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/OSPrintingSettings.h"
#include "preferences/printers/PrintCountSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerStart.h"
#include "windows/preferences/printers/PrinterPanelViewClasses.h"
#include "support/TempDir.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using vorn::test::CWindowKit;

// These are panel constants, not list positions: open() gets them through
// getItemNumberFromConstant(), while setPanelLocked() takes the constant as it is.
constexpr short kSpoolFolderPanel = 9;
constexpr short kSetupPrintingPanel = 10;
constexpr short kOSPrintingPanel = 14;
constexpr short kPrintCountPanel = 33;

// One switch of one panel: the record is given values other than the factory's, the box is
// clicked in the panel and OK pressed; the store must then hold the word flipped and the others
// as they were.
struct tSwitchCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters that googletest accepts there.
    std::string name;
    short panelIndex;
    OSType box;
    // Changes only the record in memory; the fixture's SetUp saves it afterwards, so a setter need
    // not save.
    std::function<void()> setNonFactory;
    // Reads the live record at the moment of the call, so the same function gives the old value,
    // the value in memory and, after ReadPreferences(), the stored one.
    std::function<SInt16()> word;
    std::function<std::string()> others; // the record's other words, as one text to compare
};

// Joins the chosen words in list order with a comma after each, so 1 and 0 give "1,0,". The comma
// keeps neighbours apart: 1, 11 and 11, 1 would otherwise both read "111".
template <class R> std::string wordsOf(const R& record, std::initializer_list<SInt16 R::*> words) {
    std::string text;
    for (SInt16 R::*word : words)
        text += std::to_string(record.*word) + ",";
    return text;
}

using P = tPrintingPrefs;
// Leaves out askQuantity and checkOverlayGraphics, because this one function serves both General
// Printing cases and each of them flips one of those two words.
std::string printingOthers() {
    return wordsOf(*getMyPrintingPrefs(), {&P::unmarkPrintedImages, &P::saveListDuringSitting, &P::overwriteSavedFiles,
                                           &P::removePrintedImages, &P::deletePrintedFiles, &P::checkEditableTexts,
                                           &P::showGroupPhotosFirst, &P::askPackageNumber, &P::printSettingsByte});
}
void printingNonFactory() {
    P& p = *getMyPrintingPrefs();
    p.unmarkPrintedImages = 0;
    p.saveListDuringSitting = 1;
    p.askQuantity = 1;
    p.overwriteSavedFiles = 1;
    p.removePrintedImages = 1;
    p.deletePrintedFiles = 1;
    p.checkEditableTexts = 0;
    p.checkOverlayGraphics = 0;
    p.showGroupPhotosFirst = 1;
    p.askPackageNumber = 1;
    p.printSettingsByte = 1;
}

using S = tPrintServerPrefs;
std::string spoolOthers() {
    return wordsOf(*getMyPrintServerPrefs(),
                   {&S::backgroundPrinting, &S::findOrCreateSpoolFolder, &S::keepFinishedJobs});
}
// Flips whatever the record holds instead of writing fixed values, so the outcome depends on the
// state before the call and a second call undoes the first.
void spoolNonFactory() {
    S& s = *getMyPrintServerPrefs();
    s.backgroundPrinting = s.backgroundPrinting ? 0 : 1;
    s.startSpoolerAutomatically = s.startSpoolerAutomatically ? 0 : 1;
    s.findOrCreateSpoolFolder = s.findOrCreateSpoolFolder ? 0 : 1;
}

using C = tChooserPreferences;
std::string chooserOthers() {
    return wordsOf(*getMyChooserPrefs(), {&C::mirror, &C::resolution, &C::turnToPage, &C::printDialogOnce,
                                          &C::packagePrintsCommand, &C::runPrinterScript});
}
// The values are matched to the fields by position, so reordering tChooserPreferences changes
// their meaning. The 300 is the resolution that the number field test expects to find again after
// a refused entry.
void chooserNonFactory() { *getMyChooserPrefs() = tChooserPreferences{1, 300, 0, 1, 1, 0, 0, {}}; }

// The list is built on the first call and shared after that. A new switch needs only an entry
// here: each test of PrinterPanelSwitch then runs for it as well.
const std::vector<tSwitchCase>& switchCases() {
    static const std::vector<tSwitchCase> cases{
        {"GeneralPrintingAskQuantity", kSetupPrintingPanel, fourCC("shqd"), printingNonFactory,
         [] { return getMyPrintingPrefs()->askQuantity; }, printingOthers},
        {"GeneralPrintingCheckOverlays", kSetupPrintingPanel, fourCC("prov"), printingNonFactory,
         [] { return getMyPrintingPrefs()->checkOverlayGraphics; }, printingOthers},
        {"PrintCountAtQuit", kPrintCountPanel, fourCC("quit"),
         [] {
             *getMyPrintCountPrefs() = tPrintCountPrefs{1, 0, {}};
         },
         [] { return getMyPrintCountPrefs()->showAtQuit; },
         [] { return std::to_string(getMyPrintCountPrefs()->showAtStart); }},
        {"OSPrintingThroughSpooler", kOSPrintingPanel, fourCC("proc"), chooserNonFactory,
         [] { return getMyChooserPrefs()->alwaysPrintThroughProcessor; }, chooserOthers},
        {"SpoolerAutomaticStart", kSpoolFolderPanel, fourCC("autl"), spoolNonFactory,
         [] { return getMyPrintServerPrefs()->startSpoolerAutomatically; }, spoolOthers},
    };
    return cases;
}

// Runs each test once per entry of switchCases(), with that entry's panel already open when the
// test body starts.
class PrinterPanelSwitch : public vorn::test::PreferencesWindowTest, public testing::WithParamInterface<tSwitchCase> {
protected:
    // The order matters. The non-factory values are saved so that record and store agree, the
    // expected values are noted next, and only then is the panel opened, so it shows the values
    // the tests compare with.
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerPrinterPanelViewClasses();
        GetParam().setNonFactory();
        SavePreferences();
        fWordBefore = GetParam().word();
        fOthersBefore = GetParam().others();
        open(getItemNumberFromConstant(GetParam().panelIndex));
    }
    // What the store holds now, read into the records.
    void readStore() { ReadPreferences(); }

    SInt16 fWordBefore = 0;
    std::string fOthersBefore;
};

TEST_P(PrinterPanelSwitch, OkStoresTheClickedSwitchAndKeepsTheOthers) {
    const OSType box = GetParam().box;
    EXPECT_TRUE(pose([box](CWindowKit& k) {
        k.click(box);
        k.click(fourCC("ok  "));
    }));
    // Reloading replaces the records in memory, so the checks below see what OK really saved and
    // not merely what the panel left in memory.
    readStore();
    // askQuantity starts at 1 and must be stored as 0; checkOverlayGraphics starts at 0 and must
    // be stored as 1.
    EXPECT_EQ(GetParam().word(), fWordBefore ? 0 : 1);
    EXPECT_EQ(GetParam().others(), fOthersBefore);
}

// Looks at three things in turn: that nothing was saved, that the record in memory is unchanged,
// and that the store is unchanged.
TEST_P(PrinterPanelSwitch, CancelKeepsRecordAndStore) {
    const OSType box = GetParam().box;
    const int saves = fBackend.saveCount();
    EXPECT_FALSE(pose([box](CWindowKit& k) {
        k.click(box);
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(fBackend.saveCount(), saves);
    // Must come before readStore(), which would overwrite the record and so hide a change that
    // Cancel had let through.
    EXPECT_EQ(GetParam().word(), fWordBefore);
    readStore();
    EXPECT_EQ(GetParam().word(), fWordBefore);
    EXPECT_EQ(GetParam().others(), fOthersBefore);
}

// Works on the open panel without closing it. Revert must become available with the first change
// and unavailable again once the opening value is back.
TEST_P(PrinterPanelSwitch, RevertShowsTheOpeningValue) {
    kit().click(GetParam().box);
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt")));
    kit().click(fourCC("rvrt"));
    EXPECT_EQ(kit().viewAs<TCheckBox>(GetParam().box).IsOn(), fWordBefore != 0);
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
}

// The lambda supplies the readable ending, which gives names such as
// Panels/PrinterPanelSwitch.CancelKeepsRecordAndStore/PrintCountAtQuit in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Panels, PrinterPanelSwitch, testing::ValuesIn(switchCases()),
                         [](const testing::TestParamInfo<tSwitchCase>& info) { return info.param.name; });

// Opens no panel in SetUp, so that each test can first prepare the record or the lock that the
// panel is to start from.
class PrinterPanels : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerPrinterPanelViewClasses();
    }
};

// Switching "aurm" off must clear and disable "depr"; switching it on again only enables "depr"
// and does not bring back its earlier tick.
TEST_F(PrinterPanels, DeletingPrintedFilesFollowsRemovingThem) {
    printingNonFactory();
    open(getItemNumberFromConstant(kSetupPrintingPanel));
    const OSType remove = fourCC("aurm");
    const OSType erase = fourCC("depr");
    // printingNonFactory() sets both words to 1, so the box starts ticked. Without that start,
    // finding it clear after the click would prove nothing.
    ASSERT_TRUE(kit().viewAs<TCheckBox>(erase).IsOn());
    kit().click(remove);
    EXPECT_FALSE(kit().viewAs<TCheckBox>(erase).IsOn());
    EXPECT_FALSE(kit().isEnabled(erase));
    kit().click(remove);
    EXPECT_TRUE(kit().isEnabled(erase));
    EXPECT_FALSE(kit().viewAs<TCheckBox>(erase).IsOn());
}

TEST_F(PrinterPanels, FactorySettingsShowTheFactoryRecord) {
    printingNonFactory();
    open(getItemNumberFromConstant(kSetupPrintingPanel));
    kit().click(fourCC("fact"));
    tPrintingPrefs factory;
    // The expected values come from the same defaults function instead of being written out here,
    // so the test keeps up when a default changes.
    setMyPrintingPrefToFactoryDefaults(&factory);
    EXPECT_EQ(kit().viewAs<TCheckBox>(fourCC("shst")).IsOn(), factory.unmarkPrintedImages != 0);
    EXPECT_EQ(kit().viewAs<TCheckBox>(fourCC("shqd")).IsOn(), factory.askQuantity != 0);
    // The record started with removing switched on, which leaves "depr" enabled; finding it
    // disabled shows that the button also applied the rule between the two boxes.
    EXPECT_FALSE(kit().isEnabled(fourCC("depr")));
}

TEST_F(PrinterPanels, ALockedPanelChangesNothing) {
    // The lock is set before the panel opens, so the test covers a panel that is locked from the
    // start, not one locked while showing.
    setPanelLocked(kSetupPrintingPanel, true);
    open(getItemNumberFromConstant(kSetupPrintingPanel));
    for (OSType box : {fourCC("shst"), fourCC("aurm"), fourCC("depr"), fourCC("grou"), fourCC("prov")})
        EXPECT_FALSE(kit().isEnabled(box)) << fourCCToString(box);
}

// Each entry is typed and confirmed with OK: "600" is stored, while "5" and "dpi" must show a
// refusal and leave the stored 300 alone.
TEST_F(PrinterPanels, ANumberFieldStoresItsValueOrIsRefusedBesideIt) {
    struct tCase {
        const char* typed;
        bool taken;
    };
    for (const tCase c : {tCase{"600", true}, tCase{"5", false}, tCase{"dpi", false}}) {
        // Repeated on each pass because the first one stores 600; without the reset the refused
        // entries would find 600 where 300 is expected.
        chooserNonFactory();
        SavePreferences();
        open(getItemNumberFromConstant(kOSPrintingPanel));
        const bool confirmed = pose([&](CWindowKit& k) {
            // Emptied first so that the 300 already shown cannot mix with the typed digits.
            qobject_cast<QLineEdit*>(&k.widget(fourCC("fdpi")))->clear();
            k.type(fourCC("fdpi"), c.typed);
            k.click(fourCC("ok  "));
            // A refused OK does not close the window, so the refusal can be read here and Cancel
            // is needed to end the dialog, which makes pose() return false.
            if (!c.taken) {
                EXPECT_NE(window().ShownRefusal(), "") << c.typed;
                k.click(fourCC("canc"));
            }
        });
        EXPECT_EQ(confirmed, c.taken) << c.typed;
        ReadPreferences();
        EXPECT_EQ(getMyChooserPrefs()->resolution, c.taken ? 600 : 300) << c.typed;
    }
}

TEST_F(PrinterPanels, SpoolFolderLabelsOfAnUnsetFolder) {
    setMyPrintServerPrefToFactoryDefaults(getMyPrintServerPrefs());
    open(getItemNumberFromConstant(kSpoolFolderPanel));
    EXPECT_EQ(kit().textOf(fourCC("psfl")), "[Can not find directory]");
    EXPECT_EQ(kit().textOf(fourCC("psvl")), "");
}

// Compares nothing itself; it opens the four panels one after another and takes a picture of each
// under a fixed name.
TEST_F(PrinterPanels, Screenshots) {
    for (const auto& [index, name] :
         {std::pair{kSpoolFolderPanel, "spool-folder-panel"}, std::pair{kSetupPrintingPanel, "general-printing-panel"},
          std::pair{kOSPrintingPanel, "os-printing-panel"}, std::pair{kPrintCountPanel, "print-count-panel"}}) {
        open(getItemNumberFromConstant(index));
        kit().screenshot(name);
    }
}

} // namespace

namespace {

// Gives each test a record without a spool folder, a program directory of its own and a spooler
// starter that only counts. Record, environment variable and starter outlive a test, so TearDown
// puts all three back.
class SpoolFolderPanel : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerPrinterPanelViewClasses();
        fSaved = *getMyPrintServerPrefs();
        setMyPrintServerPrefToFactoryDefaults(getMyPrintServerPrefs());
        const std::filesystem::path programs = fRoot.path() / "Programs";
        std::filesystem::create_directories(programs);
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before its permissions are set. The execute bits in 0755 let it count as a program.
        std::ofstream(programs / "vorn-processor") << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(programs / "vorn-processor", std::filesystem::perms(0755));
        // getenv returns null for an unset variable, and fOldProgramDir then stays empty. The
        // value is copied because setenv below may invalidate the pointer.
        if (const char* old = std::getenv("VORN_PROGRAM_DIR"))
            fOldProgramDir = old;
        setenv("VORN_PROGRAM_DIR", programs.c_str(), 1);
        // Stands in for the real starter, so no process is launched; returning true reports a
        // successful start. The lambda captures this, so it must be uninstalled before the fixture
        // is destroyed.
        fInstallations.Install(gSpoolerStarter, [this](const std::vector<std::string>&) {
            ++fStarts;
            return true;
        });
    }
    void TearDown() override {
        fInstallations.Restore();
        if (fOldProgramDir)
            setenv("VORN_PROGRAM_DIR", fOldProgramDir->c_str(), 1);
        else
            unsetenv("VORN_PROGRAM_DIR");
        PreferencesWindowTest::TearDown();
        *getMyPrintServerPrefs() = fSaved;
    }

    TempDir fRoot;
    int fStarts = 0;

private:
    tPrintServerPrefs fSaved;
    // Empty means the variable was not set at all, which TearDown restores with unsetenv; a
    // variable set to an empty text is kept apart from that.
    std::optional<std::string> fOldProgramDir;
    vorn::CInstallations fInstallations;
};

TEST_F(SpoolFolderPanel, AChosenFolderIsShownAndGetsItsTree) {
    const std::filesystem::path spool = fRoot.path() / "Spool Here";
    std::filesystem::create_directories(spool);
    // The answer has to be queued before the click, since the dialog is answered from this queue
    // and not by a user.
    THeadlessFileDialogs::shared().queueChoice(spool);
    open(getItemNumberFromConstant(kSpoolFolderPanel));
    kit().click(fourCC("chps"));
    EXPECT_EQ(kit().textOf(fourCC("psfl")), "Spool Here");
    EXPECT_NE(kit().textOf(fourCC("psvl")), "");
    EXPECT_TRUE(std::filesystem::is_directory(spool / std::string(kSpoolJobsFolderName)));
    // Asks for the path from the stored setting, so the choice must have reached the record and
    // not just the labels.
    ASSERT_EQ(spoolFolderPath(), std::optional(spool));
}

TEST_F(SpoolFolderPanel, ACancelledChoiceKeepsTheFolder) {
    THeadlessFileDialogs::shared().queueCancel();
    open(getItemNumberFromConstant(kSpoolFolderPanel));
    kit().click(fourCC("chps"));
    EXPECT_EQ(kit().textOf(fourCC("psfl")), "[Can not find directory]");
    // The factory reset in SetUp left no folder, so an ID still at 0 shows that the cancelled
    // dialog wrote nothing.
    EXPECT_EQ(getMyPrintServerPrefs()->spoolFolder.folderID, 0);
}

TEST_F(SpoolFolderPanel, StartStartsTheSpoolerEvenWithoutAutomaticStart) {
    // Switched off so that the single start counted below can come only from the button.
    getMyPrintServerPrefs()->startSpoolerAutomatically = 0;
    open(getItemNumberFromConstant(kSpoolFolderPanel));
    kit().click(fourCC("stsp"));
    EXPECT_EQ(fStarts, 1);
}

} // namespace
