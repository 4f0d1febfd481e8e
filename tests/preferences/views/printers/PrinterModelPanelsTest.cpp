// The printer model panels inside the preferences window: each record opened with values other
// than the factory's, one control changed, OK, and the record read back from the store; Cancel
// changes neither record nor store; a value out of range is refused beside its field.
#include "preferences/views/PreferencesWindowFixture.h"

#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ValidatedFields.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/streams/RecordLayout.h"
#include "preferences/PreferencePanels.h"
#include "preferences/printers/FujiSettings.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/MitsubishiSettings.h"
#include "preferences/printers/NoritsuOlmecSettings.h"
#include "preferences/printers/ShinkoSettings.h"
#include "preferences/printers/SonySettings.h"
#include "preferences/views/printers/MitsubishiPanel.h"
#include "preferences/views/printers/PrinterPanelViewClasses.h"
#include "preferences/views/printers/SonyPanel.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::test::CWindowKit;

// These are panel constants, not positions in the preferences list: getItemNumberFromConstant has
// to turn each into the item number that open() takes.
constexpr short kMitsubishiPanel = 37;
constexpr short kShinkoPanel = 18;
constexpr short kNoritsuPanel = 45;
constexpr short kOlmecPanel = 46;
constexpr short kSonyPanel = 11;
constexpr short kKodakPanel = 12;
constexpr short kFujiPanel = 13;
// Items of the Sony printer popup.
constexpr short kSonyD50 = 2;
// Item numbers differ from the printer types that name the records: item 2 edits the record of
// type 18, item 3 that of type 2 and item 8 that of type 37.
constexpr short kSony5500 = 3;
constexpr short kSonyUPCX1 = 8;
constexpr short kSonyUPGR700 = 10;
// Items of the Fuji printer popup.
constexpr short kFujiNC600 = 3;
// Here too item and type differ: item 3 edits type 19 and item 4 type 20, while the panel opens on
// type 12.
constexpr short kPictrography3500 = 4;
// The panels with several models use the same identifier for their popup, so act() can choose a
// model without knowing the panel.
constexpr OSType kPrinterPopup = fourCC("prtr");

// A record's stored form: every field, and none of the padding the compiler puts between them
// (a copy need not carry that).
template <class R> std::vector<unsigned char> bytesOf(const R& record) { return recordBytes(record, ByteOrder::little); }

// Replaces a field's text as the operator would.
void retype(CWindowKit& kit, OSType field, const std::string& text) {
    // No Tab is sent afterwards, unlike in the retype of OutputPanelsFixture.h, so the new text
    // has to be taken over by whatever the test does next, such as a switch of model or OK.
    qobject_cast<QLineEdit*>(&kit.widget(field))->clear();
    kit.type(field, text);
}

// One press on the upper or lower half of the arrows.
void stepArrows(CWindowKit& kit, OSType arrows, bool up) {
    // The point lies two pixels inside the upper or lower edge: for arrows 20 high, y is 2 for up
    // and 18 for down. Press and release use the same point, so one call makes one step.
    const QPoint at(6, up ? 2 : kit.widget(arrows).height() - 2);
    kit.press(arrows, at);
    kit.release(arrows, at);
}

