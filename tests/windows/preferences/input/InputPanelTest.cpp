// The input panel inside the preferences window and the option windows it opens: what it shows
// of a record, what OK stores and Cancel leaves, the source and mode rules, and the windows of
// 'conf'.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/InputSettings.h"
#include "windows/preferences/input/HotFolderOptionsWindow.h"
#include "windows/preferences/input/InputPanel.h"
#include "windows/preferences/input/InputPanelViewClasses.h"
#include "windows/preferences/input/NextWindow.h"
#include "support/RecordingAlerts.h"

#include <QComboBox>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorn::test::CWindowKit;
using R = tInputPrefs;

// The panel's constant, not its place in the list: opening needs getItemNumberFromConstant to
// translate it, while setPanelLocked takes it as it is.
constexpr short kInputPanel = 1;

// A record far from the factory's: a file source of TIFFs, turned 270°, every switch flipped.
void inputNonFactory() {
    // Writes straight into the global record and saves nothing; the fixture saves it afterwards so
    // that record and store agree.
    R& r = *getMyInputPrefs();
    r.sourceKind = kFileSourceKind;
    r.fileSource = {4, 1, 0};
    r.cameraSource = {kCameraSourceCanon, 2, 0};
    r.inputType = 6;
    r.defaultRotation = 1;
    r.useEmbeddedThumbnails = 0;
    r.confirmEachImage = 1;
    r.acqpPreference = 1;
    r.renameNewImages = 1;
    r.askPackageQuantities = 1;
    r.fgapPreference = 1;
    r.showNewImages = 0;
    r.keepImageProperties = 1;
    r.schoolPhotographyMode = 1;
    r.schoolAcceptAllFiles = 1;
    r.markNewImages = 1;
    r.showOnExternalDisplays = 1;
    r.rotateByMetadata = 1;
    r.cameraName = Str31("Studio Left");
    r.cameraAppName = Str31("Tether Tool");
    r.kodakSearchOrder = 4;
    r.settleDelay = 1.5f;
    r.currentConfiguration = 2;
}

// Pairs a check box with its word through a pointer to member, so one test body can read and
// compare whichever switch it is given.
struct tSwitchCase {
    const char* name;
    OSType box;
    SInt16 R::*word;
};

// The record of inputNonFactory holds 0 for the thumbnails and new-image words and 1 for the
// others, so the rows cover ticking as well as clearing. A new switch needs a row here and a value
// there.
const tSwitchCase kSwitchCases[] = {
    {"EmbeddedThumbnails", fourCC("usth"), &R::useEmbeddedThumbnails},
    {"ConfirmEachImage", fourCC("cnfr"), &R::confirmEachImage},
    {"SpareSwitch1", fourCC("acqp"), &R::acqpPreference},
    {"RenameNewImages", fourCC("ptor"), &R::renameNewImages},
    {"AskPackageQuantities", fourCC("mupo"), &R::askPackageQuantities},
    {"SpareSwitch2", fourCC("fgap"), &R::fgapPreference},
    {"ShowNewImages", fourCC("hotA"), &R::showNewImages},
    {"ExternalDisplays", fourCC("pext"), &R::showOnExternalDisplays},
    {"MarkNewImages", fourCC("auma"), &R::markNewImages},
    {"KeepImageProperties", fourCC("atlo"), &R::keepImageProperties},
    {"SchoolMode", fourCC("como"), &R::schoolPhotographyMode},
    {"SchoolAcceptsAll", fourCC("alws"), &R::schoolAcceptAllFiles},
    {"RotateByMetadata", fourCC("meta"), &R::rotateByMetadata},
};

