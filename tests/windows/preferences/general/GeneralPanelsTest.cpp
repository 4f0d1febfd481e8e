// The general panels inside the preferences window, one table row per control: the panel opens
// on a record with values other than the factory's and shows them; a change and OK puts it in
// the store; Cancel leaves record and store as they were; Revert shows the opening value again
// and Factory Settings the factory one.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "windows/framework/Controls.h"
#include "preferences/PreferencePanels.h"
#include "preferences/general/CombineSittingSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/GeneralAndAdvancedOptions.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/SaveFileSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/general/GeneralPanelViewClasses.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/PredefinedTexts.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using vorn::test::CWindowKit;

constexpr short kGeneralOptionsPanel = 15;
constexpr short kAdvancedOptionsPanel = 16;
constexpr short kInternetPanel = 20;
constexpr short kCDWritePanel = 32;
constexpr short kDatabasePanel = 36;
constexpr short kCameraStationPanel = 40;

// One row drives all three parameterised tests. Values are compared as text, so check boxes,
// clusters, popups and edit fields can share the same test bodies.
struct tFieldCase {
    std::string name;
    short panelIndex;
    // Gives the record values other than the factory's (the fixture stores them).
    std::function<void()> setNonFactory;
    // What the control shows, as text.
    std::function<std::string(CWindowKit&)> shown;
    // Has to agree with what setNonFactory writes: advancedNonFactory gives an offset of 12, so
    // the row for "xoff" expects "12".
    std::string shownNonFactory;
    // The operator's change, and what the record holds after it is stored and read back.
    std::function<void(CWindowKit&)> change;
    std::function<std::string()> stored;
    // May differ from what was typed or chosen, because the record has its own form. The long CD
    // name comes back cut to 31 characters, and choosing item 1 of the delimiter popup is stored
    // as 9.
    std::string storedChanged;
    // What the control shows after Factory Settings; nothing where the panel keeps its value.
    std::optional<std::string> shownFactory;
    // Whether a change enables Revert (a panel that compares nothing keeps it off).
    bool comparesChanges = true;
};

// Types the text over the field's and leaves it, as Tab would.
void retype(CWindowKit& kit, OSType field, const std::string& text) {
    // The field must be a QLineEdit, as the cast gives null for another widget. QLineEdit sends
    // editingFinished on Return or loss of focus, and neither happens here, so the signal is
    // raised by hand for code that waits for the end of the edit.
    auto* edit = qobject_cast<QLineEdit*>(&kit.widget(field));
    edit->clear();
    kit.type(field, text);
    Q_EMIT edit->editingFinished();
}

// This and the helpers below return closures for the table. They capture ids and texts by value,
// because the closures run long after the helper has returned.
std::function<std::string(CWindowKit&)> boxShown(OSType box) {
    return [box](CWindowKit& kit) { return std::string(kit.viewAs<TCheckBox>(box).IsOn() ? "on" : "off"); };
}
// Gives the id of the chosen button as its four characters, so a row can name the expected button
// directly, for instance "memo".
std::function<std::string(CWindowKit&)> clusterShown(OSType cluster) {
    return [cluster](CWindowKit& kit) { return fourCCToString(kit.viewAs<TCluster>(cluster).GetChosen()); };
}
std::function<std::string(CWindowKit&)> textShown(OSType field) {
    return [field](CWindowKit& kit) { return kit.textOf(field); };
}
// Gives the number of the chosen item and not its label, so the rows do not depend on the wording
// of the popup.
std::function<std::string(CWindowKit&)> popupShown(OSType popup) {
    return [popup](CWindowKit& kit) { return std::to_string(kit.viewAs<TPopup>(popup).GetChosenItem()); };
}
std::function<void(CWindowKit&)> choosing(OSType popup, short item) {
    return [popup, item](CWindowKit& kit) { kit.choose(popup, item); };
}
std::function<void(CWindowKit&)> clicking(OSType control) {
    return [control](CWindowKit& kit) { kit.click(control); };
}
std::function<void(CWindowKit&)> typing(OSType field, std::string text) {
    return [field, text](CWindowKit& kit) { retype(kit, field, text); };
}
// Takes the record's getter and a pointer to one of its members. The getter is called at each
// reading, so the value is current after ReadPreferences, and to_string turns even a byte-sized
// field into digits instead of a character.
template <class T> std::function<std::string()> storedOf(T* (*record)(), auto field) {
    return [record, field] { return std::to_string(record()->*field); };
}