// Values other than the factory's in every record these panels edit, each one a panel can show.
void setNonFactoryRecords() {
    // Starts from the factory values and then makes each model differ from the others, so that a
    // panel which reads or writes the wrong model's record is noticed.
    for (short model = 1; model <= kMitsubishiModelCount; ++model) {
        tMitsubishiSettings& r = *getMyMitsubishiPrinterPrefs(model);
        setMyMitsubishiPrinterPrefToFactoryDefaults(&r, model);
        validateMyMitsubishiPrinterPrefs(&r);
        // Model 6, the 9800, gets 8 here, and its arrow case therefore expects 9.
        r.quantity = SInt16(2 + model);
        // Model 7 runs from -7 in slot 0 to 2 in slot 9. Its red case types -12 over the -7.
        for (short slot = 0; slot < 10; ++slot)
            r.colorAdjust.values[slot].value = slot - model;
        // A byte in the reserved part, away from the values the panel cases change. It is part of
        // the compared bytes, so a panel that rebuilds the record instead of editing it would
        // fail.
        r.reserved[100] = 0x42;
    }
    getMyMitsubishiPrinterPrefs(1)->sharpnessChoice = 6;
    getMyMitsubishiPrinterPrefs(2)->gammaChoice = 3;
    for (tShinkoPrinterSettings* r :
         {getMyShinko1245PrinterPrefs(), getMyShinko9045PrinterPrefs(), getMyShinko2145PrinterPrefs()}) {
        setMyShinkoPrinterPrefToFactoryDefaults(r);
        r->printModeChoice = 2;
        r->matteValue = -4;
        for (short slot = 0; slot < 10; ++slot)
            r->colorAdjust.values[slot].value = 3 - slot;
        // The formula would give -6 in the last slot; it gets a positive value instead.
        r->colorAdjust.values[9].value = 4;
    }
    setMyNoritsuPrinterPrefToFactoryDefaults(getMyNoritsuPrinterPrefs());
    setMyOlmecOP800PrinterPrefToFactoryDefaults(getMyOlmecOP800PrinterPrefs());
    for (myUpdColorAdjustInfo* block :
         {&getMyNoritsuPrinterPrefs()->colorAdjust, &getMyOlmecOP800PrinterPrefs()->colorAdjust}) {
        // Gives -7 in slot 0 up to 9 in slot 8. The blue value in slot 2 is -3, and one press on
        // the lower arrow must make it -4.
        for (short slot = 0; slot < 9; ++slot)
            block->values[slot].value = slot * 2 - 7;
        // The last slot holds the quantity, as the Olmec quantity case shows, so it gets a value
        // of its own outside the formula.
        block->values[9].value = 6;
    }
    getMyNoritsuPrinterPrefs()->reserved[511] = 0x17;

    for (const short type : kSonyColorAdjustPrinterTypes) {
        setSonyPrinterPrefToFactoryDefaults(type);
        myUpdColorAdjustInfo2& r = *getSonyColorAdjustSettings(type);
        for (short slot = 0; slot < 5; ++slot)
            r.colorAdjust.values[slot].value = slot - 2;
        r.colorAdjust.values[5].value = 2;
        // Slot 6 is the gamma shown in num6. The panel disables that field for the 5500 (type 2),
        // and types 18, 2 and 3 keep 0 in the slot.
        r.colorAdjust.values[6].value = (type == 18 || type == 2 || type == 3) ? 0 : -3;
        r.colorAdjust.values[9].value = 3;
        r.colorAdjust.laminationType = 1;
        r.useFlag = 1;
    }
    // The 8800 (type 1) alone gets lamination 2, the others 1. This difference makes visible that
    // its lamination is carried along when the operator switches to the 5500.
    getSonyColorAdjustSettings(1)->colorAdjust.laminationType = 2;

    KodakSettings& general = *getMyKodakPrinterPrefs();
    setMyKodakPrinterPrefToFactoryDefaults(&general);
    // Slots 0 to 4 run from 4 down to 0. The last slot is the quantity of the 6800, where one
    // press on the upper arrow turns 4 into 5. Slot 7 is never left at 0, because the 9810
    // lamination case expects 0 as its change.
    for (const short type : {7, 24, 29, 33}) {
        myUpdColorAdjustInfo2& r = *getKodakColorAdjustSettings(type);
        setKodakColorAdjustToFactoryDefaults(type);
        for (short slot = 0; slot < 5; ++slot)
            r.colorAdjust.values[slot].value = 4 - slot;
        r.colorAdjust.values[5].value = 2;
        r.colorAdjust.values[6].value = -1;
        r.colorAdjust.values[7].value = 1;
        r.colorAdjust.values[8].value = 5;
        r.colorAdjust.values[9].value = 4;
    }
    getKodakColorAdjustSettings(29)->colorAdjust.values[7].value = 3;
    // The revert test of the 86xx relies on these values: it expects popup item 2 and the rotate
    // box switched on again.
    general.sharpeningChoice = 2;
    general.laminateFlag = 1;
    general.printQuantity = 4;
    general.rotateFlag = 1;

    for (const short type : kFujiPrinterTypes) {
        setFujiPrinterPrefToFactoryDefaults(type);
        myFujiColorAdjustInfo& r = *getMyFujiPrinterPrefs(type);
        r.values[0].value += 3;
        r.values[kFujiQuantitySlot].value = 5;
        // Off for each type, so that the click in the NC600 noise case has to switch it on.
        r.noiseFlag = 0;
        r.reserved[5] = 0x33;
    }
}

// One control of one panel: the model chosen first (0: the one the panel opens on), what the
// operator does, and the change it must make to the record.
struct tPanelCase {
    std::string name;
    short panelIndex;
    short model;
    std::function<void(CWindowKit&)> act;
    std::function<std::vector<unsigned char>()> record;
    // Makes the change straight in the record, without the panel. SetUp uses it to work out the
    // bytes that the panel has to produce.
    std::function<void()> expectedChange;
    std::function<void()> scramble; // the record in memory made wrong, so only the store can mend it
};

