// The printer model panels inside the preferences window: each record opened with values other
// than the factory's, one control changed, OK, and the record read back from the store; Cancel
// changes neither record nor store; a value out of range is refused beside its field.
#include "windows/preferences/PreferencesWindowFixture.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/streams/RecordLayout.h"
#include "preferences/PreferencePanels.h"
#include "preferences/printers/FujiSettings.h"
#include "preferences/printers/KodakSettingsRecord.h"
#include "preferences/printers/MitsubishiSettings.h"
#include "preferences/printers/NoritsuOlmecSettings.h"
#include "preferences/printers/PrinterFamilyRecords.h"
#include "preferences/printers/ShinkoSettings.h"
#include "preferences/printers/SonySettings.h"
#include "windows/preferences/printers/MitsubishiPanel.h"
#include "windows/preferences/printers/PrinterPanelViewClasses.h"
#include "windows/preferences/printers/SonyPanel.h"
#include "settings/FactoryPreferences.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn::test::CWindowKit;

// setPanelLocked takes these constants directly, while open() needs them put through
// getItemNumberFromConstant first.
constexpr short kMitsubishiPanel = 37;
constexpr short kShinkoPanel = 18;
constexpr short kNoritsuPanel = 45;
constexpr short kOlmecPanel = 46;
constexpr short kSonyPanel = 11;
constexpr short kKodakPanel = 12;
constexpr short kFujiPanel = 13;
// Items of the Sony printer popup.
constexpr short kSonyD50 = 2;
// An item's position is not the printer type its record is kept under. Item 2 edits the record of
// type 18, item 3 that of type 2 and item 8 that of type 37.
constexpr short kSony5500 = 3;
constexpr short kSonyUPCX1 = 8;
constexpr short kSonyUPGR700 = 10;
// Items of the Fuji printer popup.
constexpr short kFujiNC600 = 3;
// Here too the item and the type differ: item 3 edits the record of type 19 and item 4 that of
// type 20, while the panel opens on type 12.
constexpr short kPictrography3500 = 4;
constexpr OSType kPrinterPopup = fourCC("prtr");

// A record's stored form: every field, and none of the padding the compiler puts between them
// (a copy need not carry that).
template <class R> std::vector<unsigned char> bytesOf(const R& record) { return recordBytes(record, ByteOrder::little); }

// Replaces a field's text as the operator would.
void retype(CWindowKit& kit, OSType field, const std::string& text) {
    // No Tab follows the text, so the next step of a test, such as OK or a switch of model, has to
    // take over a value that is still being edited. The field must be a QLineEdit, or the cast
    // gives null.
    qobject_cast<QLineEdit*>(&kit.widget(field))->clear();
    kit.type(field, text);
}

// One press on the upper or lower half of the arrows.
void stepArrows(CWindowKit& kit, OSType arrows, bool up) {
    // The point lies 2 pixels inside the top or bottom edge, well away from the middle where the
    // halves meet. With arrows 24 pixels high, a step down is pressed at y = 22.
    const QPoint at(6, up ? 2 : kit.widget(arrows).height() - 2);
    kit.press(arrows, at);
    kit.release(arrows, at);
}