// Filled by position: the first two values make the panel show "horz" and the switch on, the last
// two are the offsets across and down.
void advancedNonFactory() { *getMyAdvancedPrefs() = tAdvancedPrefs{1, 1, 12, -7}; }
void cdWriteNonFactory() { getMyCDWritePrefs()->cdName = Str31("Spring Gala"); }
std::string storedCDName() { return getMyCDWritePrefs()->cdName.toUtf8(); }

// The arrays count from zero and the controls from one: nameFields[1] is shown by "fld2" and
// nameTexts[0] by "txt1". Fields not set here keep what the record already held.
void databaseNonFactory() {
    tDatabasePrefs& d = *getMyDatabasePrefs();
    d.fieldDelimiter = kDatabaseDelimiterComma;
    d.useDatabase = 1;
    d.exactMatch = 1;
    d.yearbookCanvas = 7;
    d.nameFromFields = 1;
    d.nameFields[1] = 11;
    d.nameTexts[0].text = Str8(" - ");
}
using D = tDatabasePrefs;
std::string storedNameField2() { return std::to_string(getMyDatabasePrefs()->nameFields[1]); }
std::string storedNameText1() { return getMyDatabasePrefs()->nameTexts[0].text.toUtf8(); }

// The panel shows these as the box "prom" on, item 4 in "inpt" and item 6 in "sitt"; the empty
// braces zero the last member.
void combineNonFactory() { *getMyCombineSittingPrefs() = tCombineSittingPrefs{1, 4, 6, {}}; }
using CS = tCombineSittingPrefs;

void uploadNonFactory() {
    // The location goes through its setter because the record keeps it twice, as a number and as
    // text, and the two have to agree.
    setMyLocationNumber(42);
    getMyInternetUploadPrefs()->resizeForUpload = 1;
    getMyInternetUploadPrefs()->uploadWidth = 1024;
}
// Joins both forms of the location, so a change that updated only one of them fails: typing 7 must
// give "7 0007", the number and its four-digit text.
std::string storedLocation() {
    const tInternetUploadPrefs& u = *getMyInternetUploadPrefs();
    return std::to_string(u.locationNumber) + " " + u.locationText.toUtf8();
}
using U = tInternetUploadPrefs;