// `streamed`: the bytes the store keeps (the Sony and Kodak records leave their tail out).
template <class R>
tPanelCase panelCase(std::string name, short panel, short model, std::function<void(CWindowKit&)> act,
                     std::function<R*()> record, std::function<void(R&)> change, size_t streamed = sizeof(R)) {
    // Wraps the typed functions so that cases with different record types fit into one list. Each
    // wrapper asks for the record again when it is called and holds no pointer across a reload.
    // The last one overwrites only the first `streamed` bytes, because reading the store could not
    // bring back anything behind them.
    return {std::move(name),
            panel,
            model,
            std::move(act),
            [record] { return bytesOf(*record()); },
            [record, change] { change(*record()); },
            [record, streamed] { std::memset(static_cast<void*>(record()), 0x11, streamed); }};
}

const std::vector<tPanelCase>& panelCases() {
    using M = tMitsubishiSettings;
    using S = tShinkoPrinterSettings;
    using U = myUpdColorAdjustInfo2;
    using F = myFujiColorAdjustInfo;
    constexpr size_t kStreamedColour = 126;
    constexpr size_t kShinkoRecordSize = 380; // without the padding behind it
    // The names become parts of test names, so they must be unique and made of letters, digits and
    // underscores. Each action must also lead to a value other than the one setNonFactoryRecords
    // set, or SetUp stops the case.
    static const std::vector<tPanelCase> cases{
        panelCase<M>(
            "Mitsubishi9550Density", kMitsubishiPanel, 0, [](CWindowKit& k) { k.choose(fourCC("dens"), 3); },
            [] { return getMyMitsubishiPrinterPrefs(1); }, [](M& r) { r.densityChoice = 3; }),
        panelCase<M>(
            "Mitsubishi3020DAUMirror", kMitsubishiPanel, 2, [](CWindowKit& k) { k.click(fourCC("mirr")); },
            [] { return getMyMitsubishiPrinterPrefs(2); }, [](M& r) { r.mirror = 1; }),
        panelCase<M>(
            "Mitsubishi3020Laminate", kMitsubishiPanel, 3, [](CWindowKit& k) { k.choose(fourCC("lami"), 1); },
            [] { return getMyMitsubishiPrinterPrefs(3); }, [](M& r) { r.laminateChoice = 1; }),
        panelCase<M>(
            "Mitsubishi3800Red", kMitsubishiPanel, 7, [](CWindowKit& k) { retype(k, fourCC("num1"), "-12"); },
            [] { return getMyMitsubishiPrinterPrefs(7); }, [](M& r) { r.colorAdjust.values[0].value = -12; }),
        panelCase<M>(
            "MitsubishiGenericCustomSharpnessCoefficient", kMitsubishiPanel, 5,
            [](CWindowKit& k) {
                // The generic model's group holds popups of the same names as the 9000's.
                TView& group = k.view(fourCC("8000"));
                auto& coefficient = *findSubViewAs<TPopup>(group, fourCC("coef"));
                // The coefficient can be chosen only with item 4 of the sharpness popup, so the
                // order of the two choices matters.
                EXPECT_FALSE(coefficient.IsEnabled());
                findSubViewAs<TPopup>(group, fourCC("shrp"))->Choose(4);
                ASSERT_TRUE(coefficient.IsEnabled());
                coefficient.Choose(3);
            },
            [] { return getMyMitsubishiPrinterPrefs(5); },
            [](M& r) {
                // The two popups are stored differently: sharpness keeps the item number, 4, while
                // the coefficient is stored one lower, item 3 as 2.
                r.sharpnessChoice = 4;
                r.coefficientChoice = 2;
            }),
        panelCase<M>(
            "Mitsubishi9800QuantityByItsArrows", kMitsubishiPanel, 6,
            [](CWindowKit& k) { stepArrows(k, fourCC("arr8"), true); }, [] { return getMyMitsubishiPrinterPrefs(6); },
            [](M& r) { ++r.quantity; }),
        panelCase<S>(
            "Shinko1245Matte", kShinkoPanel, 0, [](CWindowKit& k) { retype(k, fourCC("matt"), "-7"); },
            getMyShinko1245PrinterPrefs, [](S& r) { r.matteValue = -7; }, kShinkoRecordSize),
        panelCase<S>(
            "Shinko2145PrintMode", kShinkoPanel, 3, [](CWindowKit& k) { k.choose(fourCC("prmd"), 1); },
            getMyShinko2145PrinterPrefs, [](S& r) { r.printModeChoice = 1; }, kShinkoRecordSize),
        panelCase<S>(
            "Shinko9045Gamma", kShinkoPanel, 2, [](CWindowKit& k) { retype(k, fourCC("num6"), "5"); },
            getMyShinko9045PrinterPrefs, [](S& r) { r.colorAdjust.values[6].value = 5; }, kShinkoRecordSize),
        panelCase<tNoritsuPrinterSettings>(
            "NoritsuBlueByItsArrows", kNoritsuPanel, 0, [](CWindowKit& k) { stepArrows(k, fourCC("arr3"), false); },
            getMyNoritsuPrinterPrefs, [](tNoritsuPrinterSettings& r) { --r.colorAdjust.values[2].value; }),
        panelCase<tOlmecOP800PrinterSettings>(
            "OlmecQuantity", kOlmecPanel, 0, [](CWindowKit& k) { retype(k, fourCC("num8"), "12"); },
            getMyOlmecOP800PrinterPrefs, [](tOlmecOP800PrinterSettings& r) { r.colorAdjust.values[9].value = 12; }),
        panelCase<U>(
            "Sony8800UseFlag", kSonyPanel, 0, [](CWindowKit& k) { k.click(fourCC("uses")); },
            [] { return getSonyColorAdjustSettings(1); }, [](U& r) { r.useFlag = 0; }, kStreamedColour),
        panelCase<U>(
            "SonyD50Sharpness", kSonyPanel, kSonyD50, [](CWindowKit& k) { retype(k, fourCC("num7"), "12"); },
            [] { return getSonyColorAdjustSettings(18); }, [](U& r) { r.colorAdjust.values[5].value = 12; },
            kStreamedColour),
        panelCase<U>(
            "Sony5500RedTakesTheLaminationCarriedFromThe8800", kSonyPanel, kSony5500,
            [](CWindowKit& k) {
                // The lamination popup cannot be used for this model, yet the record's lamination
                // still changes, as the expected change below shows.
                EXPECT_FALSE(k.isEnabled(fourCC("type")));
                retype(k, fourCC("num1"), "-6");
            },
            [] { return getSonyColorAdjustSettings(2); },
            [](U& r) {
                // Two fields change although the operator typed only one. Red goes from -2 to -6,
                // and lamination goes from the 5500's own 1 to 2, because the panel opened on the
                // 8800 and carried its value along at the switch.
                r.colorAdjust.values[0].value = -6;
                r.colorAdjust.laminationType = 2;
            },
            kStreamedColour),
        panelCase<U>(
            "SonyUPCX1Lamination", kSonyPanel, kSonyUPCX1, [](CWindowKit& k) { k.choose(fourCC("type"), 2); },
            [] { return getSonyColorAdjustSettings(37); }, [](U& r) { r.colorAdjust.laminationType = 2; },
            kStreamedColour),
        panelCase<KodakSettings>(
            "Kodak86xxRotate", kKodakPanel, 0, [](CWindowKit& k) { k.click(fourCC("rota")); }, getMyKodakPrinterPrefs,
            [](KodakSettings& r) { r.rotateFlag = 0; }),
        panelCase<KodakSettings>(
            "Kodak86xxSharpeningKeepsTheStoredRotate", kKodakPanel, 0,
            [](CWindowKit& k) { k.choose(fourCC("shrp"), 3); }, getMyKodakPrinterPrefs,
            [](KodakSettings& r) { r.sharpeningChoice = 3; }),
        panelCase<U>(
            "Kodak6800QuantityByItsArrows", kKodakPanel, 2, [](CWindowKit& k) { stepArrows(k, fourCC("arr8"), true); },
            getMyKodak6800PrinterPrefs, [](U& r) { ++r.colorAdjust.values[9].value; }, kStreamedColour),
        panelCase<U>(
            "Kodak8500ExtraValue", kKodakPanel, 3, [](CWindowKit& k) { retype(k, fourCC("num9"), "-5"); },
            getMyKodak8500PrinterPrefs, [](U& r) { r.colorAdjust.values[8].value = -5; }, kStreamedColour),
        panelCase<U>(
            "Kodak9810Lamination", kKodakPanel, 4, [](CWindowKit& k) { k.choose(fourCC("lami"), 1); },
            getMyKodak9810PrinterPrefs, [](U& r) { r.colorAdjust.values[7].value = 0; }, kStreamedColour),
        panelCase<F>(
            "Pictrography3000BlueMask", kFujiPanel, 0, [](CWindowKit& k) { retype(k, fourCC("num6"), "300"); },
            [] { return getMyFujiPrinterPrefs(12); }, [](F& r) { r.values[5].value = 300; }),
        panelCase<F>(
            "FujiNC600NoiseReduction", kFujiPanel, kFujiNC600, [](CWindowKit& k) { k.click(fourCC("nois")); },
            [] { return getMyFujiPrinterPrefs(19); }, [](F& r) { r.noiseFlag = 1; }),
        panelCase<F>(
            "Pictrography3500Quantity", kFujiPanel, kPictrography3500,
            [](CWindowKit& k) { retype(k, fourCC("num9"), "7"); }, [] { return getMyFujiPrinterPrefs(20); },
            [](F& r) { r.values[kFujiQuantitySlot].value = 7; }),
    };
    return cases;
}