// Values other than the factory's in every record these panels edit, each one a panel can show.
void setNonFactoryRecords() {
    // Models count from 1. The values depend on the model so that mixed-up records are noticed:
    // model 6 gets quantity 8 and adjustments from -6 to 3, model 7 gets quantity 9 and -7 to 2.
    for (short model = 1; model <= kMitsubishiModelCount; ++model) {
        tMitsubishiSettings& r = *getMyMitsubishiPrinterPrefs(model);
        setMyMitsubishiPrinterPrefToFactoryDefaults(&r, model);
        // The factory cases for these panels expect the same pair of calls, defaults and then
        // validation, so a record from the defaults alone is not what the panel is measured
        // against.
        validateMyMitsubishiPrinterPrefs(&r);
        r.quantity = SInt16(2 + model);
        for (short slot = 0; slot < 10; ++slot)
            r.colorAdjust.values[slot].value = slot - model;
        // A byte in the reserved area, set to show that OK and Cancel carry it along. The tests
        // compare the record's whole stored form, so losing it would fail them.
        r.reserved[100] = 0x42;
    }
    getMyMitsubishiPrinterPrefs(1)->sharpnessChoice = 6;
    getMyMitsubishiPrinterPrefs(2)->gammaChoice = 3;
    for (tShinkoPrinterSettings* r :
         {getMyShinko1245PrinterPrefs(), getMyShinko9045PrinterPrefs(), getMyShinko2145PrinterPrefs()}) {
        setMyShinkoPrinterPrefToFactoryDefaults(r);
        r->printModeChoice = 2;
        // The panel shows this value for the 1245 alone. The tests look for -4 again after the
        // other printers have been shown or reset.
        r->matteValue = -4;
        for (short slot = 0; slot < 10; ++slot)
            r->colorAdjust.values[slot].value = 3 - slot;
        // The loop gives this last slot -6; it is replaced by a positive value here.
        r->colorAdjust.values[9].value = 4;
    }
    setMyNoritsuPrinterPrefToFactoryDefaults(getMyNoritsuPrinterPrefs());
    setMyOlmecOP800PrinterPrefToFactoryDefaults(getMyOlmecOP800PrinterPrefs());
    // The two records have different types but share the type of their colour block, so one loop
    // over pointers fills both.
    for (myUpdColorAdjustInfo* block :
         {&getMyNoritsuPrinterPrefs()->colorAdjust, &getMyOlmecOP800PrinterPrefs()->colorAdjust}) {
        // Runs from -7 in slot 0 to 9 in slot 8. Slot 9 is left out because it holds the quantity,
        // which may not be negative or zero.
        for (short slot = 0; slot < 9; ++slot)
            block->values[slot].value = slot * 2 - 7;
        block->values[9].value = 6;
    }
    getMyNoritsuPrinterPrefs()->reserved[511] = 0x17;

    for (const short type : kSonyColorAdjustPrinterTypes) {
        setSonyPrinterPrefToFactoryDefaults(type);
        myUpdColorAdjustInfo2& r = *getSonyColorAdjustSettings(type);
        for (short slot = 0; slot < 5; ++slot)
            r.colorAdjust.values[slot].value = slot - 2;
        r.colorAdjust.values[5].value = 2;
        // Type 2 belongs to the 5500, whose 'num6' field is disabled, and types 18 and 3 are
        // treated alike: their slot stays at 0. The other types get -3, which the revert test on
        // the UPCX1 expects to see again.
        r.colorAdjust.values[6].value = (type == 18 || type == 2 || type == 3) ? 0 : -3;
        r.colorAdjust.values[9].value = 3;
        r.colorAdjust.laminationType = 1;
        r.useFlag = 1;
    }
    // Differs on purpose from the 1 that the other types were just given. The panel opens on this
    // record, so a 2 turning up in the 5500's record shows that the lamination was carried over.
    getSonyColorAdjustSettings(1)->colorAdjust.laminationType = 2;

    KodakSettings& general = *getMyKodakPrinterPrefs();
    setMyKodakPrinterPrefToFactoryDefaults(&general);
    for (const short type : {7, 24, 29, 33}) {
        // The reference is taken before the reset and used after it, which works because the reset
        // writes into the same record.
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
    // These are also the values the Kodak revert test goes back to: sharpening item 2 and the
    // rotate box on. The rotate case turns that box off and expects 0.
    general.sharpeningChoice = 2;
    general.laminateFlag = 1;
    general.printQuantity = 4;
    general.rotateFlag = 1;

    for (const short type : kFujiPrinterTypes) {
        setFujiPrinterPrefToFactoryDefaults(type);
        myFujiColorAdjustInfo& r = *getMyFujiPrinterPrefs(type);
        // Added to the factory value instead of assigned, so the result is sure to differ from it.
        r.values[0].value += 3;
        r.values[kFujiQuantitySlot].value = 5;
        // Off, so that the single click of the noise reduction case turns it on and gives 1.
        r.noiseFlag = 0;
        r.reserved[5] = 0x33;
    }
}

// The quantity the factory list gives every Sony and Kodak colour record: the built-in values
// differ in it, so a record showing it came from the list.
constexpr SInt16 kListedQuantity = 3;
// Each key must be the one under which myWriteSonyPrinterPref stores that type, because
// colourFactoryList writes by type and then reads back by key.
constexpr std::array<std::pair<short, const char*>, 3> kKodakColourKeys{
    {{24, "Kodak 6800 Prefs"}, {29, "Kodak 8500 Prefs"}, {33, "Kodak 9810 Prefs"}}};

// The popups' choices a Kodak colour record of the list holds: sharpening item 2 (the 9810's
// first item is not offered) and lamination on.
void listedKodakChoices(myUpdColorAdjustInfo2& r) {
    r.colorAdjust.values[5].value = 2;
    r.colorAdjust.values[7].value = 1;
}

// A factory list holding every Sony and Kodak colour record: built-in factory values with
// kListedQuantity. Made through the store, which the caller then fills again.
tPropertyListDictionary colourFactoryList() {
    tPropertyListDictionary list;
    // Expects the live record of the given type, already holding factory values. It sets the
    // quantity, writes the record to the store and copies the stored value into the list, so that
    // an entry has the form the store gives it.
    const auto add = [&list](short type, std::string_view key, myUpdColorAdjustInfo2& record) {
        record.colorAdjust.values[kUpdQuantitySlot].value = kListedQuantity;
        // Used for the Kodak records too, in spite of its name: types 24, 29 and 33 come through
        // here as well.
        myWriteSonyPrinterPref(type, false);
        list[std::string(key)] = propertyListValue(*ReadFromMyUserDefaults(key));
    };
    for (const short type : kSonyColorAdjustPrinterTypes) {
        // This changes the live record, as the Kodak loop below does. Whoever calls this function
        // has to fill the records again afterwards.
        setSonyPrinterPrefToFactoryDefaults(type);
        add(type, sonyPrinterPrefKey(type), *getSonyColorAdjustSettings(type));
    }
    for (const auto& [type, key] : kKodakColourKeys) {
        setKodakColorAdjustToFactoryDefaults(type);
        // The choices must be in the record before add() is called, since add() writes it out at
        // once.
        listedKodakChoices(*getKodakColorAdjustSettings(type));
        add(type, key, *getKodakColorAdjustSettings(type));
    }
    return list;
}

// What Factory Settings gives a Sony or Kodak colour record: the list's values.
template <void (*Factory)(myUpdColorAdjustInfo2&, short)> void listedFactory(short type, myUpdColorAdjustInfo2& r) {
    // The reset comes first; done afterwards, it would wipe out the listed quantity.
    Factory(r, type);
    r.colorAdjust.values[kUpdQuantitySlot].value = kListedQuantity;
}
// The record is found by its type and the reference is ignored. The caller must therefore pass the
// live record of that same type, or listedFactory would put the quantity into a different one.
void sonyFactory(myUpdColorAdjustInfo2&, short type) { setSonyPrinterPrefToFactoryDefaults(type); }
// The type selects the record to reset, while the choices go through the reference, so both must
// mean the same record.
void kodakFactory(myUpdColorAdjustInfo2& r, short type) {
    setKodakColorAdjustToFactoryDefaults(type);
    listedKodakChoices(r);
}

void clickFactorySettings(CWindowKit& k) { k.click(fourCC("fact")); }

// One control of one panel: the model chosen first (0: the one the panel opens on), what the
// operator does, and the change it must make to the record.
struct tPanelCase {
    // Ends up in the test's name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    short panelIndex;
    short model;
    std::function<void(CWindowKit&)> act;
    // Gives a new copy of the record's bytes as they are at the moment of the call, so results
    // taken at different times can be compared.
    std::function<std::vector<unsigned char>()> record;
    // Changes the live record itself. SetUp calls it to work out the expected bytes and then
    // undoes it by reading the store again.
    std::function<void()> expectedChange;
    std::function<void()> scramble; // the record in memory made wrong, so only the store can mend it
};

// `streamed`: the bytes the store keeps (the Sony and Kodak records leave their tail out).
template <class R>
tPanelCase panelCase(std::string name, short panel, short model, std::function<void(CWindowKit&)> act,
                     std::function<R*()> record, std::function<void(R&)> change, size_t streamed = sizeof(R)) {
    // The record's type disappears behind the lambdas, so cases for different records fit in one
    // vector. Spoiling stops after the streamed bytes: reading the store cannot mend anything
    // beyond them, and a tail left at 0x11 would fail every comparison.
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
    // The number of leading bytes of a Sony or Kodak colour record that the store brings back, and
    // so the part that may be spoiled.
    constexpr size_t kStreamedColour = 126;
    constexpr size_t kShinkoRecordSize = 380; // without the padding behind it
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
                // The popup is looked up inside the group, not the window, and the result is used
                // without a check, so the group must contain it. The coefficient can be chosen
                // only while the sharpness stands at item 4.
                auto& coefficient = *findSubViewAs<TPopup>(group, fourCC("coef"));
                EXPECT_FALSE(coefficient.IsEnabled());
                findSubViewAs<TPopup>(group, fourCC("shrp"))->Choose(4);
                // ASSERT_TRUE leaves just this lambda when it fails; the test itself goes on with
                // its click on OK or Cancel.
                ASSERT_TRUE(coefficient.IsEnabled());
                coefficient.Choose(3);
            },
            [] { return getMyMitsubishiPrinterPrefs(5); },
            [](M& r) {
                // The two popups are stored differently: sharpness item 4 is kept as 4, but
                // coefficient item 3 is kept as 2.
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
                // The lamination popup is disabled for the 5500, so the operator cannot be the one
                // who changes that value in this case.
                EXPECT_FALSE(k.isEnabled(fourCC("type")));
                retype(k, fourCC("num1"), "-6");
            },
            [] { return getSonyColorAdjustSettings(2); },
            [](U& r) {
                // Red was typed, but the 2 comes from the 8800, the model on which the panel
                // opened. The 5500's own record held 1 before.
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
        // Factory Settings, then OK or Cancel: the panel's model takes the factory values into
        // the record shown, and the store only at OK.
        panelCase<M>("Mitsubishi9550Factory", kMitsubishiPanel, 0, clickFactorySettings,
                     [] { return getMyMitsubishiPrinterPrefs(1); },
                     [](M& r) {
                         // Must match what the button does to the last byte, reserved area
                         // included, because the whole stored form is compared.
                         setMyMitsubishiPrinterPrefToFactoryDefaults(&r, 1);
                         validateMyMitsubishiPrinterPrefs(&r);
                     }),
        panelCase<M>("Mitsubishi9800Factory", kMitsubishiPanel, 6, clickFactorySettings,
                     [] { return getMyMitsubishiPrinterPrefs(6); },
                     [](M& r) {
                         setMyMitsubishiPrinterPrefToFactoryDefaults(&r, 6);
                         validateMyMitsubishiPrinterPrefs(&r);
                     }),
        panelCase<S>("Shinko2145Factory", kShinkoPanel, 3, clickFactorySettings, getMyShinko2145PrinterPrefs,
                     [](S& r) { setMyShinkoPrinterPrefToFactoryDefaults(&r); }, kShinkoRecordSize),
        panelCase<tNoritsuPrinterSettings>("NoritsuFactory", kNoritsuPanel, 0, clickFactorySettings,
                                           getMyNoritsuPrinterPrefs,
                                           [](tNoritsuPrinterSettings& r) { setMyNoritsuPrinterPrefToFactoryDefaults(&r); }),
        panelCase<tOlmecOP800PrinterSettings>(
            "OlmecFactory", kOlmecPanel, 0, clickFactorySettings, getMyOlmecOP800PrinterPrefs,
            [](tOlmecOP800PrinterSettings& r) { setMyOlmecOP800PrinterPrefToFactoryDefaults(&r); }),
        panelCase<U>(
            "Sony8800Factory", kSonyPanel, 0, clickFactorySettings, [] { return getSonyColorAdjustSettings(1); },
            [](U& r) { listedFactory<sonyFactory>(1, r); }, kStreamedColour),
        panelCase<U>(
            "SonyUPCX1Factory", kSonyPanel, kSonyUPCX1, clickFactorySettings,
            [] { return getSonyColorAdjustSettings(37); }, [](U& r) { listedFactory<sonyFactory>(37, r); },
            kStreamedColour),
        panelCase<KodakSettings>("Kodak86xxFactory", kKodakPanel, 0, clickFactorySettings, getMyKodakPrinterPrefs,
                                 [](KodakSettings& r) { setMyKodakPrinterPrefToFactoryDefaults(&r); }),
        panelCase<U>("Kodak6800Factory", kKodakPanel, 2, clickFactorySettings, getMyKodak6800PrinterPrefs,
                     [](U& r) { listedFactory<kodakFactory>(24, r); }, kStreamedColour),
        panelCase<U>("Kodak8500Factory", kKodakPanel, 3, clickFactorySettings, getMyKodak8500PrinterPrefs,
                     [](U& r) { listedFactory<kodakFactory>(29, r); }, kStreamedColour),
        panelCase<U>("Kodak9810Factory", kKodakPanel, 4, clickFactorySettings, getMyKodak9810PrinterPrefs,
                     [](U& r) { listedFactory<kodakFactory>(33, r); }, kStreamedColour),
        panelCase<F>("Pictrography3000Factory", kFujiPanel, 0, clickFactorySettings,
                     [] { return getMyFujiPrinterPrefs(12); }, [](F&) { setFujiPrinterPrefToFactoryDefaults(12); }),
        panelCase<F>("FujiNC600Factory", kFujiPanel, kFujiNC600, clickFactorySettings,
                     [] { return getMyFujiPrinterPrefs(19); }, [](F&) { setFujiPrinterPrefToFactoryDefaults(19); }),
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

// For each case, works out the record's bytes before and after the expected change without using
// the window, then opens the panel on the unchanged record. The tests perform the real action and
// compare with those bytes.
class PrinterModelPanel : public vorn::test::PreferencesWindowTest, public testing::WithParamInterface<tPanelCase> {
protected:
    void SetUp() override {
        PreferencesWindowTest::SetUp();
        registerPrinterPanelViewClasses();
        // A copy, not a pointer, because the next line replaces the list. It stays empty when no
        // list was set, and TearDown puts back either state.
        fOldList = factoryPreferences() ? std::optional(*factoryPreferences()) : std::nullopt;
        // Must run before the records are filled. Building the list sets the live colour records
        // to factory values and writes them to the store, which the next two calls then overwrite.
        setFactoryPreferences(colourFactoryList());
        setNonFactoryRecords();
        SavePreferences();
        fBefore = GetParam().record();
        // The change is made to the live record, its bytes are noted, and ReadPreferences takes it
        // back from the store. For the Mitsubishi 9800 arrows case the quantity is 8 in fBefore
        // and 9 in fExpected.
        GetParam().expectedChange();
        fExpected = GetParam().record();
        ReadPreferences();
        ASSERT_EQ(GetParam().record(), fBefore) << "the store holds the values other than the factory's";
        // A case whose change gives what the record already holds would prove nothing, so it stops
        // here.
        ASSERT_NE(fExpected, fBefore);
        open(getItemNumberFromConstant(GetParam().panelIndex));
    }
    void TearDown() override {
        // The factory list is global, so the earlier one is put back for the tests that follow.
        setFactoryPreferences(fOldList);
        PreferencesWindowTest::TearDown();
    }
    // The model is switched first, because the controls act on the model shown. A model of 0
    // leaves the panel on the one it opened with.
    void act(CWindowKit& k) {
        if (GetParam().model != 0)
            k.choose(kPrinterPopup, GetParam().model);
        GetParam().act(k);
    }

    std::vector<unsigned char> fBefore;
    std::vector<unsigned char> fExpected;
    std::optional<tPropertyListDictionary> fOldList;
};

TEST_P(PrinterModelPanel, OkStoresTheChangedControlAndNothingElse) {
    EXPECT_TRUE(pose([this](CWindowKit& k) {
        act(k);
        k.click(fourCC("ok  "));
    }));
    // After OK the record in memory may already hold the new value. Spoiling it first means that a
    // match can only come from what was saved.
    GetParam().scramble();
    ReadPreferences();
    EXPECT_EQ(GetParam().record(), fExpected);
}

TEST_P(PrinterModelPanel, CancelChangesNeitherRecordNorStore) {
    const int saves = fBackend.saveCount();
    EXPECT_FALSE(pose([this](CWindowKit& k) {
        act(k);
        k.click(fourCC("canc"));
    }));
    EXPECT_EQ(fBackend.saveCount(), saves);
    // Checks memory before it is spoiled and read again; the second comparison below then does the
    // same for the store.
    EXPECT_EQ(GetParam().record(), fBefore);
    GetParam().scramble();
    ReadPreferences();
    EXPECT_EQ(GetParam().record(), fBefore);
}

// Each case runs twice, once dismissed with OK and once with Cancel, and is listed under its own
// name.
INSTANTIATE_TEST_SUITE_P(Records, PrinterModelPanel, testing::ValuesIn(panelCases()),
                         [](const testing::TestParamInfo<tPanelCase>& info) { return info.param.name; });

// For tests that choose their own panels. The records are filled and saved, but no window is
// opened and no factory list is set up.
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
    // The texts include values past an upper bound, a quantity of zero and a word that is no
    // number. The Sony case depends on the model: the 8800 can be stepped to 8, while the 5500
    // stops at 7.
    for (const tCase& c : {tCase{"Mitsubishi red", kMitsubishiPanel, 4, fourCC("num1"), "40"},
                           tCase{"Shinko matte", kShinkoPanel, 0, fourCC("matt"), "26"},
                           tCase{"Noritsu quantity", kNoritsuPanel, 0, fourCC("num8"), "0"},
                           tCase{"Olmec green", kOlmecPanel, 0, fourCC("num2"), "green"},
                           tCase{"Sony 5500 red beyond its own bounds", kSonyPanel, kSony5500, fourCC("num1"), "8"},
                           tCase{"Kodak 8500 sharpness", kKodakPanel, 3, fourCC("num7"), "9"},
                           tCase{"Fuji NC600 tone", kFujiPanel, kFujiNC600, fourCC("num0"), "8"}}) {
        // The record behind the first case, Mitsubishi item 4, noted before the window opens.
        const std::vector<unsigned char> before = bytesOf(*getMyMitsubishiPrinterPrefs(4));
        open(getItemNumberFromConstant(c.panelIndex));
        const bool confirmed = pose([&](CWindowKit& k) {
            if (c.model != 0)
                k.choose(kPrinterPopup, c.model);
            retype(k, c.field, c.typed);
            QWidget& field = k.widget(c.field);
            // The arrows beside the field: 'num1' goes with 'arr1'.
            const OSType arrowsID = (fourCC("arr ") & 0xFFFFFF00u) | (c.field & 0xFFu);
            // The identifier built above keeps the first three letters of 'arr ' and takes the
            // field's last character, so 'num1' leads to 'arr1' and 'matt' to 'arrt'. Where the
            // panel has no such view the pointer is null and the check of the arrows is skipped.
            QWidget* arrows = k.has(arrowsID) ? &k.widget(arrowsID) : nullptr;
            // The distance from field to arrows, measured before OK. Showing the refusal may move
            // both of them, so their positions alone could not be compared afterwards.
            const QPoint arrowsAt = arrows ? arrows->mapTo(field.window(), QPoint()) - field.mapTo(field.window(), QPoint()) : QPoint();
            k.click(fourCC("ok  "));
            // Lets the layout place the refusal before its position is read.
            vorn::test::processEvents();
            EXPECT_NE(window().ShownRefusal(), "") << c.name;
            auto* refusal = k.window().GetWidgetObject()->findChild<QLabel*>("refusal");
            ASSERT_NE(refusal, nullptr) << c.name;
            // Being somewhere in the window is not enough: the label must lie inside the panel's
            // own widget.
            EXPECT_TRUE(widgetOf(k.view(kPanelIdentifier))->isAncestorOf(refusal)) << c.name << ": in the panel";
            // Both points are expressed in the window's coordinates. A field at y = 100 that is 22
            // pixels high needs the top of the label at 122 or lower.
            EXPECT_GE(refusal->mapTo(field.window(), QPoint()).y(),
                      field.mapTo(field.window(), QPoint(0, field.height())).y())
                << c.name << ": under its field";
            if (arrows)
                EXPECT_EQ(arrows->mapTo(field.window(), QPoint()) - field.mapTo(field.window(), QPoint()), arrowsAt)
                    << c.name << ": the arrows stay beside the field";
            if (c.panelIndex == kKodakPanel)
                k.screenshot("printer-panel-refusal");
            // The refused OK left the window up, so Cancel is needed to end the pose.
            k.click(fourCC("canc"));
        });
        EXPECT_FALSE(confirmed) << c.name;
        EXPECT_EQ(bytesOf(*getMyMitsubishiPrinterPrefs(4)), before) << c.name;
    }
}

TEST_F(PrinterModelPanels, MitsubishiModelsKeepTheirValuesAcrossSwitchesAndThe9800ShowsGamma) {
    open(getItemNumberFromConstant(kMitsubishiPanel));
    const auto& panel = kit().viewAs<TMitsubishiPrinterPrefs>(kPanelIdentifier);
    // Typed while the panel shows model 1, so the switch to item 6 has to put the 9 into the first
    // record before the fields are filled again.
    retype(kit(), fourCC("num2"), "9");
    kit().choose(kPrinterPopup, 6);
    EXPECT_EQ(panel.ShownModel(), 6);
    // One label serves both wordings and changes with the model. The ampersand marks the shortcut
    // letter, as usual in Qt, and is part of the text compared.
    EXPECT_EQ(kit().textOf(fourCC("str1")), "Gam&ma:");
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("dens")).GetItemTexts().front(), "Gamma 1 (soft)");
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(1)->colorAdjust.values[1].value, 9) << "stored into the 9550 at the switch";
    kit().choose(kPrinterPopup, 3);
    // The 3020 has a group of its own, which takes the place of the group used by the 9550.
    EXPECT_FALSE(kit().isShown(fourCC("9000")));
    EXPECT_TRUE(kit().isShown(fourCC("3020")));
    kit().choose(kPrinterPopup, 1);
    EXPECT_EQ(kit().textOf(fourCC("str1")), "De&nsity:");
    EXPECT_EQ(kit().textOf(fourCC("num2")), "9");
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt"))) << "nothing to revert: the records change as the models switch";
}

