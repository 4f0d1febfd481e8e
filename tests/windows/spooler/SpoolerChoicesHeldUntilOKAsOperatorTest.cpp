// A folder chosen in the spooler's preferences is the window's until its OK, as the operator
// reaches the window: the spooler's Settings button, a row of the list clicked, Change… and the
// folder dialog. Chosen and then cancelled, or reverted and OKed, the spooler's settings file is
// byte for byte as it was and the spooler goes on with its folder (reverted, the panel shows that
// folder again before the OK); chosen, left for another row and come back to, the
// panel shows the choice, and OK stores it with its link, the record and the link naming the same
// folder, also as read back from the file. One table over every folder choice of the window.

#include "spooler/settings/SpoolerSettingsFixture.h"
#include "windows/spooler/SpoolerOnDisplay.h"

#include "platform/defaults/DefaultsDomain.h"
#include "platform/defaults/PlistFileBackend.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/FolderChoiceLabels.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/aliases/AliasRecords.h"
#include "windows/framework/Grids.h"
#include "windows/preferences/PreferencesWindow.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vorn::test::CWindowKit;

constexpr OSType kSpoolerSettingsButton = fourCC("setg");
constexpr OSType kSpoolerPreferencesWindow = fourCC("pref");
constexpr OSType kSetPopup = fourCC("path");

struct tSpoolerChoice {
    const char* name;
    short row;
    short set; // the print-to-file set the popup shows first; 0: the panel has none
    OSType button;
    OSType label; // what shows the chosen folder
    SInt16 aliasID;
    std::function<tFolderFSSpec&()> folder; // the record the spooler takes the folder from
};

std::vector<tSpoolerChoice> spoolerChoices() {
    std::vector<tSpoolerChoice> choices{
        {"print-to-file folder", kSpoolerPrintToFilePanel, 0, fourCC("chng"), fourCC("fldr"),
         kPrintToFileFolderAliasID, []() -> tFolderFSSpec& { return getMyPrintToFilePrefs()->folder; }},
        {"processed jobs folder", kSpoolerPrintCenterPanel, 0, fourCC("chng"), fourCC("fldr"),
         kProcessedJobsFolderAliasID, []() -> tFolderFSSpec& { return getMyProcessedJobsPrefs()->folder; }},
        {"print-to-CD folder", kSpoolerPrintToCDPanel, 0, fourCC("chng"), fourCC("fldr"), kPrintToCDFolderAliasID,
         []() -> tFolderFSSpec& { return getMyPrintToCDSetPrefs()->folder; }},
        {"print-to-CD disc folder", kSpoolerPrintToCDPanel, 0, fourCC("chn2"), fourCC("fld2"),
         kPrintToCDSecondFolderAliasID, []() -> tFolderFSSpec& { return getMyPrintToCDSetPrefs()->secondFolder; }},
    };
    static const char* const setNames[] = {"set 1 folder", "set 2 folder", "set 3 folder", "set 4 folder"};
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        choices.push_back({setNames[set - 1], kSpoolerPrintToFileSetsPanel, set, fourCC("chng"), fourCC("fldr"),
                           SInt16(kPrintToFileSetAliasBase + set),
                           [set]() -> tFolderFSSpec& { return getMyPrintToFileSetPrefs(set)->folder; }});
    return choices;
}

std::string pathText(const std::optional<fs::path>& path) { return path ? path->string() : std::string(); }

short shownRow(CWindowKit& window) {
    return dynamic_cast<TPreferencesWindow&>(window.window()).CurrentPanelIndex();
}