class PrinterModelPanel : public vorn::test::PreferencesWindowTest, public testing::WithParamInterface<tPanelCase> {
protected:
    // The order matters. The records are saved first, then the expected change is made in memory
    // to get fExpected, and reading the store takes that change back. The panel is opened last, so
    // it starts from the values in fBefore.
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerPrinterPanelViewClasses();
        setNonFactoryRecords();
        SavePreferences();
        fBefore = GetParam().record();
        GetParam().expectedChange();
        fExpected = GetParam().record();
        ReadPreferences();
        // Checks both that each value survives a save and a read, and that the expected change is
        // gone from memory before the panel opens.
        ASSERT_EQ(GetParam().record(), fBefore) << "the store holds the values other than the factory's";
        // A case whose change leaves the record as it was would pass without the panel doing
        // anything, so it is stopped here.
        ASSERT_NE(fExpected, fBefore);
        open(getItemNumberFromConstant(GetParam().panelIndex));
    }
    void act(CWindowKit& k) {
        // Model 0 leaves the popup alone and tests the model the panel opens on.
        if (GetParam().model != 0)
            k.choose(kPrinterPopup, GetParam().model);
        GetParam().act(k);
    }

    std::vector<unsigned char> fBefore;
    std::vector<unsigned char> fExpected;
};