TEST_F(PrinterModelPanels, ShinkoShowsThePrintModeAndMatteOfItsPrinterOnly) {
    open(getItemNumberFromConstant(kShinkoPanel));
    EXPECT_TRUE(kit().isShown(fourCC("1245")));
    EXPECT_TRUE(kit().isShown(fourCC("wuma")));
    // Item 2, the 9045, has neither print mode nor matte, and item 3, the 2145, has the print mode
    // alone.
    kit().choose(kPrinterPopup, 2);
    EXPECT_FALSE(kit().isShown(fourCC("1245")));
    EXPECT_FALSE(kit().isShown(fourCC("wuma")));
    kit().choose(kPrinterPopup, 3);
    EXPECT_TRUE(kit().isShown(fourCC("1245")));
    EXPECT_FALSE(kit().isShown(fourCC("wuma")));
    // The matte value is out of sight for the other two printers, and switching to them must not
    // write anything over it.
    EXPECT_EQ(getMyShinko1245PrinterPrefs()->matteValue, -4);
}

TEST_F(PrinterModelPanels, FactorySettingsResetTheModelShown) {
    open(getItemNumberFromConstant(kShinkoPanel));
    kit().choose(kPrinterPopup, 3);
    kit().click(fourCC("fact"));
    // A separate record filled with factory values serves as the pattern. Both sides go through
    // bytesOf, so padding between the fields cannot make them differ.
    tShinkoPrinterSettings factory;
    setMyShinkoPrinterPrefToFactoryDefaults(&factory);
    // No OK has been clicked: the button changes the record in memory right away. The text checked
    // next shows that the controls were refreshed as well.
    EXPECT_EQ(bytesOf(*getMyShinko2145PrinterPrefs()), bytesOf(factory));
    EXPECT_EQ(kit().textOf(fourCC("num1")), "0");
    EXPECT_EQ(getMyShinko1245PrinterPrefs()->matteValue, -4) << "another printer's record stays";
}

