// The spooler's preferences window over the spooler's own store: what OK stores of each panel,
// what Cancel leaves alone, the sets panel keeping the set it leaves, and a look at each panel.
#include "windows/spooler/SpoolerPreferencesWindow.h"
#include "spooler/settings/SpoolerSettingsFixture.h"

#include "platform/defaults/UserDefaults.h"
#include "windows/framework/Controls.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "windows/preferences/PreferencesSession.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "spooler/settings/PrintToCDPrefs.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/settings/ProcessedJobsPrefs.h"
#include "spooler/settings/SpoolerSettingsStore.h"
#include "support/WindowTestKit.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

using vorn::test::CWindowKit;

// The field must be a QLineEdit, since the cast's result is used unchecked. The old text is
// cleared first so that only `text` remains, and the Tab then leaves the field as an operator
// would.
void replaceText(CWindowKit& kit, OSType field, const std::string& text) {
    qobject_cast<QLineEdit*>(&kit.widget(field))->clear();
    kit.type(field, text);
    kit.key(Qt::Key_Tab);
}

// The spooler's store in force over an in-memory user defaults (SpoolerSettingsTest), every
// record of the spooler at values other than the factory's and stored.
class SpoolerPreferencesWindow : public SpoolerSettingsTest {
protected:
    // The base fixture goes first, because the reads and the save below need its store in force.
    // The view classes are registered before a test can make the window.
    void SetUp() override {
        SpoolerSettingsTest::SetUp();
        vorn::test::ensureWidgetApplication();
        myNewReadPreferences();
        // The switches start opposite to what their cases expect after OK: this one goes from 1 to
        // 0, `spoolerWord210` from 0 to 1.
        getMyPrintServerPrefs()->keepFinishedJobs = 1;
        getMyPrintServerPrefs()->spoolerWord218 = 1;
        getMyPrintServerPrefs()->spoolerWord210 = 0;
        getMyPrintServerPrefs()->hideInBackground = 0;
        getMyPrintServerPrefs()->spoolerWord222 = 0;
        // With the extension below, the PrintToFileFormat case starts at "2.tif"; choosing item 8
        // must change both parts, giving "8.psd".
        getMyPrintToFilePrefs()->fileType = 2;
        getMyPrintToFilePrefs()->extension.assign(".tif");
        getMyProcessedJobsPrefs()->folder.createDefault = 1;
        // A different name for each set shows which set a panel read or wrote.
        for (short set = 1; set <= 4; ++set)
            getMyPrintToFileSetPrefs(set)->baseName.assign("Set " + std::to_string(set));
        getMyPrintToCDSetPrefs()->extension.assign(".jpg");
        // Stored as well as set, so that a later myNewReadPreferences() brings these values back
        // and not the factory's.
        myNewSavePreferences();
        registerSpoolerViewClasses();
        fOldRow = gSpoolerLastSelectedPreference;
    }
    // The window goes before the base fixture is taken down. The remembered row is a global that
    // outlives the test, so it is put back for the next one.
    void TearDown() override {
        fKit.reset();
        gSpoolerLastSelectedPreference = fOldRow;
        SpoolerSettingsTest::TearDown();
    }

    // Opens the window on `row`; 0 opens it on the row shown last.
    TPreferencesWindow& open(short row) {
        if (row != 0)
            gSpoolerLastSelectedPreference = row;
        // On a second call the new window is made before the old kit is released, so a reference
        // from an earlier open() must not be kept.
        fKit = std::make_unique<CWindowKit>(fSession.MakeWindow(kSpoolerPreferencesWindowViewID, fPanels));
        return window();
    }
    // Valid only after open(): before it fKit is null.
    TPreferencesWindow& window() { return static_cast<TPreferencesWindow&>(fKit->window()); }
    CWindowKit& kit() { return *fKit; }
    // Runs `whileShown` in the modal window, which it must end by clicking a button, then hands
    // the outcome to the session. True means OK ended the window, false Cancel.
    bool pose(const std::function<void(CWindowKit&)>& whileShown) {
        return fSession.Finish(window(), fKit->poseModally(whileShown));
    }
    void chooseRow(short row) {
        QTableView* table = fKit->viewAs<TPreferencesListView>(fourCC("cate")).GetTable();
        // Panel rows count from 1 and the table's model from 0, so row 1 is index 0. The selection
        // is set directly, without a mouse click.
        table->selectionModel()->setCurrentIndex(table->model()->index(row - 1, 0),
                                                 QItemSelectionModel::ClearAndSelect);
        // Lets pending events run, so that the new panel can be checked on return.
        vorn::test::processEvents();
    }

    // Declared before fKit, so the panels and the session outlive the window made from them.
    CSpoolerPanelList fPanels;
    CPreferencesSession fSession;

private:
    std::unique_ptr<CWindowKit> fKit;
    SInt16 fOldRow = 1;
};