TEST_P(PrinterModelPanel, OkStoresTheChangedControlAndNothingElse) {
    // pose() returns true when the window was left with OK and false after Cancel; the lambda acts
    // on the window while it is posed.
    EXPECT_TRUE(pose([this](CWindowKit& k) {
        act(k);
        k.click(fourCC("ok  "));
    }));
    // Without this the comparison could be met by the record the panel left in memory. After it,
    // the expected bytes can only come from the store. The whole record is compared, so a side
    // effect on another field fails as well.
    GetParam().scramble();
    ReadPreferences();
    EXPECT_EQ(GetParam().record(), fExpected);
}

TEST_P(PrinterModelPanel, CancelChangesNeitherRecordNorStore) {
    // Taken after SetUp has saved, so that only saves made by the window count.
    const int saves = fBackend.saveCount();
    EXPECT_FALSE(pose([this](CWindowKit& k) {
        act(k);
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(fBackend.saveCount(), saves);
    // Memory is compared first and the store only after the scramble. Both are needed: switching
    // models writes into records while the window is open, so an unchanged save count does not
    // prove that the record in memory is unchanged.
    EXPECT_EQ(GetParam().record(), fBefore);
    GetParam().scramble();
    ReadPreferences();
    EXPECT_EQ(GetParam().record(), fBefore);
}

INSTANTIATE_TEST_SUITE_P(Records, PrinterModelPanel, testing::ValuesIn(panelCases()),
                         [](const testing::TestParamInfo<tPanelCase>& info) { return info.param.name; });

// Unlike the fixture above it opens no panel; each test opens the ones it needs, some of them
// several in turn.
class PrinterModelPanels : public vorn::test::PreferencesWindowTest {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerPrinterPanelViewClasses();
        setNonFactoryRecords();
        SavePreferences();
    }
};

TEST_F(PrinterModelPanels, AValueOutOfRangeIsRefusedBesideItsField) {
    struct tCase {
        const char* name;
        short panelIndex;
        short model;
        OSType field;
        const char* typed;
    };
    // The cases cover values above the range, a quantity of 0, and a text that is no number. The 8
    // for the 5500 shows that the bounds follow the model chosen: the same field accepts more for
    // the 8800, which goes to 32.
    for (const tCase& c : {tCase{"Mitsubishi red", kMitsubishiPanel, 4, fourCC("num1"), "40"},
                           tCase{"Shinko matte", kShinkoPanel, 0, fourCC("matt"), "26"},
                           tCase{"Noritsu quantity", kNoritsuPanel, 0, fourCC("num8"), "0"},
                           tCase{"Olmec green", kOlmecPanel, 0, fourCC("num2"), "green"},
                           tCase{"Sony 5500 red beyond its own bounds", kSonyPanel, kSony5500, fourCC("num1"), "8"},
                           tCase{"Kodak 8500 sharpness", kKodakPanel, 3, fourCC("num7"), "9"},
                           tCase{"Fuji NC600 tone", kFujiPanel, kFujiNC600, fourCC("num0"), "8"}}) {
        // The record of the model the first case types into, taken before each window opens.
        const std::vector<unsigned char> before = bytesOf(*getMyMitsubishiPrinterPrefs(4));
        open(getItemNumberFromConstant(c.panelIndex));
        const bool confirmed = pose([&](CWindowKit& k) {
            if (c.model != 0)
                k.choose(kPrinterPopup, c.model);
            retype(k, c.field, c.typed);
            k.click(fourCC("ok  "));
            // A refused OK leaves the window open with the refusal showing, so the checks can run
            // here. The click on Cancel below is what ends the pose and makes it return false.
            EXPECT_NE(window().ShownRefusal(), "") << c.name;
            auto* refusal = k.window().GetWidgetObject()->findChild<QLabel*>("refusal");
            ASSERT_NE(refusal, nullptr) << c.name;
            // The refusal label is placed in the same parent widget as the field, which is how the
            // test tells that it stands by the right one.
            EXPECT_EQ(refusal->parentWidget(), k.widget(c.field).parentWidget()) << c.name << ": beside its field";
            k.click(fourCC("canc"));
        });
        EXPECT_FALSE(confirmed) << c.name;
        EXPECT_EQ(bytesOf(*getMyMitsubishiPrinterPrefs(4)), before) << c.name;
    }
}

TEST_F(PrinterModelPanels, MitsubishiModelsKeepTheirValuesAcrossSwitchesAndThe9800ShowsGamma) {
    // The window is used without pose(), so neither OK nor Cancel comes into play and the records
    // can be read while the panel is open.
    open(getItemNumberFromConstant(kMitsubishiPanel));
    const auto& panel = kit().viewAs<TMitsubishiPrinterPrefs>(kPanelIdentifier);
    // The panel opens on model 1, where num2 shows slot 1. That slot holds 0 (1 - 1), so the 9 can
    // only come from this typing.
    retype(kit(), fourCC("num2"), "9");
    kit().choose(kPrinterPopup, 6);
    EXPECT_EQ(panel.ShownModel(), 6);
    // The 9800 uses the same label and popup as the other models for another setting, so both the
    // caption and the items have to change with the model and change back later.
    EXPECT_EQ(kit().textOf(fourCC("str1")), "Gam&ma:");
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("dens")).GetItemTexts().front(), "Gamma 1 (soft)");
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(1)->colorAdjust.values[1].value, 9) << "stored into the 9550 at the switch";
    // Only the group of controls that suits the model stays visible; the others are hidden, not
    // removed.
    kit().choose(kPrinterPopup, 3);
    EXPECT_FALSE(kit().isShown(fourCC("9000")));
    EXPECT_TRUE(kit().isShown(fourCC("3020")));
    kit().choose(kPrinterPopup, 1);
    EXPECT_EQ(kit().textOf(fourCC("str1")), "De&nsity:");
    EXPECT_EQ(kit().textOf(fourCC("num2")), "9");
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt"))) << "nothing to revert: the records change as the models switch";
}