// A stored value that names no item of its popup (a record of zeros, a number past the menu)
// shows an item the operator may choose, never a blank popup.
TEST_F(PrinterModelPanels, PopupsShowAChoiceForValuesTheyDoNotOffer) {
    struct tCase {
        const char* name;
        short panelIndex;
        short model;
        // Spoils the live record after SetUp has filled it, and before the window opens and the
        // popup picks its item.
        std::function<void()> spoil;
        OSType popup;
        short shown;
    };
    // The item expected depends on the reason. A cleared Kodak 86xx record falls back on the
    // general sharpening, 2 from setNonFactoryRecords; 12 is past the menu and gives item 1; the
    // 9810's 0 gives item 2, since its first item is dimmed.
    const tCase cases[] = {
        {"Kodak 86xx sharpening of a cleared record: the general choice", kKodakPanel, 0,
         [] { setMyKodak86xxPrinterPrefToFactoryDefaults(getMyKodak86xxPrinterPrefs()); }, fourCC("shrp"), 2},
        {"Kodak 86xx sharpening past the menu", kKodakPanel, 0,
         [] { getMyKodak86xxPrinterPrefs()->colorAdjust.values[5].value = 12; }, fourCC("shrp"), 1},
        {"Kodak 9810 sharpening, its first item dimmed", kKodakPanel, 4,
         [] { getMyKodak9810PrinterPrefs()->colorAdjust.values[5].value = 0; }, fourCC("shrp"), 2},
        {"Mitsubishi 9550 coefficient past the menu", kMitsubishiPanel, 0,
         [] { getMyMitsubishiPrinterPrefs(1)->coefficientChoice = 40; }, fourCC("coef"), 1},
        {"Mitsubishi 9550 offset below it", kMitsubishiPanel, 0,
         [] { getMyMitsubishiPrinterPrefs(1)->offsetChoice = -3; }, fourCC("offs"), 1},
    };
    for (const tCase& c : cases) {
        c.spoil();
        open(getItemNumberFromConstant(c.panelIndex));
        if (c.model != 0)
            kit().choose(kPrinterPopup, c.model);
        // The Mitsubishi panel holds popups of the same name in several groups, so the search is
        // limited to the group of the 9550. The other panels are searched as a whole.
        TView& group = c.panelIndex == kMitsubishiPanel ? kit().view(fourCC("9000")) : kit().window();
        auto* popup = findSubViewAs<TPopup>(group, c.popup);
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(popup->GetChosenItem(), c.shown) << c.name;
        // Items count from 1 and QComboBox counts from 0, so item 2 is index 1. A blank combo box
        // would report -1.
        EXPECT_EQ(qobject_cast<QComboBox*>(widgetOf(*popup))->currentIndex(), c.shown - 1) << c.name;
    }
}

