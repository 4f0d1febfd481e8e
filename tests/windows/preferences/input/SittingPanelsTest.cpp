// The start-sitting and sitting-folder panels inside the preferences window: what they show of
// a record, what OK stores and Cancel leaves, and the folders and windows they choose and open.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "platform/files/DirectoryIds.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/input/InputPanelViewClasses.h"
#include "windows/preferences/input/NextWindow.h"
#include "windows/preferences/input/StartSittingPanel.h"
#include "support/TempDir.h"
#include "utilities/aliases/AliasRecords.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using vorn::test::CWindowKit;
using S = tStartSittingPrefStruct;
using D = tSittingDirectoryStruct;

// An index to be turned into a window item number by getItemNumberFromConstant, as openPanel does;
// it is not an item number itself.
constexpr short kStartSittingPanel = 3;
constexpr short kSittingFoldersPanel = 4;

// Fills the live record only; SetUp saves it afterwards. The panel tests count on these very
// values: mode 4, kind 3, configuration 2 and the two names are what the first test expects to
// see, and the factory button must visibly replace mode 4 with 3 and "EOS_DIGITAL" with
// "UNTITLED".
void startSittingNonFactory() {
    S& s = *getMyStartSittingPrefs();
    s.sittingFolderMode = 4;
    // Kind 3 is still 3 after the panel has opened, while kind 1 is replaced at that point and
    // marks the panel as changed.
    s.startKind = 3;
    s.cardVolumeName = Str31("EOS_DIGITAL");
    s.cardFolderName = Str31("DCIM");
    s.alwaysChooseCardFolder = 1;
    s.unmvOption = 0;
    s.deleteEmptySittingFolder = 0;
    s.includeSubFolders = 1;
    s.doNotPrompt = 1;
    s.findCardAutomatically = 1;
    s.currentConfiguration = 2;
}

// One check box and the record field behind it. The name becomes the end of a gtest test name, so
// it must be unique and hold letters, digits or underscores only.
struct tSwitchCase {
    const char* name;
    short panel;
    OSType box;
    // Called anew for every check, so it reads the record as it stands then and not a value kept
    // from before the click.
    std::function<SInt16()> word;
};

// The fields set by SetUp start at different values, so both directions are tried: DoNotPrompt
// goes from 1 to 0 and DeleteEmptySittingFolder from 0 to 1.
const tSwitchCase kSwitchCases[] = {
    {"AlwaysChooseCardFolder", kStartSittingPanel, fourCC("shod"),
     [] { return getMyStartSittingPrefs()->alwaysChooseCardFolder; }},
    {"SpareSwitch", kStartSittingPanel, fourCC("unmv"), [] { return getMyStartSittingPrefs()->unmvOption; }},
    {"DeleteEmptySittingFolder", kStartSittingPanel, fourCC("dfol"),
     [] { return getMyStartSittingPrefs()->deleteEmptySittingFolder; }},
    {"IncludeSubFolders", kStartSittingPanel, fourCC("sesu"),
     [] { return getMyStartSittingPrefs()->includeSubFolders; }},
    {"DoNotPrompt", kStartSittingPanel, fourCC("dnpr"), [] { return getMyStartSittingPrefs()->doNotPrompt; }},
    {"FindCardAutomatically", kStartSittingPanel, fourCC("unfp"),
     [] { return getMyStartSittingPrefs()->findCardAutomatically; }},
    {"FindOrCreateMainFolder", kSittingFoldersPanel, fourCC("crmf"),
     [] { return getMySittingDirectoryPrefs()->findOrCreateMainFolder; }},
    {"FindOrCreateSpecialFolder", kSittingFoldersPanel, fourCC("crsf"),
     [] { return getMySittingDirectoryPrefs()->findOrCreateSpecialFolder; }},
};