TEST_F(PrinterModelPanels, ShinkoShowsThePrintModeAndMatteOfItsPrinterOnly) {
    open(getItemNumberFromConstant(kShinkoPanel));
    // The group named 1245 serves the 2145 as well, so its name does not tell which printers use
    // it. The 1245 shows both groups, the 9045 neither, and the 2145 only this one.
    EXPECT_TRUE(kit().isShown(fourCC("1245")));
    EXPECT_TRUE(kit().isShown(fourCC("wuma")));
    kit().choose(kPrinterPopup, 2);
    EXPECT_FALSE(kit().isShown(fourCC("1245")));
    EXPECT_FALSE(kit().isShown(fourCC("wuma")));
    kit().choose(kPrinterPopup, 3);
    EXPECT_TRUE(kit().isShown(fourCC("1245")));
    EXPECT_FALSE(kit().isShown(fourCC("wuma")));
    // Switching to printers without a matte setting must not write into the 1245's record, which
    // still holds the -4 from the setup.
    EXPECT_EQ(getMyShinko1245PrinterPrefs()->matteValue, -4);
}

TEST_F(PrinterModelPanels, FactorySettingsResetTheModelShown) {
    open(getItemNumberFromConstant(kShinkoPanel));
    kit().choose(kPrinterPopup, 3);
    kit().click(fourCC("fact"));
    tShinkoPrinterSettings factory;
    setMyShinkoPrinterPrefToFactoryDefaults(&factory);
    // The factory values are in the record right after the click, before any OK. They are compared
    // as stored bytes, so padding cannot make equal records look different.
    EXPECT_EQ(bytesOf(*getMyShinko2145PrinterPrefs()), bytesOf(factory));
    // The field on screen is refilled too, not only the record.
    EXPECT_EQ(kit().textOf(fourCC("num1")), "0");
    EXPECT_EQ(getMyShinko1245PrinterPrefs()->matteValue, -4) << "another printer's record stays";
}