TEST_F(PrinterModelPanels, ALockedPanelLetsNothingChange) {
    // The first element names the pair's type, and the braced ones after it are converted to that
    // type.
    for (const auto& [index, controls] :
         {std::pair<short, std::vector<OSType>>{
              kMitsubishiPanel,
              {fourCC("num1"), fourCC("arr1"), fourCC("num8"), fourCC("dens"), fourCC("shrp"), fourCC("lam1")}},
          {kShinkoPanel, {fourCC("num6"), fourCC("arr6"), fourCC("prmd"), fourCC("matt")}},
          {kNoritsuPanel, {fourCC("num3"), fourCC("arr3"), fourCC("num8")}},
          {kSonyPanel, {fourCC("num1"), fourCC("arr7"), fourCC("uses"), fourCC("type")}},
          {kKodakPanel, {fourCC("num2"), fourCC("shrp"), fourCC("lami"), fourCC("rota")}},
          {kFujiPanel, {fourCC("num1"), fourCC("arr9"), fourCC("uses")}}}) {
        // Locked before opening and unlocked at the end of the round, so that no lock is left for
        // later rounds or tests.
        setPanelLocked(index, true);
        open(getItemNumberFromConstant(index));
        for (const OSType control : controls)
            EXPECT_FALSE(kit().isEnabled(control)) << index << " " << fourCCToString(control);
        setPanelLocked(index, false);
    }
}