class SittingPanelsTest : public vorn::test::PreferencesWindowTest {
protected:
    // The base fixture comes first, and the view classes are registered before a test opens a
    // panel that is built from them. The records are changed next and saved last, so the stored
    // preferences and the live records start out equal.
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerInputPanelViewClasses();
        // A camera input disables the sub-folder box, which the IncludeSubFolders case has to
        // click.
        getMyInputPrefs()->sourceKind = kFileSourceKind;
        startSittingNonFactory();
        getMySittingDirectoryPrefs()->findOrCreateSpecialFolder = 0;
        // Without this save, ReadPreferences would replace the values set above with whatever was
        // stored earlier.
        SavePreferences();
    }
    void openPanel(short index) { open(getItemNumberFromConstant(index)); }
    // The parameter takes exactly four characters and the closing null, so a literal of another
    // length does not compile. The view is looked up at each call, which keeps the result right
    // after a panel has been opened again.
    TPopup& popup(const char (&id)[5]) { return kit().viewAs<TPopup>(fourCC(id)); }
    // Does the work in the posing window and ends it with OK, which must make pose return true.
    // The caller's expectations then test what was stored, because the records are read back
    // first.
    void confirmAndReadBack(const std::function<void(CWindowKit&)>& work) {
        EXPECT_TRUE(pose([&](CWindowKit& k) {
            work(k);
            k.click(fourCC("ok  "));
        }));
        ReadPreferences();
    }
    // Gives the folder's path with links in the temporary root resolved, since the tests compare
    // it as text with the path the program reports. canonical needs an existing path, so it is
    // applied to the root before the new name is added.
    std::filesystem::path makeFolder(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::canonical(fRoot.path()) / name;
        std::filesystem::create_directories(folder);
        return folder;
    }

    TempDir fRoot;
};

// Joins the fixture with a table row, so each row runs as a test with its own SetUp.
class SittingPanelSwitch : public SittingPanelsTest, public testing::WithParamInterface<tSwitchCase> {};