TEST_F(PrinterModelPanels, ALockedPanelLetsNothingChange) {
    for (const auto& [index, controls] :
         {std::pair<short, std::vector<OSType>>{
              kMitsubishiPanel,
              {fourCC("num1"), fourCC("arr1"), fourCC("num8"), fourCC("dens"), fourCC("shrp"), fourCC("lam1")}},
          {kShinkoPanel, {fourCC("num6"), fourCC("arr6"), fourCC("prmd"), fourCC("matt")}},
          {kNoritsuPanel, {fourCC("num3"), fourCC("arr3"), fourCC("num8")}},
          {kSonyPanel, {fourCC("num1"), fourCC("arr7"), fourCC("uses"), fourCC("type")}},
          {kKodakPanel, {fourCC("num2"), fourCC("shrp"), fourCC("lami"), fourCC("rota")}},
          {kFujiPanel, {fourCC("num1"), fourCC("arr9"), fourCC("uses")}}}) {
        // Locked before opening, so that the panel comes up with its controls already disabled.
        setPanelLocked(index, true);
        open(getItemNumberFromConstant(index));
        // A failed expectation does not leave the loop, so the unlocking below is still reached
        // and the next panel starts unlocked.
        for (const OSType control : controls)
            EXPECT_FALSE(kit().isEnabled(control)) << index << " " << fourCCToString(control);
        setPanelLocked(index, false);
    }
}

TEST_F(PrinterModelPanels, Screenshots) {
    // The models are cast to int where they are named constants, because the entries of this list
    // must all have the same tuple type and a plain number is an int while the constants are
    // short.
    for (const auto& [index, model, name] :
         {std::tuple{kMitsubishiPanel, 1, "mitsubishi-panel-9550"},
          std::tuple{kMitsubishiPanel, 2, "mitsubishi-panel-3020dau"},
          std::tuple{kMitsubishiPanel, 3, "mitsubishi-panel-3020"},
          std::tuple{kMitsubishiPanel, 5, "mitsubishi-panel-generic"},
          std::tuple{kMitsubishiPanel, 7, "mitsubishi-panel-3800"}, std::tuple{kShinkoPanel, 1, "shinko-panel-1245"},
          std::tuple{kShinkoPanel, 2, "shinko-panel-9045"}, std::tuple{kNoritsuPanel, 0, "noritsu-panel"},
          std::tuple{kOlmecPanel, 0, "olmec-panel"}, std::tuple{kSonyPanel, 0, "sony-panel-8800"},
          std::tuple{kSonyPanel, int(kSonyUPGR700), "sony-panel-upgr700"},
          std::tuple{kKodakPanel, 0, "kodak-panel-86xx"}, std::tuple{kKodakPanel, 3, "kodak-panel-8500"},
          std::tuple{kFujiPanel, 0, "fuji-panel-pictrography3000"},
          std::tuple{kFujiPanel, int(kFujiNC600), "fuji-panel-nc600"}}) {
        // Makes pictures only and expects nothing of them; model 0 takes the panel as it opens.
        open(getItemNumberFromConstant(index));
        if (model != 0)
            kit().choose(kPrinterPopup, SInt16(model));
        kit().screenshot(name);
    }
}