TEST_F(PrinterModelPanels, Screenshots) {
    // All the tuples must have one type for the braced list to be deduced. The short constants
    // used as a model are therefore converted to int, and the model is turned back into SInt16
    // when it is chosen.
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
        open(getItemNumberFromConstant(index));
        if (model != 0)
            kit().choose(kPrinterPopup, SInt16(model));
        kit().screenshot(name);
    }
}

TEST_F(PrinterModelPanels, SonyModelsSetTheirBoundsAndWhatTheyOffer) {
    open(getItemNumberFromConstant(kSonyPanel));
    // The same steps are done for two models: from 7, one press upwards gives 8 on the 8800 but
    // leaves 7 on the 5500.
    retype(kit(), fourCC("num1"), "7");
    stepArrows(kit(), fourCC("arr1"), true);
    EXPECT_EQ(kit().textOf(fourCC("num1")), "8") << "the 8800 goes to 32";
    kit().choose(kPrinterPopup, kSony5500);
    retype(kit(), fourCC("num1"), "7");
    stepArrows(kit(), fourCC("arr1"), true);
    EXPECT_EQ(kit().textOf(fourCC("num1")), "7") << "the 5500 stops at 7";
    EXPECT_FALSE(kit().isEnabled(fourCC("num6")));
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("type")).GetChosenItem(), 2) << "the lamination carried from the 8800";
    kit().choose(kPrinterPopup, kSonyUPGR700);
    // The lamination popup is hidden for this model and comes back with the next one, so its
    // visibility is set anew at each switch.
    EXPECT_FALSE(kit().isShown(fourCC("type")));
    kit().choose(kPrinterPopup, kSonyUPCX1);
    EXPECT_TRUE(kit().isShown(fourCC("type")));
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    // The record of type 37 holds -3 in this slot, from setNonFactoryRecords, so a 4 is a real
    // change.
    retype(kit(), fourCC("num6"), "4");
    // Two clicks bring the box back to where it was. The typed number is then the one difference
    // left for the Revert button to find.
    kit().click(fourCC("uses"));
    kit().click(fourCC("uses"));
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt"))) << "the gamma differs from the record";
    kit().click(fourCC("rvrt"));
    EXPECT_EQ(kit().textOf(fourCC("num6")),
              std::to_string(getSonyColorAdjustSettings(37)->colorAdjust.values[6].value));
}

