// The panels that choose folders (CD burning, upload): a chosen folder is shown with its volume,
// taken at once with its alias, and shown again from the alias when the panel comes back, also
// after Cancel; a cancelled choice changes nothing.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "platform/framework/FileDialogs.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/CDBurnFolders.h"
#include "preferences/general/InternetUploadSettings.h"
#include "windows/preferences/general/GeneralPanelViewClasses.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using vorn::test::CWindowKit;

// One row for each folder control. The panel number goes through getItemNumberFromConstant before
// the panel is opened, and the three four-character ids name the button to click and the two texts
// to read afterwards.
struct tFolderCase {
    const char* name;
    short panelIndex;
    OSType choose;
    OSType folderText;
    OSType volumeText;
    // A function rather than a stored reference, so each call asks for the preferences record
    // afresh and nothing is fetched while the table itself is being built.
    std::function<tFolderFSSpec&()> folder;
};

// Control ids are unique only within a panel: "chg1", "fol1" and "vol1" occur in panel 44 and
// again in panel 20, so a row means nothing without its panel number.
const tFolderCase kFolderCases[] = {
    {"CustomerCD", 44, fourCC("chg1"), fourCC("fol1"), fourCC("vol1"),
     []() -> tFolderFSSpec& { return getMyCDBurnPrefs()->customerCDFolder; }},
    {"CDBurn", 44, fourCC("chg2"), fourCC("fol2"), fourCC("vol2"),
     []() -> tFolderFSSpec& { return getMyCDBurnPrefs()->cdBurnFolder; }},
    {"Upload", 20, fourCC("chg1"), fourCC("fol1"), fourCC("vol1"),
     []() -> tFolderFSSpec& { return getMyInternetUploadPrefs()->uploadFolder; }},
};

class FolderPanels : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerGeneralPanelViewClasses();
        // The headless dialogs are one shared object, so queued answers and recorded requests
        // would pass from test to test without a reset on both sides.
        THeadlessFileDialogs::shared().reset();
    }
    void TearDown() override {
        THeadlessFileDialogs::shared().reset();
        PreferencesWindowTest::TearDown();
    }
    TempDir fRoot;
};

TEST_F(FolderPanels, AnUnsetFolderSaysSo) {
    for (const tFolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.name);
        open(getItemNumberFromConstant(c.panelIndex));
        EXPECT_EQ(kit().textOf(c.folderText), "No directory selected");
        EXPECT_EQ(kit().textOf(c.volumeText), "");
    }
}

// A chosen folder is stored, by its alias, when the window is confirmed; the window cancelled
// stores nothing of it.
TEST_F(FolderPanels, AChosenFolderIsKeptByItsAliasOnOKAndNotOnCancel) {
    for (const OSType dismisser : {fourCC("canc"), kOKIdentifier}) {
        // Also the value pose is expected to return: true when OK closed the window, false for
        // Cancel.
        const bool kept = dismisser == kOKIdentifier;
        for (const tFolderCase& c : kFolderCases) {
            SCOPED_TRACE(std::string(c.name) + (kept ? ", OK" : ", Cancel"));
            // The name carries the row and the outcome, such as "CDBurn Kept Folder" or "CDBurn
            // Dropped Folder", so a folder left over from another round cannot pass for the
            // expected one.
            const std::filesystem::path chosen =
                fRoot.path() / (std::string(c.name) + (kept ? " Kept" : " Dropped") + " Folder");
            std::filesystem::create_directories(chosen);
            // Read from the panel instead of assumed, because after Cancel the panel has to return
            // to exactly this text. The same open also brings up the panel that is posed below.
            const std::string shownBefore = [&] {
                open(getItemNumberFromConstant(c.panelIndex));
                return kit().textOf(c.folderText);
            }();
            THeadlessFileDialogs::shared().queueChoice(chosen);
            EXPECT_EQ(pose([&](CWindowKit& k) {
                          k.click(c.choose);
                          EXPECT_EQ(k.textOf(c.folderText), chosen.filename().string());
                          EXPECT_NE(k.textOf(c.volumeText), "");
                          k.click(dismisser);
                      }),
                      kept);
            // Requests of earlier rows may still be in the list, as nothing resets it inside the
            // loops; the last one belongs to this row.
            const std::vector<tOpenFileRequest> asked = THeadlessFileDialogs::shared().openRequests();
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.back().prompt.rfind("Please Select ", 0), 0u) << asked.back().prompt;
            // Replaces the records in memory by the stored ones, so the reopened panel shows what
            // was saved and not what the click left behind.
            ReadPreferences();
            open(getItemNumberFromConstant(c.panelIndex));
            EXPECT_EQ(kit().textOf(c.folderText), kept ? chosen.filename().string() : shownBefore);
            if (kept)
                EXPECT_EQ(c.folder().name.toUtf8(), chosen.filename().string());
        }
    }
}

TEST_F(FolderPanels, ACancelledChoiceChangesNothing) {
    for (const tFolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.name);
        // A copy, since folder() returns a reference and the later comparison would otherwise hold
        // the record against itself.
        const tFolderFSSpec before = c.folder();
        open(getItemNumberFromConstant(c.panelIndex));
        THeadlessFileDialogs::shared().queueCancel();
        kit().click(c.choose);
        EXPECT_EQ(kit().textOf(c.folderText), "No directory selected");
        EXPECT_EQ(c.folder().parent, before.parent);
    }
}

TEST_F(FolderPanels, Screenshots) {
    for (const auto& [index, name] : {std::pair{44, "cd-burn-panel"}, std::pair{20, "internet-panel"}}) {
        open(getItemNumberFromConstant(short(index)));
        kit().screenshot(name);
    }
}

} // namespace