// Each test starts with the same unusual record in memory, in the store and in fBefore. The panel
// works on the global record while it is open, so fBefore is what tells a kept value from a
// changed one.
class InputPanelTest : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerInputPanelViewClasses();
        inputNonFactory();
        // Saved before the copy is taken, so that reading the store back without a change gives
        // the same values as fBefore.
        SavePreferences();
        fBefore = *getMyInputPrefs();
    }
    // Opens the panel without posing it, so a test can click and check step by step and leave the
    // final OK or Cancel to pose.
    void openPanel() { open(getItemNumberFromConstant(kInputPanel)); }
    TPopup& popup(const char (&id)[5]) { return kit().viewAs<TPopup>(fourCC(id)); }
    bool itemEnabled(const char (&id)[5], short item) {
        auto* combo = qobject_cast<QComboBox*>(&kit().widget(fourCC(id)));
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        // Popup items count from 1 and the rows of the Qt model from 0, hence the subtraction.
        return model->item(item - 1)->isEnabled();
    }
    // Presses OK and reads the store back into the records.
    void confirmAndReadBack(const std::function<void(CWindowKit&)>& work) {
        // The work runs while the window poses and OK ends it, for which pose returns true.
        // Reading the preferences afterwards overwrites the records, so the checks that follow see
        // what was stored and not what was left in memory.
        EXPECT_TRUE(pose([&](CWindowKit& k) {
            work(k);
            k.click(fourCC("ok  "));
        }));
        ReadPreferences();
    }

    R fBefore;
};

class InputPanelSwitch : public InputPanelTest, public testing::WithParamInterface<tSwitchCase> {};

TEST_P(InputPanelSwitch, ShowsTheWordAndOkStoresTheClick) {
    openPanel();
    const tSwitchCase& c = GetParam();
    EXPECT_EQ(kit().viewAs<TCheckBox>(c.box).IsOn(), fBefore.*c.word != 0);
    // The click reverses the word: confirmEachImage goes from 1 to 0 and useEmbeddedThumbnails
    // from 0 to 1.
    confirmAndReadBack([&](CWindowKit& k) { k.click(c.box); });
    EXPECT_EQ(getMyInputPrefs()->*c.word, fBefore.*c.word ? 0 : 1);
    // The file type must survive OK, since nothing but a switch was touched.
    EXPECT_EQ(getMyInputPrefs()->inputType, fBefore.inputType);
}