const std::vector<tFieldCase>& fieldCases() {
    // Built on the first call and kept for the whole run. Texts longer than their field are there
    // on purpose: "Twelve chars" typed into "txt1" must be stored as "Twelve c", the eight
    // characters that fit. The trailing false of the CD name row marks a panel that does not
    // enable Revert on a change.
    static const std::vector<tFieldCase> cases{
        {"GeneralMemory", kGeneralOptionsPanel, [] { getMyGeneralPrefs()->speedOrMemory = 0; },
         clusterShown(fourCC("clu2")), "memo", clicking(fourCC("spee")),
         storedOf(getMyGeneralPrefs, &tGeneralPrefs::speedOrMemory), "1", "spee"},
        {"AdvancedOrientation", kAdvancedOptionsPanel, advancedNonFactory, clusterShown(fourCC("clu1")), "horz",
         clicking(fourCC("vert")), storedOf(getMyAdvancedPrefs, &tAdvancedPrefs::orientation), "2", "vert"},
        {"AdvancedSwitch", kAdvancedOptionsPanel, advancedNonFactory, boxShown(fourCC("shst")), "on",
         clicking(fourCC("shst")), storedOf(getMyAdvancedPrefs, &tAdvancedPrefs::shst), "0", "off"},
        {"AdvancedAcross", kAdvancedOptionsPanel, advancedNonFactory, textShown(fourCC("xoff")), "12",
         typing(fourCC("xoff"), "-300"), storedOf(getMyAdvancedPrefs, &tAdvancedPrefs::xOffset), "-300", "0"},
        {"AdvancedDown", kAdvancedOptionsPanel, advancedNonFactory, textShown(fourCC("yoff")), "-7",
         typing(fourCC("yoff"), "40"), storedOf(getMyAdvancedPrefs, &tAdvancedPrefs::yOffset), "40", "0"},
        {"CDName", kCDWritePanel, cdWriteNonFactory, textShown(fourCC("cdnm")), "Spring Gala",
         typing(fourCC("cdnm"), "Winter Ball 2026 with a name longer than fits"), storedCDName,
         "Winter Ball 2026 with a name lo", "Untitled CD", false},
        {"DatabaseDelimiter", kDatabasePanel, databaseNonFactory, popupShown(fourCC("dlmt")), "2",
         choosing(fourCC("dlmt"), 1), storedOf(getMyDatabasePrefs, &D::fieldDelimiter), "9", "1"},
        {"DatabaseExactMatch", kDatabasePanel, databaseNonFactory, boxShown(fourCC("exct")), "on",
         clicking(fourCC("exct")), storedOf(getMyDatabasePrefs, &D::exactMatch), "0", "off"},
        {"DatabaseYearbookCanvas", kDatabasePanel, databaseNonFactory, popupShown(fourCC("size")), "7",
         choosing(fourCC("size"), 12), storedOf(getMyDatabasePrefs, &D::yearbookCanvas), "12", "1"},
        {"DatabaseNaming", kDatabasePanel, databaseNonFactory, clusterShown(fourCC("fvue")), "spec",
         clicking(fourCC("imnm")), storedOf(getMyDatabasePrefs, &D::nameFromFields), "0", "imnm"},
        {"DatabaseSecondField", kDatabasePanel, databaseNonFactory, popupShown(fourCC("fld2")), "11",
         choosing(fourCC("fld2"), 1), storedNameField2, "1", "3"},
        {"DatabaseFirstText", kDatabasePanel, databaseNonFactory, textShown(fourCC("txt1")), " - ",
         typing(fourCC("txt1"), "Twelve chars"), storedNameText1, "Twelve c", ", "},
        {"CombineAsk", kCameraStationPanel, combineNonFactory, boxShown(fourCC("prom")), "on", clicking(fourCC("prom")),
         storedOf(getMyCombineSittingPrefs, &CS::askForCombination), "0", "off"},
        {"CombineInput", kCameraStationPanel, combineNonFactory, popupShown(fourCC("inpt")), "4",
         choosing(fourCC("inpt"), 9), storedOf(getMyCombineSittingPrefs, &CS::inputConfiguration), "9", "1"},
        {"CombineSitting", kCameraStationPanel, combineNonFactory, popupShown(fourCC("sitt")), "6",
         choosing(fourCC("sitt"), 2), storedOf(getMyCombineSittingPrefs, &CS::startSittingConfiguration), "2", "1"},
        {"UploadLocation", kInternetPanel, uploadNonFactory, textShown(fourCC("locn")), "42",
         typing(fourCC("locn"), "7"), storedLocation, "7 0007", "9999"},
        {"UploadResize", kInternetPanel, uploadNonFactory, boxShown(fourCC("rsiz")), "on", clicking(fourCC("rsiz")),
         storedOf(getMyInternetUploadPrefs, &U::resizeForUpload), "0", "off"},
        {"UploadWidth", kInternetPanel, uploadNonFactory, textShown(fourCC("uplw")), "1024",
         typing(fourCC("uplw"), "800"), storedOf(getMyInternetUploadPrefs, &U::uploadWidth), "800", "640"},
    };
    return cases;
}

class GeneralPanelField : public vorn::test::PreferencesWindowTest, public testing::WithParamInterface<tFieldCase> {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerGeneralPanelViewClasses();
        // The order matters: the record gets its values, they are saved so that record and store
        // agree, and only then is the panel opened to show them.
        GetParam().setNonFactory();
        SavePreferences();
        // Taken before the panel is opened, so a panel that altered its record merely by being
        // shown would be caught by the Cancel test.
        fStoredBefore = GetParam().stored();
        open(getItemNumberFromConstant(GetParam().panelIndex));
    }
    // Reads the store back into the record first, so the result proves what was saved. Calling
    // stored() alone tells only what the record in memory holds.
    std::string storedNow() {
        ReadPreferences();
        return GetParam().stored();
    }
    std::string fStoredBefore;
};

TEST_P(GeneralPanelField, ShowsTheRecordAndOkStoresTheChange) {
    EXPECT_EQ(GetParam().shown(kit()), GetParam().shownNonFactory);
    // pose returns true only if the window was closed by an accepted OK, so a refused value fails
    // here and not first at the stored value.
    EXPECT_TRUE(pose([](CWindowKit& k) {
        GetParam().change(k);
        k.click(fourCC("ok  "));
    }));
    EXPECT_EQ(storedNow(), GetParam().storedChanged);
}