// The row clicked in the window's list, as the mouse does.
void clickRow(CWindowKit& window, short row) {
    QTableView* table = window.viewAs<TPreferencesListView>(fourCC("cate")).GetTable();
    const QRect cell = table->visualRect(table->model()->index(row - 1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    vorn::test::runPostedCommands();
    EXPECT_EQ(shownRow(window), row);
}

// The spooler as vorn-processor runs on a display, its settings kept in the file of its own
// domain in a folder of the test's.
class SpoolerChoicesHeldUntilOK : public testing::Test {
protected:
    void SetUp() override {
        setDefaultsFolder(fTemp.path() / "config");
        fFile.emplace(defaultsDomainFile(kVornProcessorDefaultsDomain));
        fInForce.emplace(*fFile);
        fSpooler.emplace(fTemp.path() / "Spool");
    }
    void TearDown() override {
        fSpooler.reset();
        fInForce.reset();
        fFile.reset();
        setDefaultsFolder({});
        vorn::test::forgetPosedActs();
    }

    std::string settingsFileBytes() const { return readFileText(fFile->file()); }

    // A folder of its own for each choice, so that a choice wrongly kept by one row is never what
    // the next row chooses; the folder dialog will answer it.
    fs::path FreshFolder() {
        const fs::path chosen = fs::canonical(fTemp.path()) / ("Choice " + std::to_string(++fChoices));
        fs::create_directories(chosen);
        THeadlessFileDialogs::shared().queueChoice(chosen);
        return chosen;
    }

    // The spooler's Settings button; `act` runs in the preferences window it poses, opened on the
    // row of the choice, and ends it.
    void inPreferences(const tSpoolerChoice& c, const std::function<void(CWindowKit&)>& act) {
        bool posed = false;
        vorn::test::whilePosed(kSpoolerPreferencesWindow, [&](TWindow& window) {
            posed = true;
            CWindowKit preferences(window);
            clickRow(preferences, c.row);
            if (c.set != 0)
                preferences.choose(kSetPopup, c.set);
            act(preferences);
        });
        fSpooler->kit().click(kSpoolerSettingsButton);
        EXPECT_TRUE(posed) << "the Settings button poses the preferences";
        EXPECT_EQ(findWindowByIdentifier(kSpoolerPreferencesWindow), nullptr);
    }

    TempDir fTemp;
    int fChoices = 0;
    std::optional<CPlistFileBackend> fFile;
    std::optional<CSpoolerSettingsInForce> fInForce;
    std::optional<CSpoolerOnDisplay> fSpooler;
};

// The choice undone: the window cancelled, or the panel reverted and the window OKed.
struct tUndoing {
    const char* name;
    OSType button;
    bool thenOK;
};

TEST_F(SpoolerChoicesHeldUntilOK, AChoiceUndoneLeavesTheSettingsFileAndTheSpoolerAsTheyWere) {
    const tUndoing undoings[] = {
        {"Cancel", fourCC("canc"), false},
        {"Revert, then OK", fourCC("rvrt"), true},
    };
    for (const tSpoolerChoice& c : spoolerChoices()) {
        for (const tUndoing& undoing : undoings) {
            SCOPED_TRACE(std::string(c.name) + ", " + undoing.name);
            const std::string bytes = settingsFileBytes();
            ASSERT_FALSE(bytes.empty()) << "the spooler keeps its settings in " << fFile->file();
            const std::string used = pathText(folderChoicePath(c.folder()));
            const std::string link = aliasTargetPath(c.aliasID);
            const fs::path chosen = FreshFolder();
            inPreferences(c, [&](CWindowKit& preferences) {
                const std::string shownBefore = preferences.textOf(c.label);
                preferences.click(c.button);
                EXPECT_EQ(preferences.textOf(c.label), chosen.filename().string()) << "the choice shows";
                preferences.click(undoing.button);
                if (undoing.thenOK) {
                    EXPECT_EQ(preferences.textOf(c.label), shownBefore) << "the panel shows the folder OK keeps";
                    preferences.screenshot(std::string("Reverted ") + c.name);
                    preferences.click(fourCC("ok  "));
                }
            });
            EXPECT_TRUE(settingsFileBytes() == bytes) << "the undone choice was stored";
            EXPECT_EQ(pathText(folderChoicePath(c.folder())), used) << "the spooler goes on with its folder";
            EXPECT_EQ(aliasTargetPath(c.aliasID), link) << "the link is as it was";
        }
    }
}

TEST_F(SpoolerChoicesHeldUntilOK, AChoiceShowsAfterAnotherRowAndOKStoresItWithItsLink) {
    for (const tSpoolerChoice& c : spoolerChoices()) {
        SCOPED_TRACE(c.name);
        // A folder stored before, which a panel made again must not show in the place of the new.
        FreshFolder();
        inPreferences(c, [&](CWindowKit& preferences) {
            preferences.click(c.button);
            preferences.click(fourCC("ok  "));
        });
        const fs::path chosen = FreshFolder();
        inPreferences(c, [&](CWindowKit& preferences) {
            preferences.click(c.button);
            clickRow(preferences, kSpoolerGeneralPanel);
            clickRow(preferences, c.row);
            if (c.set != 0)
                preferences.choose(kSetPopup, c.set);
            EXPECT_EQ(preferences.textOf(c.label), chosen.filename().string()) << "the panel shows what OK stores";
            preferences.click(fourCC("ok  "));
        });
        EXPECT_EQ(pathText(folderChoicePath(c.folder())), chosen.string()) << "the spooler uses the choice";
        EXPECT_EQ(aliasTargetPath(c.aliasID), chosen.string()) << "the link names what the record does";
        EXPECT_EQ(c.folder().aliasID, c.aliasID) << "the folder keeps its own link";
        // As the next start of the spooler reads them from its file.
        myNewReadPreferences();
        EXPECT_EQ(pathText(folderChoicePath(c.folder())), chosen.string()) << "as stored";
    }
}

} // namespace