// One change in one panel: the panel's row, what the operator does, and the stored value that
// shows it (read back from the store), before and after.
struct tSpoolerCase {
    // Also the test's name in the suite, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    short row;
    std::function<void(CWindowKit&)> change;
    // Fetches the record anew at each call, so one function serves before the change, after it and
    // after a read from the store.
    std::function<std::string()> value;
    std::string changed;
};

// The table is built when the tests are registered, before SetUp has run. The records are
// therefore reached only inside the lambdas, which run later.
const std::vector<tSpoolerCase>& spoolerCases() {
    static const std::vector<tSpoolerCase> cases{
        {"DeleteFinishedJobs", kSpoolerGeneralPanel, [](CWindowKit& k) { k.click(fourCC("dljf")); },
         [] { return std::to_string(getMyPrintServerPrefs()->keepFinishedJobs); }, "0"},
        {"FullRescan", kSpoolerGeneralPanel, [](CWindowKit& k) { k.click(fourCC("scan")); },
         [] { return std::to_string(getMyPrintServerPrefs()->spoolerWord218); }, "0"},
        {"BlockSwitch", kSpoolerGeneralPanel, [](CWindowKit& k) { k.click(fourCC("blck")); },
         [] { return std::to_string(getMyPrintServerPrefs()->spoolerWord210); }, "1"},
        {"HidePageImage", kSpoolerGeneralPanel, [](CWindowKit& k) { k.click(fourCC("hima")); },
         [] { return std::to_string(getMyPrintServerPrefs()->hideInBackground); }, "1"},
        {"MessageSwitch", kSpoolerGeneralPanel, [](CWindowKit& k) { k.click(fourCC("dem5")); },
         [] { return std::to_string(getMyPrintServerPrefs()->spoolerWord222); }, "1"},
        {"PrintToFileFormat", kSpoolerPrintToFilePanel, [](CWindowKit& k) { k.choose(fourCC("frmt"), 8); },
         [] { return std::to_string(getMyPrintToFilePrefs()->fileType) + getMyPrintToFilePrefs()->extension.toUtf8(); },
         "8.psd"},
        {"ProcessedJobsDefaultFolder", kSpoolerPrintCenterPanel, [](CWindowKit& k) { k.click(fourCC("defa")); },
         [] { return std::to_string(getMyProcessedJobsPrefs()->folder.createDefault); }, "0"},
        {"SecondSetBaseName", kSpoolerPrintToFileSetsPanel,
         [](CWindowKit& k) {
             k.choose(fourCC("path"), 2);
             replaceText(k, fourCC("bsnm"), "Class Photos");
         },
         [] {
             // Set 1, which the panel leaves, is read along with set 2, so a name written to the
             // wrong set shows: "Set 1|Set 2" must become "Set 1|Class Photos".
             return getMyPrintToFileSetPrefs(1)->baseName.toUtf8() + "|" +
                    getMyPrintToFileSetPrefs(2)->baseName.toUtf8();
         },
         "Set 1|Class Photos"},
        {"ThirdSetPropertiesSwitch", kSpoolerPrintToFileSetsPanel,
         [](CWindowKit& k) {
             k.choose(fourCC("path"), 3);
             k.click(fourCC("sapc"));
         },
         [] {
             return std::to_string(getMyPrintToFileSetPrefs(1)->propertiesSwitch) + "|" +
                    std::to_string(getMyPrintToFileSetPrefs(3)->propertiesSwitch);
         },
         "0|1"},
        {"FourthSetFactorySettings", kSpoolerPrintToFileSetsPanel,
         [](CWindowKit& k) {
             k.choose(fourCC("path"), 4);
             k.click(fourCC("fact"));
         },
         [] { return getMyPrintToFileSetPrefs(4)->baseName.toUtf8(); }, "Print"},
        {"PrintToCDExtension", kSpoolerPrintToCDPanel, [](CWindowKit& k) { replaceText(k, fourCC("exte"), ".png"); },
         [] { return getMyPrintToCDSetPrefs()->extension.toUtf8(); }, ".png"},
        {"PrintToCDDiscFolderDefault", kSpoolerPrintToCDPanel, [](CWindowKit& k) { k.click(fourCC("def2")); },
         [] { return std::to_string(getMyPrintToCDSetPrefs()->secondFolder.createDefault); }, "0"},
    };
    return cases;
}

class SpoolerPanelChange : public SpoolerPreferencesWindow, public testing::WithParamInterface<tSpoolerCase> {};