TEST_P(InputPanelSwitch, CancelKeepsRecordAndStoreAndRevertShowsTheOpeningValue) {
    openPanel();
    const tSwitchCase& c = GetParam();
    kit().click(c.box);
    // Revert becomes available with the first difference and is dimmed again once the panel shows
    // its opening values.
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt")));
    kit().click(fourCC("rvrt"));
    EXPECT_EQ(kit().viewAs<TCheckBox>(c.box).IsOn(), fBefore.*c.word != 0);
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    // Counted just before the posing, so a write to the store during the click or Cancel would
    // show as a higher number.
    const int saves = fBackend.saveCount();
    EXPECT_FALSE(pose([&](CWindowKit& k) {
        k.click(c.box);
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(fBackend.saveCount(), saves);
    EXPECT_EQ(getMyInputPrefs()->*c.word, fBefore.*c.word);
}

INSTANTIATE_TEST_SUITE_P(Boxes, InputPanelSwitch, testing::ValuesIn(kSwitchCases),
                         [](const testing::TestParamInfo<tSwitchCase>& info) { return std::string(info.param.name); });

TEST_F(InputPanelTest, ShowsTheRecordAndReportsNoChangeUntilTouched) {
    openPanel();
    EXPECT_EQ(kit().viewAs<TCluster>(fourCC("type")).GetChosen(), kFileSourceKind);
    EXPECT_EQ(popup("filp").CountItems(), 6);
    // The fourth file type comes from fileSource, whose source is 4; the camera source in the same
    // record is not shown while the kind is files.
    EXPECT_EQ(popup("filp").GetChosenItem(), 4);
    EXPECT_EQ(kit().textOf(fourCC("filp")), "Tiff");
    EXPECT_EQ(popup("mode").CountItems(), 1);
    EXPECT_EQ(popup("rota").GetChosenItem(), 2); // rotation code 1
    EXPECT_EQ(popup("crst").GetChosenItem(), 2);
    EXPECT_EQ(kit().textOf(fourCC("crst")), "Input 2");
    EXPECT_EQ(kit().textOf(fourCC("cnam")), "Studio Left");
    // The options button and the two camera views belong to camera sources and stay hidden for
    // files.
    EXPECT_FALSE(kit().isShown(fourCC("conf")));
    EXPECT_FALSE(kit().isShown(fourCC("clvw")));
    EXPECT_FALSE(kit().isShown(fourCC("nwvw")));
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    kit().screenshot("input-panel-files");
}

TEST_F(InputPanelTest, ACameraClickKeepsTheFileSourceAndOkStoresTheCamerasInputType) {
    openPanel();
    kit().click(fourCC("came"));
    // The kind is written to the record at the click, before any OK, while the file source stays
    // as it was so that going back finds TIFF again.
    EXPECT_EQ(getMyInputPrefs()->sourceKind, kCameraSourceKind);
    EXPECT_EQ(getMyInputPrefs()->fileSource.source, 4);
    // The same popup now lists the eight cameras instead of the six file types and takes its
    // choice from cameraSource.
    EXPECT_EQ(popup("filp").CountItems(), 8);
    EXPECT_EQ(popup("filp").GetChosenItem(), kCameraSourceCanon);
    for (short disabled : {kCameraSourceSonySt5, kCameraSourceSonyDKC5000, kCameraSourceFuji})
        EXPECT_FALSE(itemEnabled("filp", disabled)) << disabled;
    // Canon works in every mode.
    EXPECT_EQ(popup("mode").GetChosenItem(), 2);
    // The mode stands at 2 because the record's camera source was set up with 2, and Canon leaves
    // it there.
    for (short mode : {1, 2, 3})
        EXPECT_TRUE(itemEnabled("mode", mode)) << mode;
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt")));

    // Nikon works in event imaging only and has no options.
    kit().choose(fourCC("filp"), kCameraSourceNikon);
    // Mode 2 was chosen for Canon; since Nikon dims modes 2 and 3, the popup has to fall back to
    // 1.
    EXPECT_EQ(popup("mode").GetChosenItem(), 1);
    EXPECT_FALSE(itemEnabled("mode", 2));
    EXPECT_FALSE(itemEnabled("mode", 3));
    EXPECT_FALSE(kit().isShown(fourCC("conf")));

    kit().choose(fourCC("filp"), kCameraSourceHotFolder);
    EXPECT_TRUE(kit().isShown(fourCC("conf")));
    EXPECT_TRUE(kit().isShown(fourCC("clvw")));
    kit().screenshot("input-panel-camera-hot-folder");

    // Nothing more is clicked: OK alone must replace the TIFF input type 6 by that of the camera
    // chosen above.
    confirmAndReadBack([](CWindowKit&) {});
    EXPECT_EQ(getMyInputPrefs()->sourceKind, kCameraSourceKind);
    EXPECT_EQ(getMyInputPrefs()->inputType, kInputTypeCameraHotFolder);
    EXPECT_EQ(getMyInputPrefs()->cameraSource.source, kCameraSourceHotFolder);
    EXPECT_EQ(getMyInputPrefs()->fileSource.source, 4);
}

TEST_F(InputPanelTest, ClickingTheKindShownAgainChangesNothing) {
    openPanel();
    kit().click(fourCC("file"));
    // Clicking the radio that is already on must not be taken for a change of kind, or the camera
    // source could be reset and Revert would light up.
    EXPECT_EQ(getMyInputPrefs()->cameraSource.source, kCameraSourceCanon);
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
}

TEST_F(InputPanelTest, ASwitchTickedBeforeTheKindChangesIsKept) {
    openPanel();
    kit().click(fourCC("cnfr"));
    kit().click(fourCC("came"));
    // The box opened ticked from a word of 1, so after the one click it must be clear even though
    // the panel has switched to cameras since.
    EXPECT_EQ(kit().viewAs<TCheckBox>(fourCC("cnfr")).IsOn(), fBefore.confirmEachImage == 0);
}

TEST_F(InputPanelTest, TheMemoryCardCameraSetsTheCardInput) {
    openPanel();
    kit().click(fourCC("came"));
    kit().choose(fourCC("filp"), kCameraSourcePCCard);
    confirmAndReadBack([](CWindowKit&) {});
    // The card uses the same input type as the camera hot folder, so usePCCard is checked as well.
    EXPECT_EQ(getMyInputPrefs()->inputType, kInputTypeCameraHotFolder);
    EXPECT_EQ(getMyInputPrefs()->usePCCard, 1);
}

TEST_F(InputPanelTest, RevertTakesBackTheKindWrittenAtTheClick) {
    openPanel();
    kit().click(fourCC("came"));
    kit().click(fourCC("rvrt"));
    // The click had already put the camera kind into the record, so Revert has to put back the
    // record and not only the controls.
    EXPECT_EQ(getMyInputPrefs()->sourceKind, kFileSourceKind);
    EXPECT_EQ(kit().viewAs<TCluster>(fourCC("type")).GetChosen(), kFileSourceKind);
    EXPECT_EQ(popup("filp").GetChosenItem(), 4);
    // Confirming after Revert shows that no trace of the camera is stored: the kind is files again
    // and the input type is still 6.
    confirmAndReadBack([](CWindowKit&) {});
    EXPECT_EQ(getMyInputPrefs()->sourceKind, kFileSourceKind);
    EXPECT_EQ(getMyInputPrefs()->inputType, 6);
}

TEST_F(InputPanelTest, FactorySettingsShowTheFactoryRecord) {
    openPanel();
    kit().click(fourCC("fact"));
    R factory;
    // A local factory record gives the expected file source, so that check follows the defaults if
    // they change; the rotation item 3 is written out.
    setMyInputPrefToFactoryDefaults(&factory);
    EXPECT_EQ(kit().viewAs<TCluster>(fourCC("type")).GetChosen(), kFileSourceKind);
    EXPECT_EQ(popup("filp").GetChosenItem(), factory.fileSource.source);
    EXPECT_EQ(popup("rota").GetChosenItem(), 3);
    EXPECT_EQ(kit().viewAs<TCheckBox>(fourCC("usth")).IsOn(), true);
    EXPECT_EQ(kit().viewAs<TCheckBox>(fourCC("como")).IsOn(), false);
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt")));
    // The factory settings are only shown until OK, so Cancel leaves the school mode at the 1 it
    // had before.
    EXPECT_FALSE(pose([](CWindowKit& k) { k.click(fourCC("canc")); }));
    EXPECT_EQ(getMyInputPrefs()->schoolPhotographyMode, 1);
}

TEST_F(InputPanelTest, AnotherConfigurationAndItsNewName) {
    openPanel();
    kit().choose(fourCC("crst"), 3);
    // Like the kind, the chosen configuration is in the record at once, without OK.
    EXPECT_EQ(getMyInputPrefs()->currentConfiguration, 3);
    answerNextWindow([](TWindow& names) {
        EXPECT_EQ(findSubViewAs<TStaticText>(names, fourCC("text"))->GetText(), "Input Name:");
        auto* name = findSubViewAs<TEditText>(names, fourCC("name"));
        EXPECT_EQ(name->GetText(), "Input 1");
        // This is longer than 31 characters, so the record and the popup must both end at the same
        // cut, after Ver.
        name->SetText("Gym Floor Camera Two With A Very Long Name");
        findSubViewAs<TButton>(names, kOKIdentifier)->Press();
    });
    kit().click(fourCC("edit"));
    EXPECT_EQ(getMyInputPrefs()->configurationName.toUtf8(), "Gym Floor Camera Two With A Ver");
    EXPECT_EQ(kit().textOf(fourCC("crst")), "Gym Floor Camera Two With A Ver");
}

TEST_F(InputPanelTest, TheKodakOptionsChooseTheSearchOrder) {
    // The record is changed before the panel opens, so it opens on the Kodak camera with its
    // options button already shown.
    getMyInputPrefs()->sourceKind = kCameraSourceKind;
    getMyInputPrefs()->cameraSource = {kCameraSourceKodak, 1, 0};
    getMyInputPrefs()->inputType = kInputTypeKodakTethered;
    openPanel();
    ASSERT_TRUE(kit().isShown(fourCC("conf")));
    answerNextWindow([](TWindow& options) {
        // The search order 4 of the set-up shows as proc; choosing dcsc and pressing OK stores 5.
        EXPECT_EQ(findSubViewAs<TCluster>(options, fourCC("camo"))->GetChosen(), fourCC("proc"));
        findSubViewAs<TCluster>(options, fourCC("camo"))->SetChosen(fourCC("dcsc"));
        findSubViewAs<TButton>(options, kOKIdentifier)->Press();
    });
    kit().click(fourCC("conf"));
    EXPECT_EQ(getMyInputPrefs()->kodakSearchOrder, 5);
}

// One way of ending the options window: the delay typed, the button pressed, and whether the
// window's values arrive in the record.
struct tOptionsCase {
    const char* name;
    const char* delay;
    OSType dismisser;
    bool stored;
    bool refused; // the window stays open after OK and is then cancelled
};

class HotFolderOptions : public InputPanelTest, public testing::WithParamInterface<tOptionsCase> {};

TEST_P(HotFolderOptions, OkTakesTheWindowAndCancelOrARefusedDelayNothing) {
    getMyInputPrefs()->sourceKind = kCameraSourceKind;
    getMyInputPrefs()->cameraSource = {kCameraSourceHotFolder, 1, 0};
    openPanel();
    // Collects the alerts raised while it lives, so the refused delay can be checked by its one
    // message.
    CRecordingAlerts alerts;
    const tOptionsCase c = GetParam();
    answerNextWindow([c](TWindow& options) {
        // The delay of 1.5 from the set-up is shown with two decimals.
        EXPECT_EQ(findSubViewAs<TFloatText>(options, fourCC("dlay"))->GetText(), "1.50");
        findSubViewAs<TEditText>(options, fourCC("cnam"))->SetText("Booth B");
        findSubViewAs<TCheckBox>(options, fourCC("strt"))->SetOn(true);
        findSubViewAs<TEditText>(options, fourCC("dlay"))->SetText(c.delay);
        findSubViewAs<TButton>(options, c.dismisser)->Press();
        // A refused delay leaves the window posing, so it must be cancelled here; otherwise the
        // click on conf that opened it would not return.
        if (c.refused) {
            EXPECT_TRUE(isPosingModally(options));
            findSubViewAs<TButton>(options, kCancelIdentifier)->Press();
        }
    });
    kit().click(fourCC("conf"));
    const R& r = *getMyInputPrefs();
    // Name, tick and delay are taken together or not at all: with a delay of 100 the name Booth B
    // is dropped too, although nothing is wrong with it.
    EXPECT_EQ(r.cameraName.toUtf8(), c.stored ? "Booth B" : "Studio Left");
    EXPECT_EQ(r.clearHotFolderAtStart, c.stored ? 1 : 0);
    EXPECT_FLOAT_EQ(r.settleDelay, c.stored ? 12.25f : 1.5f);
    EXPECT_EQ(kit().textOf(fourCC("cnam")), c.stored ? "Booth B" : "Studio Left");
    EXPECT_EQ(alerts.fMessages.size(), c.refused ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Endings, HotFolderOptions,
                         testing::Values(tOptionsCase{"Confirmed", "12.25", kOKIdentifier, true, false},
                                         tOptionsCase{"Cancelled", "12.25", kCancelIdentifier, false, false},
                                         tOptionsCase{"DelayTooLong", "100", kOKIdentifier, false, true}),
                         [](const testing::TestParamInfo<tOptionsCase>& info) { return std::string(info.param.name); });

TEST_F(InputPanelTest, TheCameraApplicationIsNamedInFullOnThePanelAndShortInTheOptions) {
    getMyInputPrefs()->sourceKind = kCameraSourceKind;
    getMyInputPrefs()->cameraSource = {kCameraSourceHotFolder, 1, 0};
    openPanel();
    const std::string longName = "Tethered Capture Assistant"; // 26 characters
    // The dialog takes the queued path when chap is clicked. Of the path only the last part is
    // kept, here all 26 characters.
    THeadlessFileDialogs::shared().queueChoice("/opt/" + longName);
    kit().click(fourCC("chap"));
    EXPECT_EQ(getMyInputPrefs()->cameraAppName.toUtf8(), longName);
    EXPECT_EQ(kit().textOf(fourCC("app ")), longName);

    THeadlessFileDialogs::shared().queueChoice("/opt/" + longName);
    answerNextWindow([](TWindow& options) {
        findSubViewAs<TButton>(options, fourCC("chap"))->Press();
        findSubViewAs<TButton>(options, kCancelIdentifier)->Press();
    });
    // Had the cancelled choice been taken, the name would now be cut to 20 characters, as after OK
    // below; the full name shows that it was not.
    kit().click(fourCC("conf"));
    // Chosen in the window and the window cancelled: the panel's choice stands.
    EXPECT_EQ(getMyInputPrefs()->cameraAppName.toUtf8(), longName);

    THeadlessFileDialogs::shared().queueChoice("/opt/" + longName);
    answerNextWindow([](TWindow& options) {
        findSubViewAs<TButton>(options, fourCC("chap"))->Press();
        findSubViewAs<TButton>(options, kOKIdentifier)->Press();
    });
    kit().click(fourCC("conf"));
    // The same application chosen in the options window is stored with only its first 20
    // characters, Tethered Capture Ass.
    EXPECT_EQ(getMyInputPrefs()->cameraAppName.toUtf8(), longName.substr(0, 20));
}

TEST_F(InputPanelTest, WindowScreenshots) {
    // The two windows are built by their view ids without being posed, so no answer has to be
    // queued and no button pressed.
    for (const auto& [id, name] :
         {std::pair{kHotFolderOptionsViewID, "hot-folder-options"}, std::pair{kKodakOptionsViewID, "kodak-options"}}) {
        CWindowKit options(id);
        options.screenshot(name);
    }
}

} // namespace

namespace {

// Opens the panel twice: first with limiting flags, which dim the kind, atlo and the factory
// button but leave ordinary switches usable, then locked, which dims the switches as well.
TEST_F(InputPanelTest, WithoutTheMainWindowTheKindCannotChangeAndALockedPanelNothing) {
    open(getItemNumberFromConstant(kInputPanel), {false, false, true});
    for (OSType dimmed : {fourCC("type"), fourCC("atlo"), fourCC("fact")})
        EXPECT_FALSE(kit().isEnabled(dimmed)) << fourCCToString(dimmed);
    // This switch must still work here; the locked panel below dims the same one, which tells the
    // two restrictions apart.
    EXPECT_TRUE(kit().isEnabled(fourCC("cnfr")));

    // The lock is set before the panel is opened again, so that the new opening takes it into
    // account.
    setPanelLocked(kInputPanel, true);
    openPanel();
    for (OSType locked : {fourCC("type"), fourCC("filp"), fourCC("cnfr"), fourCC("como"), fourCC("crst")})
        EXPECT_FALSE(kit().isEnabled(locked)) << fourCCToString(locked);
}

} // namespace