TEST_P(GeneralPanelField, CancelKeepsRecordAndStore) {
    // SetUp has already saved once or more, so the count is compared with its value from before
    // and not with zero.
    const int saves = fBackend.saveCount();
    EXPECT_FALSE(pose([](CWindowKit& k) {
        GetParam().change(k);
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(fBackend.saveCount(), saves);
    // The record in memory is checked before the store, because storedNow overwrites it by reading
    // the preferences again.
    EXPECT_EQ(GetParam().stored(), fStoredBefore);
    EXPECT_EQ(storedNow(), fStoredBefore);
}

TEST_P(GeneralPanelField, RevertAndFactorySettings) {
    GetParam().change(kit());
    EXPECT_EQ(kit().isEnabled(fourCC("rvrt")), GetParam().comparesChanges);
    if (GetParam().comparesChanges) {
        kit().click(fourCC("rvrt"));
    } else {
        // Revert stays disabled in a panel that compares nothing, so there is no button to click.
        // The panel is told directly to revert and then to work out the button's state again.
        window().CurrentPanel()->Revert();
        window().CurrentPanel()->CheckIfChanged();
    }
    EXPECT_EQ(GetParam().shown(kit()), GetParam().shownNonFactory);
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    // A row without a factory text stands for a panel that keeps its value, and the step is then
    // skipped. The window is not confirmed in this test; only what the control shows is compared.
    if (const std::optional<std::string> factory = GetParam().shownFactory) {
        kit().click(fourCC("fact"));
        EXPECT_EQ(GetParam().shown(kit()), *factory);
    }
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits only, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Panels, GeneralPanelField, testing::ValuesIn(fieldCases()),
                         [](const testing::TestParamInfo<tFieldCase>& info) { return info.param.name; });

class GeneralPanels : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerGeneralPanelViewClasses();
        // The flag is a global that the tests below write directly, so its value is kept here and
        // put back in TearDown for the tests that follow.
        fPasswordFlag = gPasswordFlag;
    }
    void TearDown() override {
        gPasswordFlag = fPasswordFlag;
        PreferencesWindowTest::TearDown();
    }
    UInt8 fPasswordFlag = 0;
};

TEST_F(GeneralPanels, AskingForThePasswordChangesOnlyWithThePassword) {
    struct tCase {
        const char* name;
        std::optional<std::string> password;
        UInt8 flag;
    };
    gPasswordFlag = 0;
    open(getItemNumberFromConstant(kGeneralOptionsPanel));
    // The rows build on each other: the flag starts at 0, stays 0 after a wrong and a cancelled
    // password, goes to 1 with the right one and back to 0 with the next. Changing their order
    // changes the expected flags.
    for (const tCase& c : {tCase{"wrong password", "guess", 0}, tCase{"cancelled", std::nullopt, 0},
                           tCase{"right password turns it on", vorn::test::kTestPassword, 1},
                           tCase{"right password turns it off", vorn::test::kTestPassword, 0}}) {
        SCOPED_TRACE(c.name);
        // The answer has to be waiting before the click, since the click is what asks for the
        // password; nullopt stands for a prompt that was cancelled.
        fDialog.answers.push_back(c.password);
        kit().click(fourCC("enpw"));
        EXPECT_EQ(gPasswordFlag, c.flag);
        EXPECT_EQ(kit().viewAs<TCheckBox>(fourCC("enpw")).IsOn(), c.flag != 0);
    }
    // Factory Settings leave the password's switch alone.
    gPasswordFlag = 1;
    // Writing the global does not touch a panel that is already open, so its box is switched on by
    // hand to match before Factory Settings is pressed.
    kit().viewAs<TCheckBox>(fourCC("enpw")).SetOn(true);
    kit().click(fourCC("fact"));
    EXPECT_TRUE(kit().viewAs<TCheckBox>(fourCC("enpw")).IsOn());
}

TEST_F(GeneralPanels, ALockedPanelDimsEveryControlThatWouldStoreAChange) {
    struct tCase {
        short panel;
        std::vector<OSType> dimmed;
    };
    // The password's own switches too: a locked panel stores nothing, and the lock opens only by
    // the password asked at the lock.
    for (const tCase& c :
         {tCase{kGeneralOptionsPanel, {fourCC("spee"), fourCC("memo"), fourCC("enpw"), fourCC("chpw")}},
          tCase{kAdvancedOptionsPanel,
                {fourCC("horz"), fourCC("vert"), fourCC("xoff"), fourCC("yoff"), fourCC("shst")}}}) {
        SCOPED_TRACE(c.panel);
        // The lock is set before the panel is opened, so this covers a panel that comes up locked
        // and not one locked while it is shown.
        setPanelLocked(c.panel, true);
        open(getItemNumberFromConstant(c.panel));
        for (OSType control : c.dimmed)
            EXPECT_FALSE(kit().isEnabled(control)) << fourCCToString(control);
        EXPECT_FALSE(kit().isEnabled(fourCC("fact")));
    }
}

TEST_F(GeneralPanels, AnOffsetOutOfRangeIsRefusedAndNothingIsWritten) {
    advancedNonFactory();
    SavePreferences();
    open(getItemNumberFromConstant(kAdvancedOptionsPanel));
    const int saves = fBackend.saveCount();
    EXPECT_FALSE(pose([&](CWindowKit& k) {
        // The row for this field accepts -300, whereas 40000 must be turned down when OK is
        // pressed.
        retype(k, fourCC("xoff"), "40000");
        k.click(fourCC("ok  "));
        EXPECT_NE(window().ShownRefusal(), "");
        // A refused OK leaves the window posed with its message, so Cancel is needed to end the
        // pose, and pose then returns false.
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(fBackend.saveCount(), saves);
    ReadPreferences();
    // The record was read from the store just above, so 12, the value from advancedNonFactory,
    // shows that the store still has the old offset.
    EXPECT_EQ(getMyAdvancedPrefs()->xOffset, 12);
}

TEST_F(GeneralPanels, TheDatabaseSwitchIsTakenAtOnceAndRulesTheLookUp) {
    databaseNonFactory();
    getMyDatabasePrefs()->useDatabase = 0;
    open(getItemNumberFromConstant(kDatabasePanel));
    EXPECT_FALSE(kit().isEnabled(fourCC("conf"))) << "no database, nothing to look up";
    // A change left unconfirmed on purpose. The record still holds the comma, so when the switch
    // makes the panel show its record again the popup must return from item 1 to item 2.
    kit().choose(fourCC("dlmt"), 1);
    kit().click(fourCC("usdb"));
    // Read without pressing OK: the click on the switch alone has to reach the record.
    EXPECT_EQ(getMyDatabasePrefs()->useDatabase, 1);
    EXPECT_TRUE(kit().isEnabled(fourCC("conf")));
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("dlmt")).GetChosenItem(), 2) << "the record shown again";
}

TEST_F(GeneralPanels, TheDatabaseNamingShowsItsFieldsOnlyWhenNamingFromThem) {
    databaseNonFactory();
    open(getItemNumberFromConstant(kDatabasePanel));
    const std::vector<std::string> labels = kit().viewAs<TPopup>(fourCC("fld1")).GetItemTexts();
    // One entry more than there are predefined texts, because "Leave Empty" stands in front of
    // them and shifts each text down by one item.
    ASSERT_EQ(labels.size(), size_t(1 + kNumberOfPredefinedStrings));
    EXPECT_EQ(labels.front(), "Leave Empty");
    EXPECT_TRUE(kit().isShown(fourCC("fld1")));
    // The record has naming from fields switched on, so the popup starts visible; each click on
    // the cluster must then hide or show it at once, without OK.
    kit().click(fourCC("imnm"));
    EXPECT_FALSE(kit().isShown(fourCC("fld1")));
    kit().click(fourCC("spec"));
    EXPECT_TRUE(kit().isShown(fourCC("fld1")));
}

TEST_F(GeneralPanels, TheCombinationPopupsNameTheConfigurations) {
    const Str31 saved = getNewInputPrefs(3)->configurationName;
    getNewInputPrefs(3)->configurationName = Str31("Studio flash");
    open(getItemNumberFromConstant(kCameraStationPanel));
    // A copy of the labels, taken while the changed name is in place. The old name is put back
    // before the first ASSERT, which would leave the test on failure and let the changed name
    // reach later tests.
    const std::vector<std::string> inputs = kit().viewAs<TPopup>(fourCC("inpt")).GetItemTexts();
    getNewInputPrefs(3)->configurationName = saved;
    ASSERT_EQ(inputs.size(), size_t(kInputConfigurationCount));
    // Configurations are numbered from one and the list from zero, so configuration 3 is found at
    // index 2.
    EXPECT_EQ(inputs[2], "Studio flash");
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("sitt")).CountItems(), kStartSittingConfigurationCount);
}

TEST_F(GeneralPanels, Screenshots) {
    // The records are filled in memory only, so the pictures show panels with distinct values;
    // nothing is saved or compared here.
    advancedNonFactory();
    databaseNonFactory();
    combineNonFactory();
    uploadNonFactory();
    for (const auto& [index, name] :
         {std::pair{kGeneralOptionsPanel, "general-options-panel"},
          std::pair{kAdvancedOptionsPanel, "advanced-options-panel"}, std::pair{kDatabasePanel, "database-panel"},
          std::pair{kCameraStationPanel, "camera-station-panel"}}) {
        open(getItemNumberFromConstant(index));
        kit().screenshot(name);
    }
}

} // namespace