TEST_F(PrinterModelPanels, EachOpensWithNothingToRevert) {
    // The records hold values other than the factory's, so this shows that filling the controls
    // from a record does not count as a change.
    for (const short index :
         {kMitsubishiPanel, kShinkoPanel, kNoritsuPanel, kOlmecPanel, kSonyPanel, kKodakPanel, kFujiPanel}) {
        open(getItemNumberFromConstant(index));
        EXPECT_FALSE(kit().viewAs<TPreferencesView>(kPanelIdentifier).IsChanged()) << index;
        EXPECT_FALSE(kit().isEnabled(fourCC("rvrt"))) << index;
    }
}

TEST_F(PrinterModelPanels, Kodak86xxRevertsToItsGeneralRecordAsOpened) {
    open(getItemNumberFromConstant(kKodakPanel));
    // Away from both opening values: the sharpening was item 2 and the rotate box was on, and both
    // must be back after the revert.
    kit().choose(fourCC("shrp"), 4);
    kit().click(fourCC("rota"));
    EXPECT_TRUE(kit().isEnabled(fourCC("rvrt")));
    kit().click(fourCC("rvrt"));
    EXPECT_EQ(kit().viewAs<TPopup>(fourCC("shrp")).GetChosenItem(), 2);
    EXPECT_TRUE(kit().viewAs<TCheckBox>(fourCC("rota")).IsOn());
    EXPECT_FALSE(kit().isEnabled(fourCC("rvrt")));
    // Item 3, the 8500, shows 'shla' where other models may show 'shl2', so the two are checked as
    // a pair.
    kit().choose(kPrinterPopup, 3);
    EXPECT_TRUE(kit().isShown(fourCC("shla")));
    EXPECT_FALSE(kit().isShown(fourCC("shl2")));
}