TEST_F(PrinterModelPanels, SonyModelsSetTheirBoundsAndWhatTheyOffer) {
    open(getItemNumberFromConstant(kSonyPanel));
    // The same steps are done on two models: from 7, one press gives 8 on the 8800, while on the
    // 5500 the value stays at 7 because the arrows keep to the bounds of the model shown.
    retype(kit(), fourCC("num1"), "7");
    stepArrows(kit(), fourCC("arr1"), true);
    EXPECT_EQ(kit().textOf(fourCC("num1")), "8") << "the 8800 goes to 32";
    kit().choose(kPrinterPopup, kSony5500);
    retype(kit(), fourCC("num1"), "7");
    stepArrows(kit(), fourCC("arr1"), true);
    EXPECT_EQ(kit().textOf(fourCC("num1")), "7") << "the 5500 stops at 7";
    EXPECT_FALSE(kit().isEnabled(fourCC("num6")));
    // Item 2 comes from the 8800; the 5500's own record was set up with 1.
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("type")).GetChosenItem(), 2) << "the lamination carried from the 8800";
    kit().choose(kPrinterPopup, kSonyUPGR700);
    EXPECT_FALSE(kit().isShown(fourCC("type")));
    kit().choose(kPrinterPopup, kSonyUPCX1);
    EXPECT_TRUE(kit().isShown(fourCC("type")));
    // Choosing other models does not count as a change to revert, although the panel has gone
    // through four of them by now.
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    retype(kit(), fourCC("num6"), "4");
    // Two clicks bring the flag back to where it was, so the gamma is the only difference left
    // that can enable the revert button.
    kit().click(fourCC("uses"));
    kit().click(fourCC("uses"));
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt"))) << "the gamma differs from the record";
    kit().click(fourCC("rvrt"));
    // Reverting fills the field from the record again, so the typed 4 must not have reached the
    // record yet.
    EXPECT_EQ(kit().textOf(fourCC("num6")),
              std::to_string(getSonyColorAdjustSettings(37)->colorAdjust.values[6].value));
}

// Filling the controls on opening must not count as a change by the operator, even with values
// other than the factory's. The flag of the view and the button are checked separately, since the
// button is what the operator sees.
TEST_F(PrinterModelPanels, EachOpensWithNothingToRevert) {
    for (const short index :
         {kMitsubishiPanel, kShinkoPanel, kNoritsuPanel, kOlmecPanel, kSonyPanel, kKodakPanel, kFujiPanel}) {
        open(getItemNumberFromConstant(index));
        EXPECT_FALSE(kit().viewAs<TPreferencesView>(kPanelIdentifier).IsChanged()) << index;
        EXPECT_FALSE(kit().isEnabled(fourCC("rvrt"))) << index;
    }
}

TEST_F(PrinterModelPanels, Kodak86xxRevertsToItsGeneralRecordAsOpened) {
    open(getItemNumberFromConstant(kKodakPanel));
    // Both controls leave their stored values, sharpening from 2 to 4 and rotate from on to off,
    // so one click on revert has to bring back two fields.
    kit().choose(fourCC("shrp"), 4);
    kit().click(fourCC("rota"));
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt")));
    kit().click(fourCC("rvrt"));
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("shrp")).GetChosenItem(), 2);
    EXPECT_TRUE(kit().viewAs<TCheckBox>(fourCC("rota")).IsOn());
    // With both values back the panel counts as unchanged again, which disables the button.
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    // Item 3 is the 8500, which brings its own group of controls in place of another.
    kit().choose(kPrinterPopup, 3);
    EXPECT_TRUE(kit().isShown(fourCC("shla")));
    EXPECT_FALSE(kit().isShown(fourCC("shl2")));
}

TEST_F(PrinterModelPanels, FujiModelsBringTheirOwnControls) {
    open(getItemNumberFromConstant(kFujiPanel));
    EXPECT_TRUE(kit().has(fourCC("num4")));
    // has() asks whether the control exists at all, not whether it is visible: this panel takes in
    // different controls for each model, so code must not look up a control that the model shown
    // lacks.
    EXPECT_FALSE(kit().has(fourCC("nois")));
    retype(kit(), fourCC("num1"), "120");
    kit().choose(kPrinterPopup, kFujiNC600);
    EXPECT_FALSE(kit().has(fourCC("num4")));
    EXPECT_TRUE(kit().has(fourCC("nois")));
    // The typed value goes into the record of the model being left, before its controls are gone.
    EXPECT_EQ(getMyFujiPrinterPrefs(12)->values[0].value, 120) << "stored into the 3000 at the switch";
    kit().choose(kPrinterPopup, 1);
    // Coming back creates the fields of the first model anew, and they are filled from the record,
    // so the typed value shows again.
    EXPECT_EQ(kit().textOf(fourCC("num1")), "120");
    // The NC600 has no num4 field, and the slot behind it must keep its 0 rather than take a value
    // from the model shown before.
    EXPECT_EQ(getMyFujiPrinterPrefs(19)->values[3].value, 0) << "the NC600 never touches the slots it does not show";
}

} // namespace