// Takes one box through Cancel and then OK. For AlwaysChooseCardFolder the word is 1 and the box
// is on; a click with Cancel leaves 1, and a click with OK after reopening stores 0.
TEST_P(SittingPanelSwitch, OkStoresTheClickAndCancelNothing) {
    const tSwitchCase& c = GetParam();
    const SInt16 before = c.word();
    openPanel(c.panel);
    // Any word other than zero has to show as a checked box.
    EXPECT_EQ(kit().viewAs<TCheckBox>(c.box).IsOn(), before != 0);
    EXPECT_FALSE(pose([&](CWindowKit& k) {
        k.click(c.box);
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(c.word(), before);
    // A second window is needed because Cancel ended the first. It must start from the restored
    // word, or the single click below would give back the old value instead of the opposite one.
    openPanel(c.panel);
    confirmAndReadBack([&](CWindowKit& k) { k.click(c.box); });
    EXPECT_EQ(c.word(), before ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SittingPanelSwitch, testing::ValuesIn(kSwitchCases),
                         [](const testing::TestParamInfo<tSwitchCase>& info) { return std::string(info.param.name); });

// Checks the record on the way to the screen first, then edits on the way back.
TEST_F(SittingPanelsTest, TheStartSittingPanelShowsTheRecordAndStoresItsFields) {
    openPanel(kStartSittingPanel);
    EXPECT_EQ(popup("stsi").GetChosenItem(), 4);
    EXPECT_EQ(popup("ssch").GetChosenItem(), 3);
    EXPECT_EQ(popup("crst").GetChosenItem(), 2);
    EXPECT_EQ(kit().textOf(fourCC("crst")), "Sitting 2");
    EXPECT_EQ(kit().textOf(fourCC("vlnm")), "EOS_DIGITAL");
    EXPECT_EQ(kit().textOf(fourCC("pfol")), "DCIM");
    // The folder name options belong to mode 3: they are disabled in the mode 4 set by SetUp and
    // become available when item 3 is chosen below.
    EXPECT_FALSE(kit().isEnabled(fourCC("nmop")));
    EXPECT_FALSE(kit().isShown(fourCC("nwvw")));
    kit().screenshot("start-sitting-panel");

    kit().choose(fourCC("stsi"), 3);
    EXPECT_TRUE(kit().isEnabled(fourCC("nmop")));
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt")));
    confirmAndReadBack([](CWindowKit& k) {
        // Emptied first so that the field holds nothing but the forty typed letters.
        qobject_cast<QLineEdit*>(&k.widget(fourCC("vlnm")))->clear();
        k.type(fourCC("vlnm"), std::string(40, 'V'));
    });
    // This mode was chosen before the pose began, and the same OK stores it.
    EXPECT_EQ(getMyStartSittingPrefs()->sittingFolderMode, 3);
    // A Str31 holds 31 characters at most, so forty typed letters come back as 31.
    EXPECT_EQ(getMyStartSittingPrefs()->cardVolumeName.toUtf8(), std::string(31, 'V'));
}

// Opening the panel is enough to turn kind 1 into 3 in the record. The popup still shows item 1,
// and the panel counts as changed although nothing was clicked.
TEST_F(SittingPanelsTest, ARepairedStartKindShowsAsAChange) {
    getMyStartSittingPrefs()->startKind = 1;
    openPanel(kStartSittingPanel);
    EXPECT_EQ(popup("ssch").GetChosenItem(), 1);
    // The cast relies on openPanel having just put the start-sitting panel under this identifier.
    auto& panel = static_cast<TStartSittingPrefs&>(*window().FindSubView(kPanelIdentifier));
    EXPECT_TRUE(panel.IsChanged());
    EXPECT_EQ(getMyStartSittingPrefs()->startKind, 3);
}

// Both buttons act within one window, without OK. Revert must bring back the values the panel
// opened with, not the factory's, and then has nothing left to undo, so it is disabled again.
TEST_F(SittingPanelsTest, FactorySettingsAndRevert) {
    openPanel(kStartSittingPanel);
    kit().click(fourCC("fact"));
    EXPECT_EQ(popup("stsi").GetChosenItem(), 3);
    EXPECT_EQ(kit().textOf(fourCC("vlnm")), "UNTITLED");
    EXPECT_FALSE(kit().viewAs<TCheckBox>(fourCC("shod")).IsOn());
    kit().click(fourCC("rvrt"));
    EXPECT_EQ(popup("stsi").GetChosenItem(), 4);
    EXPECT_EQ(kit().textOf(fourCC("vlnm")), "EOS_DIGITAL");
    EXPECT_TRUE(kit().viewAs<TCheckBox>(fourCC("shod")).IsOn());
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
}

TEST_F(SittingPanelsTest, WithACameraInputTheSubFoldersCannotChange) {
    // Set before the panel opens, replacing the file input that SetUp chose.
    getMyInputPrefs()->sourceKind = kCameraSourceKind;
    openPanel(kStartSittingPanel);
    EXPECT_FALSE(kit().isEnabled(fourCC("sesu")));
    // A second box stays enabled, which shows that the camera locks the sub-folder choice and not
    // the whole panel.
    EXPECT_TRUE(kit().isEnabled(fourCC("shod")));
}

TEST_F(SittingPanelsTest, TheCardFolderIsTakenWithItsVolumeAndTheRootIsNamedRoot) {
    const std::filesystem::path folder = makeFolder("Card Images");
    openPanel(kStartSittingPanel);
    // Queued before the click, because the click asks for the folder and takes the waiting answer.
    THeadlessFileDialogs::shared().queueChoice(folder);
    kit().click(fourCC("pcim"));
    // A reference to the live record, so the checks after the second choice see the new values.
    // Both choices reach the record without OK.
    const S& s = *getMyStartSittingPrefs();
    EXPECT_EQ(kit().textOf(fourCC("pfol")), "Card Images");
    EXPECT_EQ(s.cardFolderName.toUtf8(), "Card Images");
    EXPECT_EQ(s.cardFolderPath.toUtf8(), folder.string());
    EXPECT_FALSE(s.cardVolumeName.empty());
    EXPECT_EQ(kit().textOf(fourCC("vlnm")), s.cardVolumeName.toUtf8());

    // The root path has no last part to serve as a folder name, so the panel shows "Root" and the
    // record holds the root's directory ID.
    THeadlessFileDialogs::shared().queueChoice("/");
    kit().click(fourCC("pcim"));
    EXPECT_EQ(s.cardFolderDirID, fsRtDirID);
    EXPECT_EQ(kit().textOf(fourCC("pfol")), "Root");
}

TEST_F(SittingPanelsTest, AConfigurationIsChosenAndRenamed) {
    openPanel(kStartSittingPanel);
    kit().choose(fourCC("crst"), 5);
    EXPECT_EQ(getMyStartSittingPrefs()->currentConfiguration, 5);
    // Armed directly before the click that opens the names window: the zero timer fires as soon as
    // events are handled, and takes whichever window is in front then.
    answerNextWindow([](TWindow& names) {
        EXPECT_EQ(findSubViewAs<TStaticText>(names, fourCC("text"))->GetText(), "Sitting Name:");
        findSubViewAs<TEditText>(names, fourCC("name"))->SetText("Prom Night");
        findSubViewAs<TButton>(names, kOKIdentifier)->Press();
    });
    kit().click(fourCC("edit"));
    EXPECT_EQ(getMyStartSittingPrefs()->configurationName.toUtf8(), "Prom Night");
    EXPECT_EQ(kit().textOf(fourCC("crst")), "Prom Night");
}

TEST_F(SittingPanelsTest, TheFolderNameOptionsStoreTheChosenName) {
    // In the mode 4 left by SetUp the options button is disabled and could not be clicked.
    getMyStartSittingPrefs()->sittingFolderMode = 3;
    openPanel(kStartSittingPanel);
    answerNextWindow([](TWindow& options) {
        findSubViewAs<TCluster>(options, fourCC("clus"))->SetChosen(fourCC("rad1"));
        findSubViewAs<TEditText>(options, fourCC("flnm"))->SetText("Studio Portraits");
        findSubViewAs<TButton>(options, kOKIdentifier)->Press();
    });
    kit().click(fourCC("nmop"));
    // Mode 0 belongs to the first radio button, the one that goes with a fixed folder name.
    EXPECT_EQ(getMyStartSittingPrefs()->folderNameMode, 0);
    EXPECT_EQ(getMyStartSittingPrefs()->fixedFolderName.toUtf8(), "Studio Portraits");
}

TEST_F(SittingPanelsTest, TheCopySettingsSwitchABackupDestination) {
    openPanel(kStartSittingPanel);
    // If the destination were already on, the checks after the click would prove nothing.
    ASSERT_FALSE(isBackupDestinationOn(3));
    answerNextWindow([](TWindow& copy) {
        findSubViewAs<TCheckBox>(copy, fourCC("bck3"))->SetOn(true);
        findSubViewAs<TButton>(copy, kOKIdentifier)->Press();
    });
    kit().click(fourCC("alin"));
    EXPECT_TRUE(isBackupDestinationOn(3));
    // The switch is kept in the record as this number, not as 1, and at the same index 3 as the
    // box.
    EXPECT_EQ(getMyStartSittingPrefs()->backupSwitches[3], 5503);
}

// Follows two folders from the choice to the stored alias. The record takes the main folder at
// once, its alias is stored only by the window's OK, and a folder that has since been removed is
// reported in place of its name.
TEST_F(SittingPanelsTest, TheSittingFolderPanelShowsAndTakesFolders) {
    setMySittingDirectoryPrefToFactoryDefaults(getMySittingDirectoryPrefs());
    openPanel(kSittingFoldersPanel);
    EXPECT_EQ(kit().textOf(fourCC("dfol")), "No directory selected");
    EXPECT_EQ(kit().textOf(fourCC("sfol")), "No directory selected");

    const std::filesystem::path main = makeFolder("Main Images");
    const std::filesystem::path special = makeFolder("Singles");
    // Lives outside the pose because it is compared again after the folder has been removed and
    // the panel reopened.
    std::string volume;
    EXPECT_TRUE(pose([&](CWindowKit& k) {
        THeadlessFileDialogs::shared().queueChoice(main);
        k.click(fourCC("daim"));
        EXPECT_EQ(k.textOf(fourCC("dfol")), "Main Images");
        EXPECT_NE(k.textOf(fourCC("dvol")), "");
        // Choosing the main folder must leave the special one unset.
        EXPECT_EQ(k.textOf(fourCC("sfol")), "No directory selected");
        const D& d = *getMySittingDirectoryPrefs();
        std::filesystem::path resolved;
        // The stored volume and ID are resolved back to a path, because a name alone could also
        // fit another folder.
        EXPECT_EQ(pathForDirectoryId(d.mainFolderVolume, d.mainFolderID, &resolved), noErr);
        EXPECT_EQ(resolved, main);
        EXPECT_EQ(d.mainFolder.fsSpec.name.toUtf8(), "Main Images");
        EXPECT_FALSE(stored(aliasHandleKey(kMainImagesFolderAliasID)).has_value()) << "held until the window's OK";
        k.screenshot("sitting-folders-panel");
        THeadlessFileDialogs::shared().queueChoice(special);
        k.click(fourCC("spim"));
        volume = k.textOf(fourCC("svol"));
        k.click(fourCC("ok  "));
    }));
    EXPECT_TRUE(stored(aliasHandleKey(kMainImagesFolderAliasID)).has_value());

    // A folder gone since it was chosen keeps its volume's name.
    std::filesystem::remove(special);
    openPanel(kSittingFoldersPanel);
    EXPECT_EQ(kit().textOf(fourCC("sfol")), "[Can not find directory]");
    EXPECT_EQ(kit().textOf(fourCC("svol")), volume);
    EXPECT_EQ(kit().textOf(fourCC("dfol")), "Main Images");
}

} // namespace