TEST_F(PrinterModelPanels, FujiModelsBringTheirOwnControls) {
    open(getItemNumberFromConstant(kFujiPanel));
    // Asks whether the controls exist, not whether they are visible: a switch of model takes views
    // out of the window and puts others in. A control must therefore be looked up again after a
    // switch.
    EXPECT_TRUE(kit().has(fourCC("num4")));
    EXPECT_FALSE(kit().has(fourCC("nois")));
    retype(kit(), fourCC("num1"), "120");
    kit().choose(kPrinterPopup, kFujiNC600);
    EXPECT_FALSE(kit().has(fourCC("num4")));
    EXPECT_TRUE(kit().has(fourCC("nois")));
    EXPECT_EQ(getMyFujiPrinterPrefs(12)->values[0].value, 120) << "stored into the 3000 at the switch";
    kit().choose(kPrinterPopup, 1);
    EXPECT_EQ(kit().textOf(fourCC("num1")), "120");
    // The fields map to slots one lower, as 'num1' does to slot 0, so slot 3 belongs to 'num4'.
    // The NC600 has no such field, and storing its controls must leave the slot at 0.
    EXPECT_EQ(getMyFujiPrinterPrefs(19)->values[3].value, 0) << "the NC600 never touches the slots it does not show";
}

} // namespace