TEST_P(SpoolerPanelChange, OkStoresItAndCancelLeavesRecordAndStore) {
    const std::string before = GetParam().value();
    // Cancel comes first, while record and store still hold `before`. After the OK round they hold
    // the changed value, and a Cancel round could no longer be compared with `before`.
    for (const OSType dismisser : {fourCC("canc"), fourCC("ok  ")}) {
        const int saves = fStore.saveCount();
        open(GetParam().row);
        const bool confirmed = pose([dismisser](CWindowKit& k) {
            GetParam().change(k);
            k.click(dismisser);
        });
        EXPECT_EQ(confirmed, dismisser == fourCC("ok  "));
        // The record in memory is checked here, then again once it has been read back from the
        // store, so a change that reached only one of them is caught.
        EXPECT_EQ(GetParam().value(), confirmed ? GetParam().changed : before);
        myNewReadPreferences();
        EXPECT_EQ(GetParam().value(), confirmed ? GetParam().changed : before) << fourCCToString(dismisser);
        // Only whether the count rose matters, not by how much; after Cancel it must not have
        // risen.
        EXPECT_EQ(fStore.saveCount() > saves, confirmed);
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, SpoolerPanelChange, testing::ValuesIn(spoolerCases()),
                         [](const testing::TestParamInfo<tSpoolerCase>& info) { return info.param.name; });

TEST_F(SpoolerPreferencesWindow, TheListShowsTheFivePanelsAndReopensOnTheLastOne) {
    open(1);
    EXPECT_EQ(kit().textOf(fourCC("text")), "General Settings");
    chooseRow(kSpoolerPrintToFileSetsPanel);
    EXPECT_EQ(kit().textOf(fourCC("text")), "Print To File Sets");
    EXPECT_EQ(window().CurrentPanelIndex(), kSpoolerPrintToFileSetsPanel);
    // Cancel drops changes to the settings but not the remembered row, which open(0) relies on
    // next.
    pose([](CWindowKit& k) { k.click(fourCC("canc")); });
    open(0);
    EXPECT_EQ(window().CurrentPanelIndex(), kSpoolerPrintToFileSetsPanel);
    EXPECT_EQ(kit().textOf(fourCC("text")), "Print To File Sets");
}

TEST_F(SpoolerPreferencesWindow, ANameHoldingASeparatorIsRefusedBesideItsField) {
    open(kSpoolerPrintToFileSetsPanel);
    // The refused OK leaves the window up, so the refusal can be read and Cancel is needed to end
    // it; hence pose() gives false.
    EXPECT_FALSE(pose([this](CWindowKit& k) {
        replaceText(k, fourCC("bsnm"), "Class/Photos");
        k.click(fourCC("ok  "));
        EXPECT_NE(window().ShownRefusal(), "");
        k.click(fourCC("canc"));
    }));
    myNewReadPreferences();
    EXPECT_EQ(getMyPrintToFileSetPrefs(1)->baseName.toUtf8(), "Set 1");
}

TEST_F(SpoolerPreferencesWindow, FactorySettingsOfASetKeepItsOwnAliasID) {
    open(kSpoolerPrintToFileSetsPanel);
    kit().choose(fourCC("path"), 3);
    kit().click(fourCC("fact"));
    EXPECT_EQ(kit().textOf(fourCC("bsnm")), "Print");
    // The factory settings bring back the name "Print" but must not bring a shared link: set 3
    // keeps the base plus 3. Set 2 beside it stays untouched.
    EXPECT_EQ(getMyPrintToFileSetPrefs(3)->folder.aliasID, kPrintToFileSetAliasBase + 3);
    EXPECT_EQ(getMyPrintToFileSetPrefs(2)->baseName.toUtf8(), "Set 2");
}

TEST_F(SpoolerPreferencesWindow, FoldersNeverChosenNameNoVolume) {
    // Changed in memory only, and before open(), so that the panel is filled from folders nobody
    // has chosen.
    setMyPrintToCDSetPrefsToFactoryDefaults(getMyPrintToCDSetPrefs());
    open(kSpoolerPrintToCDPanel);
    for (const OSType volume : {fourCC("volu"), fourCC("vol2")})
        EXPECT_EQ(kit().textOf(volume), "") << fourCCToString(volume);
    // The window was never posed, so the session is given the Cancel command directly.
    fSession.Finish(window(), fourCC("canc"));
}

TEST_F(SpoolerPreferencesWindow, Screenshots) {
    for (const auto& [row, name] : {std::pair{kSpoolerGeneralPanel, "spooler-general-panel"},
                                    std::pair{kSpoolerPrintToFilePanel, "spooler-print-to-file-panel"},
                                    std::pair{kSpoolerPrintCenterPanel, "spooler-print-center-panel"},
                                    std::pair{kSpoolerPrintToFileSetsPanel, "spooler-print-to-file-sets-panel"},
                                    std::pair{kSpoolerPrintToCDPanel, "spooler-print-to-cd-panel"}}) {
        // Each round replaces the window of the one before, which was already finished with
        // Cancel.
        open(row);
        kit().screenshot(name);
        fSession.Finish(window(), fourCC("canc"));
    }
}

} // namespace
