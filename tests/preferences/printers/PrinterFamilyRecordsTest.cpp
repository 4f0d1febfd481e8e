/*
 * Fills the printer settings records with known bytes, sends them through a store and compares
 * their big-endian form before and after. One half of the tests works on the user defaults, kept
 * in memory, where a record can be held both under its own older key and in a whole form shared by
 * a printer family. The other half works on the older settings file, where records are found by
 * number. The records are globals, so the tests reach them through pointers and overwrite them
 * between writing and reading; a value that is right afterwards must then have come from the store
 * or the factory settings.
 */
#include "preferences/printers/PrinterFamilyRecords.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceFork.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "preferences/printers/PrinterFamilyRecordsSnapshot.h"
#include "preferences/printers/PrinterQuantitySettings.h"
#include "settings/FactoryPreferences.h"
#include "settings/MediaSettingsRegistration.h"
#include "settings/OlderSettingsFile.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Bytes that differ from their neighbours, so that a field moved, dropped or cut shows.
Bytes patternBytes(size_t size, int seed) {
    // Seed 2 gives 27, 34, 41 and so on, seed 3 gives 40, 47, 54. Two neighbouring seeds differ by
    // 13 at each offset, so a byte left over from one cannot pass for the other. The sequence
    // repeats only after 256 bytes.
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + size_t(seed) * 13 + 1);
    return bytes;
}

// Holds the pointer, not a copy: each call turns the record's present content into bytes. The
// record therefore has to outlive the returned function.
template <typename R> std::function<Bytes()> bigEndianOf(R* record) {
    return [record] { return recordBytes(*record, ByteOrder::big); };
}

// Fills every field with the pattern; the repair runs after it so that a read pass keeps it.
template <typename R> std::function<void(int)> scrambleOf(R* record, std::function<void(R&)> repair = {}) {
    // The repair is optional. An empty std::function tests as false and is skipped; calling it
    // would throw.
    return [record, repair](int seed) {
        readRecord(*record, patternBytes(kStoredSize<R>, seed), ByteOrder::big);
        if (repair)
            repair(*record);
    };
}

// The store neither keeps nor reads the colour records' reserved bytes, and some factory
// setters clear them: they stay zero.
std::function<void(int)> scrambleColour(myUpdColorAdjustInfo2* record) {
    // Zeroing comes after the pattern has been read in. Otherwise the reserved bytes of the second
    // scramble would still stand in the record after the read pass and the byte comparison would
    // fail.
    return scrambleOf<myUpdColorAdjustInfo2>(
        record, [](myUpdColorAdjustInfo2& r) { std::fill(std::begin(r.reserved), std::end(r.reserved), 0); });
}

// One row of the table below. The two functions act on the live global record, so a row carries no
// settings of its own and tests that use it change shared state.
struct RecordCase {
    const char* name;
    std::string_view key;
    size_t size;
    std::function<Bytes()> bigEndian;
    std::function<void(int)> scramble;
    // Only the listed offsets are compared. A small number shows in the last byte of its field: a
    // four-byte 1 at offset 112 is 0, 0, 0, 1, so the pair is {115, 1}.
    std::vector<std::pair<size_t, unsigned char>> factoryBytes; // offset, byte of the big-endian form
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// The record pointers are taken once, while the table is built, and used by tests that run later.
// The lookup functions must therefore keep returning the same object for a printer type.
std::vector<RecordCase> recordCases() {
    // The read pass repairs these records. The same repair has to follow the pattern, or a value
    // outside its range would be written, come back corrected and look like a loss.
    auto mitsubishi = [](short model) {
        return scrambleOf<tMitsubishiSettings>(getMyMitsubishiPrinterPrefs(model),
                                               [](tMitsubishiSettings& r) { validateMyMitsubishiPrinterPrefs(&r); });
    };
    // As for Mitsubishi: the pattern's print mode is neither 1 nor 2, so it has to be repaired
    // before the bytes are compared.
    auto shinko = [](short type) {
        return scrambleOf<tShinkoPrinterSettings>(getShinkoSettingsOfPrinterType(type),
                                                  [](tShinkoPrinterSettings& r) { validateMyShinkoPrinterPrefs(&r); });
    };
    auto sony = [](short type) { return getSonyColorAdjustSettings(type); };
    // A slot takes twelve bytes: value, lowest, highest, four bytes each. The slots start at 4 in
    // the 176-byte records, so quantity, slot 9, has its value at 4 + 9 * 12 = 112. They start at
    // 0 in the 380-byte records (quantity at 108) and at 6 in the 282-byte ones. Negative limits
    // show as their last byte: 0xE0 is -32, 0xF9 is -7 and 0xF7 is -9.
    return {
        // Slot 0's lowest value at 8, the quantity's value at 112 and highest at 120, lamination at 124.
        {"Sony8800",
         "Sony 8800 Prefs",
         176,
         bigEndianOf(sony(1)),
         scrambleColour(sony(1)),
         {{11, 0xE0}, {115, 1}, {123, 100}, {125, 1}}},
        {"Sony5500", "Sony 5500 Prefs", 176, bigEndianOf(sony(2)), scrambleColour(sony(2)), {{11, 0xF9}, {123, 9}}},
        {"SonyD50", "Sony D50 Prefs", 176, bigEndianOf(sony(18)), scrambleColour(sony(18)), {{115, 1}}},
        {"SonyUPDR100", "Sony UPDR100 Prefs", 176, bigEndianOf(sony(21)), scrambleColour(sony(21)), {{115, 1}}},
        {"SonyUPDR150", "Sony UPDR150 Prefs", 176, bigEndianOf(sony(9)), scrambleColour(sony(9)), {{115, 1}}},
        {"SonyUPDR200", "Sony UPDR200 Prefs", 176, bigEndianOf(sony(42)), scrambleColour(sony(42)), {{115, 1}}},
        {"SonyUPCX1", "Sony CX1 Prefs", 176, bigEndianOf(sony(37)), scrambleColour(sony(37)), {{115, 1}}},
        {"SonyUPCR10L", "Sony CR10 Prefs", 176, bigEndianOf(sony(39)), scrambleColour(sony(39)), {{115, 1}}},
        {"SonyUPGR700", "Sony UPGR700 Prefs", 176, bigEndianOf(sony(41)), scrambleColour(sony(41)), {{115, 1}}},
        {"Sony1500", "Sony 1500 Prefs", 176, bigEndianOf(sony(3)), scrambleColour(sony(3)), {{11, 0xF9}, {115, 1}}},
        {"Kodak86xx",
         "Kodak 86xx Prefs",
         176,
         bigEndianOf(&gKodak86xxSettings),
         scrambleColour(&gKodak86xxSettings),
         {{115, 1}, {123, 0}}},
        {"Kodak6800",
         "Kodak 6800 Prefs",
         176,
         bigEndianOf(&gKodak6800Settings),
         scrambleColour(&gKodak6800Settings),
         {{115, 1}}},
        {"Kodak8500",
         "Kodak 8500 Prefs",
         176,
         bigEndianOf(&gKodak8500Settings),
         scrambleColour(&gKodak8500Settings),
         {{115, 1}}},
        {"Kodak9810",
         "Kodak 9810 Prefs",
         176,
         bigEndianOf(&gKodak9810Settings),
         scrambleColour(&gKodak9810Settings),
         {{115, 1}}},
        // Quantity at 6, sharpening choice at 10.
        {"KodakSettings",
         "KodakPrinterPrefs",
         32,
         bigEndianOf(&gKodakSettings),
         scrambleOf(&gKodakSettings),
         {{7, 1}, {11, 3}}},
        // Version 4098, use flag, printer type, slot 0 value 100, quantity (slot 10) 1.
        {"FujiPG3000",
         "FujiPG3000Prefs",
         282,
         bigEndianOf(getMyFujiPrinterPrefs(12)),
         scrambleOf(getMyFujiPrinterPrefs(12)),
         {{0, 0x10}, {1, 0x02}, {3, 1}, {5, 12}, {9, 100}, {129, 1}}},
        {"FujiPG3500",
         "FujiPG3500Prefs",
         282,
         bigEndianOf(getMyFujiPrinterPrefs(20)),
         scrambleOf(getMyFujiPrinterPrefs(20)),
         {{5, 20}, {13, 0xF7}}},
        {"FujiPG4000",
         "FujiPG4000Prefs",
         282,
         bigEndianOf(getMyFujiPrinterPrefs(13)),
         scrambleOf(getMyFujiPrinterPrefs(13)),
         {{5, 13}}},
        {"FujiNC600",
         "FujiNC600Prefs",
         282,
         bigEndianOf(getMyFujiPrinterPrefs(19)),
         scrambleOf(getMyFujiPrinterPrefs(19)),
         {{5, 19}, {145, 0xF9}}},
        // Quantity, density, sharpness, laminate at 54, second print mode at 180, colour mode at 184
        // (the read pass repairs the factory 0 to 1).
        {"Mitsubishi9550",
         "Mitsu9550Prefs",
         10296,
         bigEndianOf(getMyMitsubishiPrinterPrefs(1)),
         mitsubishi(1),
         {{1, 1}, {3, 2}, {5, 5}, {55, 2}, {181, 1}, {185, 1}}},
        {"Mitsubishi3020DAU",
         "Mitsu3020DAUPrefs",
         10296,
         bigEndianOf(getMyMitsubishiPrinterPrefs(2)),
         mitsubishi(2),
         {{1, 1}, {57, 2}}},
        {"Mitsubishi3020",
         "Mitsu3020Prefs",
         10296,
         bigEndianOf(getMyMitsubishiPrinterPrefs(3)),
         mitsubishi(3),
         {{1, 1}, {57, 2}}},
        {"Mitsubishi9000",
         "Mitsu90009500Prefs",
         10296,
         bigEndianOf(getMyMitsubishiPrinterPrefs(4)),
         mitsubishi(4),
         {{1, 1}, {5, 5}}},
        {"MitsubishiGeneric",
         "Mitsu8000Prefs",
         10296,
         bigEndianOf(getMyMitsubishiPrinterPrefs(5)),
         mitsubishi(5),
         {{1, 1}, {5, 2}}},
        {"Mitsubishi9800",
         "Mitsu9800Prefs",
         10296,
         bigEndianOf(getMyMitsubishiPrinterPrefs(6)),
         mitsubishi(6),
         {{1, 1}, {181, 1}}},
        {"Mitsubishi3800",
         "Mitsu3800Prefs",
         10296,
         bigEndianOf(getMyMitsubishiPrinterPrefs(7)),
         mitsubishi(7),
         {{1, 1}, {5, 1}, {11, 1}}},
        // Lamination (slot 7) and quantity (slot 9) values 1, print mode 1.
        {"ShinkoS1245",
         "Shinko 1245 Prefs",
         380,
         bigEndianOf(getMyShinko1245PrinterPrefs()),
         shinko(15),
         {{87, 1}, {111, 1}, {123, 1}}},
        {"ShinkoS2145",
         "Shinko 2145 Prefs",
         380,
         bigEndianOf(getMyShinko2145PrinterPrefs()),
         shinko(40),
         {{87, 1}, {111, 1}, {123, 1}}},
        {"ShinkoS9045", "Shinko 9045 Prefs", 380, bigEndianOf(getMyShinko9045PrinterPrefs()), shinko(16), {{111, 1}}},
        {"Noritsu",
         "NoritsuNetOrderPrefs",
         634,
         bigEndianOf(&gNoritsuSettings),
         scrambleOf(&gNoritsuSettings),
         {{111, 1}, {87, 0}}},
        {"OlmecOP800",
         "OlmecOP800Prefs",
         634,
         bigEndianOf(&gOlmecOP800Settings),
         scrambleOf(&gOlmecOP800Settings),
         {{111, 1}}},
        // Entry 0 media type 2 and cut item 1; entry 9 (at 1332) media type 3.
        {"MitsubishiGenericMedia",
         "Mitsu8000MediaPrefs",
         6324,
         bigEndianOf(&gMitsubishiPrefs),
         scrambleOf(&gMitsubishiPrefs),
         {{3, 2}, {7, 1}, {1335, 3}}},
    };
}

// Runs a test against an in-memory store with no factory list and a newly filled registry.
// Backend, list and registry are process-wide, so SetUp replaces them and TearDown puts the first
// two back and empties the third.
class PrinterRecordsStore : public testing::Test {
protected:
    void SetUp() override {
        // The call returns the backend that was in use. TearDown needs it, because fBackend dies
        // with the fixture and must not stay installed.
        fOldBackend = setUserDefaultsBackend(&fBackend);
        // The list is copied, since the next call clears the one the pointer leads to. A null
        // pointer becomes an empty optional, which on the way back means no list again.
        fOldList = factoryPreferences() ? std::optional(*factoryPreferences()) : std::nullopt;
        setFactoryPreferences(std::nullopt);
        // Emptied first so that records registered by an earlier test do not take part in this
        // one's read and write passes.
        clearSettingsRegistry();
        registerMediaSettings();
        registerPrinterFamilyRecords();
    }
    void TearDown() override {
        clearSettingsRegistry();
        setFactoryPreferences(fOldList);
        setUserDefaultsBackend(fOldBackend);
    }

    // Takes the key out of the stored entries and reloads the store from them.
    void eraseKey(std::string_view key) {
        // What the test has written must reach the backend before its entries are copied;
        // otherwise the save below would put back a state without it.
        synchronize();
        tDefaultsEntries entries = fBackend.saved();
        entries.erase(std::string(key));
        // A failed ASSERT leaves only this helper. The calling test carries on and would then fail
        // at its own expectations.
        ASSERT_EQ(fBackend.save(entries), noErr);
        // Setting the same backend again is what makes the store reload. Without it the erased key
        // could still be answered from values already held.
        setUserDefaultsBackend(&fBackend);
    }

    CPrinterFamilyRecordsSnapshot fSnapshot;
    CMemoryUserDefaultsBackend fBackend;
    // Collects the messages shown. An empty list is how the tests tell that a stored value was
    // accepted, since a refused one is reported.
    ShownMessages fMessages;

private:
    MUserDefaultsBackend* fOldBackend = nullptr;
    std::optional<tPropertyListDictionary> fOldList;
};

// Adds the table row to the shared fixture. WithParamInterface is used because the base already
// derives from testing::Test, and TestWithParam would bring in a second one.
class PrinterRecordCases : public PrinterRecordsStore, public testing::WithParamInterface<RecordCase> {};

// Shows that a missing key ends in factory values and that the big-endian layout has not shifted:
// the size and a few known bytes have to match.
TEST_P(PrinterRecordCases, FactoryFormHasItsSizeAndKnownBytes) {
    const RecordCase& c = GetParam();
    // An unregistered key stops the test here with its name, before a read pass that could not
    // reach the record.
    ASSERT_NE(registeredSettingsRecord(c.key), nullptr) << c.key;
    // Spoils the record first, so that the factory bytes found below were set by the read pass and
    // were not there already.
    GetParam().scramble(1);
    myNewReadPrefs(); // an empty store: factory values, repaired
    const Bytes bytes = c.bigEndian();
    // Has to be an ASSERT: the loop indexes the bytes with offsets up to 1335 and a shorter result
    // would be read past its end.
    ASSERT_EQ(bytes.size(), c.size);
    for (const auto& [offset, byte] : c.factoryBytes)
        EXPECT_EQ(bytes[offset], byte) << "offset " << offset;
}

// Seed 2 is written and seed 3 then overwrites the record in memory, so equality can only come
// from the store. Both passes cover all registered records, yet only this row's record is
// compared.
TEST_P(PrinterRecordCases, SurvivesTheStoreAndTheBigEndianFormByteForByte) {
    const RecordCase& c = GetParam();
    c.scramble(2);
    const Bytes before = c.bigEndian();
    myNewWritePrefs();
    c.scramble(3);
    myNewReadPrefs();
    EXPECT_EQ(c.bigEndian(), before);
    // A value refused on reading would have left a message, even if the bytes happened to agree.
    EXPECT_TRUE(fMessages.texts().empty());
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which is why a row has a short name beside its key with spaces.
INSTANTIATE_TEST_SUITE_P(PrinterRecords, PrinterRecordCases, testing::ValuesIn(recordCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts from value-initialised records, as a program without stored settings would, and expects
// the read pass alone to give usable values.
TEST_F(PrinterRecordsStore, FreshSettingsNeverPrintNoCopiesNorChooseNoMedia) {
    for (short type : kSonyColorAdjustPrinterTypes)
        *getSonyColorAdjustSettings(type) = myUpdColorAdjustInfo2{};
    gOlmecOP800Settings = tOlmecOP800PrinterSettings{};
    *getMyMitsubishiPrinterPrefs(7) = tMitsubishiSettings{};
    for (SInt16 type : kMediaPrefsPrinterTypes)
        *getMediaPrefsOfPrinter(type) = tDefaultMediaTypePref{};
    myNewReadPrefs();
    // The range also takes in printer types without a media block. For those the lookup gives
    // null, and the loop condition tests that before it touches an entry.
    for (SInt16 type = 1; type <= 44; ++type) {
        EXPECT_EQ(getPrinterPrintQuantity(type), 1) << "printer type " << type;
        const tDefaultMediaTypePref* block = getMediaPrefsOfPrinter(type);
        for (int e = 0; block != nullptr && e < 41; ++e) {
            // An ASSERT, so that the first empty entry ends the test and a block left blank does
            // not report 41 failures.
            ASSERT_NE(block->entries[e].mediaType, 0) << "printer type " << type;
        }
    }
}

// No read pass runs here, so no repair can hide a bad record: the floor of 1 has to come from
// getPrinterPrintQuantity itself. Zero and negative quantities are raised to 1, while 4 passes
// unchanged.
TEST_F(PrinterRecordsStore, QuantityBelowOneStillPrintsOnce) {
    gKodakSettings.printQuantity = 0;
    gNoritsuSettings.colorAdjust.values[kUpdQuantitySlot].value = -3;
    getMyMitsubishiPrinterPrefs(4)->quantity = 0;
    gCurUpd8800ColorAdjSettings.colorAdjust.values[kUpdQuantitySlot].value = 4;
    EXPECT_EQ(getPrinterPrintQuantity(6), 1);
    EXPECT_EQ(getPrinterPrintQuantity(30), 1);
    EXPECT_EQ(getPrinterPrintQuantity(11), 1);
    EXPECT_EQ(getPrinterPrintQuantity(10), 4);
    EXPECT_EQ(getPrinterPrintQuantity(14), 1);
}

// Full-width values survive only through the whole forms; the older keys alone keep the older
// program's losses, and a store that has only them is still read.
TEST_F(PrinterRecordsStore, OlderKeysAloneGiveTheOlderFormsValues) {
    tMitsubishiSettings& mitsubishi = *getMyMitsubishiPrinterPrefs(1);
    // These values are picked for what the older form cannot hold: numbers beyond 16 bits, slot
    // limits and slot 5. The density, the red value and the matte value do fit and have to survive
    // both ways.
    mitsubishi.spareLongs[0] = 70000;
    mitsubishi.spareLongs[8] = -70000;
    mitsubishi.densityChoice = 4;
    tShinkoPrinterSettings& shinko = *getMyShinko1245PrinterPrefs();
    shinko.colorAdjust.values[kUpdRedSlot] = {-20, -25, 25};
    shinko.colorAdjust.values[kUpdSharpnessSlot].value = 9;
    shinko.matteValue = -12;
    myNewWritePrefs();

    // Both forms are in the store at this point and the whole one decides, so nothing is cut.
    myNewReadPrefs();
    EXPECT_EQ(mitsubishi.spareLongs[0], 70000);
    EXPECT_EQ(shinko.colorAdjust.values[kUpdRedSlot].maximum, 25);
    EXPECT_EQ(shinko.colorAdjust.values[kUpdSharpnessSlot].value, 9);

    // From here on only the keys of the single models are left, which the same write pass filled.
    eraseKey("MitsubishiPrefsV2");
    eraseKey("ShinkoPrefsV2");
    myNewReadPrefs();
    // The older form keeps the low 16 bits: 70000 - 65536 = 4464, and likewise -70000 + 65536 =
    // -4464.
    EXPECT_EQ(mitsubishi.spareLongs[0], 4464);
    EXPECT_EQ(mitsubishi.spareLongs[8], -4464);
    EXPECT_EQ(mitsubishi.densityChoice, 4);
    EXPECT_EQ(shinko.colorAdjust.values[kUpdRedSlot].value, -20);
    EXPECT_EQ(shinko.colorAdjust.values[kUpdRedSlot].maximum, 0);      // limits are not in the older form
    EXPECT_EQ(shinko.colorAdjust.values[kUpdSharpnessSlot].value, 0);  // nor is slot 5
    EXPECT_EQ(shinko.colorAdjust.values[kUpdLaminationSlot].value, 1); // slot 7 keeps its factory value
    EXPECT_EQ(shinko.matteValue, -12);
}

// The order of the writes matters: the older key is changed after the write pass has stored the
// whole form. Model 1 must then follow its older key, while model 4, whose older key was left
// alone, keeps the wide value.
TEST_F(PrinterRecordsStore, OlderKeyWrittenSinceTheWholeFormWinsForItsModelOnly) {
    getMyMitsubishiPrinterPrefs(1)->spareLongs[2] = 100000;
    getMyMitsubishiPrinterPrefs(4)->spareLongs[2] = 100000;
    myNewWritePrefs();
    // As a factory copy or the older program would leave it: quantity 7, nothing else.
    Bytes older(kMitsubishiStreamLength, 0);
    // The low byte comes first in this form, so 7 followed by 0 is a quantity of 7.
    older[0] = 7;
    WriteToMyUserDefaults(older, "Mitsu9550Prefs", false);
    myNewReadPrefs();
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(1)->quantity, 7);
    // Zero comes from the older value itself. The whole form would have given 100000, and its low
    // 16 bits alone would be 34464.
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(1)->spareLongs[2], 0);
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(4)->spareLongs[2], 100000);
}

// The whole form is replaced by 100 bytes that cannot be read as one. Sharpness 6 then has to come
// from the model's own key, and the refusal is reported once, naming the refused key.
TEST_F(PrinterRecordsStore, RefusedWholeFormKeepsTheOlderKeysValues) {
    getMyMitsubishiPrinterPrefs(3)->sharpnessChoice = 6;
    myNewWritePrefs();
    WriteToMyUserDefaults(tDefaultsData(100, 0xFF), "MitsubishiPrefsV2", false);
    myNewReadPrefs();
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(3)->sharpnessChoice, 6);
    // Checked with ASSERT because the next line takes the first message, which an empty list does
    // not have.
    ASSERT_EQ(fMessages.texts().size(), 1u);
    EXPECT_NE(fMessages.texts()[0].find("MitsubishiPrefsV2"), std::string::npos);
}

// A stored value of a given length and whether the read pass should accept it.
struct OlderValueCase {
    const char* name;
    std::string_view key;
    size_t length;
    bool taken;
};

void PrintTo(const OlderValueCase& c, std::ostream* os) { *os << c.name; }

// Gives the length cases the same in-memory store and message list as the record cases.
class OlderProgramValues : public PrinterRecordsStore, public testing::WithParamInterface<OlderValueCase> {};

// The older program stored only what its stream objects wrote; a value that ends before that is
// refused with a message and the record keeps its factory values.
TEST_P(OlderProgramValues, AreTakenFromTheirStreamLengthOn) {
    const OlderValueCase& c = GetParam();
    Bytes value(c.length, 0);
    // All other bytes stay zero, so rows for the same key differ in nothing but their length.
    value[0] = 7; // the first stored word: the use word, quantity or print mode of its record
    WriteToMyUserDefaults(value, c.key, false);
    myNewReadPrefs();
    // One comparison covers both directions: no message where the value is taken, at least one
    // where it is refused.
    EXPECT_EQ(fMessages.texts().empty(), c.taken);
}

// The lengths lie around the limits. 126 bytes are enough for a Sony record although its
// big-endian form has 176, and 125 are not; Shinko needs 18 of its 380. The Fuji row tests the
// other end, one byte more than the 282 of its record.
INSTANTIATE_TEST_SUITE_P(PrinterRecords, OlderProgramValues,
                         testing::Values(OlderValueCase{"SonyStream", "Sony 5500 Prefs", 126, true},
                                         OlderValueCase{"SonyShort", "Sony 5500 Prefs", 125, false},
                                         OlderValueCase{"MitsubishiStream", "Mitsu9550Prefs", 10274, true},
                                         OlderValueCase{"MitsubishiShort", "Mitsu9550Prefs", 10000, false},
                                         OlderValueCase{"ShinkoStream", "Shinko 9045 Prefs", 18, true},
                                         OlderValueCase{"ShinkoShort", "Shinko 9045 Prefs", 16, false},
                                         OlderValueCase{"FujiTooLong", "FujiNC600Prefs", 283, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterRecordsStore, OlderStreamValueIsReadInItsOrder) {
    // Nine 16-bit words, low byte first. Red is F6 FF, that is 0xFFF6 or -10, which also shows
    // that the sign is kept when the word goes into the wider slot value.
    Bytes value(18, 0);
    value[0] = 2;    // print mode
    value[2] = 0xF6; // red -10
    value[3] = 0xFF;
    value[14] = 5; // quantity
    value[16] = 3; // matte
    WriteToMyUserDefaults(value, "Shinko 9045 Prefs", false);
    myNewReadPrefs();
    const tShinkoPrinterSettings& shinko = *getMyShinko9045PrinterPrefs();
    EXPECT_EQ(shinko.printModeChoice, 2);
    EXPECT_EQ(shinko.colorAdjust.values[kUpdRedSlot].value, -10);
    EXPECT_EQ(shinko.colorAdjust.values[kUpdQuantitySlot].value, 5);
    EXPECT_EQ(shinko.matteValue, 3);
}

// The same call is made without and with a factory list. Without one the quantity is the built-in
// 1 and no message appears; with one the listed 6 wins.
TEST_F(PrinterRecordsStore, FactoryReadOfAColourRecordUsesTheListOrTheBuiltInValues) {
    gCurUPGR700ColorAdjSettings = myUpdColorAdjustInfo2{};
    myReadSonyPrinterPref(41, true);
    EXPECT_EQ(gCurUPGR700ColorAdjSettings.colorAdjust.values[kUpdQuantitySlot].value, 1);
    EXPECT_TRUE(fMessages.texts().empty());

    // The list entry has to look like a stored value, so the record is written by its own stream
    // object through the little-endian filter.
    myUpdColorAdjustInfo2 listed;
    listed.colorAdjust.values[kUpdQuantitySlot].value = 6;
    CBufferStream_AC buffer(176);
    CLittleEndianFilter_AC stream(buffer);
    TUpdColorAdjustObject().WriteTo(&stream, &listed);
    const auto bytes = buffer.Bytes();
    tPropertyListDictionary list;
    list["Kodak 9810 Prefs"] = propertyListValue(tDefaultsData(bytes.begin(), bytes.end()));
    setFactoryPreferences(list);
    // Type 33 leads to the Kodak 9810 record, although the call is named after Sony.
    myReadSonyPrinterPref(33, true);
    EXPECT_EQ(gKodak9810Settings.colorAdjust.values[kUpdQuantitySlot].value, 6);
}

// The older settings file's records: written big-endian and read back over factory values, then
// repaired.
class PrinterRecordsOlderFile : public PrinterRecordsStore {
protected:
    // The base fixture goes first, so the records are registered and the store is in place before
    // the file is opened.
    void SetUp() override {
        PrinterRecordsStore::SetUp();
        // Puts the in-memory storage in place of the one resource files use, so the path below is
        // never looked up on disk.
        fInstallations.Install(gResourceForkStorage, &fStorage);
        Bytes bytes;
        // Encodes a fork without resources. The file can then be opened, yet holds none of the
        // records until a test writes them.
        ASSERT_EQ(vorn::encodeResourceFork({}, bytes), noErr);
        fStorage.put(kFile, {kPrefFileCreator, kPrefFileType, bytes});
        ASSERT_GT(FSpOpenResFile(kFile, 3), 0);
    }
    void TearDown() override {
        // The file is closed while its storage is still installed; only then is the old storage
        // put back, and the base fixture is undone last.
        vorn::closeAllResourceFiles();
        fInstallations.Restore();
        PrinterRecordsStore::TearDown();
    }

    // Throws for an unknown id, so a mistyped number fails the test and cannot pass as a record
    // that was skipped.
    static const tOlderPrefRecord& older(SInt16 id) {
        for (const tOlderPrefRecord& record : olderPrefRecords())
            if (record.id == id)
                return record;
        throw std::runtime_error("no older record " + std::to_string(id));
    }

    static inline const std::filesystem::path kFile = "/prefs/VORN-X v13 Prefs";
    CMemoryResourceForkStorage fStorage;

private:
    vorn::CInstallations fInstallations;
};

TEST_F(PrinterRecordsOlderFile, EveryRecordComesBackAsWritten) {
    struct Case {
        SInt16 id;
        std::function<Bytes()> bigEndian;
        std::function<void(int)> scramble;
    };
    // Records that are repaired when read need the same repair after the pattern. That includes
    // the media record 5054, which the table for the store scrambles without one.
    const Case cases[] = {
        {5006, bigEndianOf(&gKodakSettings), scrambleOf(&gKodakSettings)},
        {5022, bigEndianOf(getMyFujiPrinterPrefs(12)), scrambleOf(getMyFujiPrinterPrefs(12))},
        {5023, bigEndianOf(getMyFujiPrinterPrefs(13)), scrambleOf(getMyFujiPrinterPrefs(13))},
        {5033, bigEndianOf(getMyFujiPrinterPrefs(19)), scrambleOf(getMyFujiPrinterPrefs(19))},
        {5034, bigEndianOf(getMyFujiPrinterPrefs(20)), scrambleOf(getMyFujiPrinterPrefs(20))},
        {5054, bigEndianOf(&gMitsubishiPrefs),
         scrambleOf<tMitsubishiPref>(&gMitsubishiPrefs, [](tMitsubishiPref& t) { validateMyMitsubishiMediaPref(&t); })},
        {5055, bigEndianOf(getMyMitsubishiPrinterPrefs(5)),
         scrambleOf<tMitsubishiSettings>(getMyMitsubishiPrinterPrefs(5),
                                         [](tMitsubishiSettings& r) { validateMyMitsubishiPrinterPrefs(&r); })},
        {5084, bigEndianOf(getMyMitsubishiPrinterPrefs(1)),
         scrambleOf<tMitsubishiSettings>(getMyMitsubishiPrinterPrefs(1),
                                         [](tMitsubishiSettings& r) { validateMyMitsubishiPrinterPrefs(&r); })},
        {5073, bigEndianOf(getMyShinko1245PrinterPrefs()),
         scrambleOf<tShinkoPrinterSettings>(getMyShinko1245PrinterPrefs(),
                                            [](tShinkoPrinterSettings& r) { validateMyShinkoPrinterPrefs(&r); })},
        {5089, bigEndianOf(&gNoritsuSettings), scrambleOf(&gNoritsuSettings)},
    };
    // The cases share one open file, so later records are added beside the earlier ones and must
    // still be found by their id.
    for (const Case& c : cases) {
        // Adds the record id to any failure below, since the comparison alone shows only bytes.
        SCOPED_TRACE(c.id);
        c.scramble(4);
        const Bytes before = c.bigEndian();
        older(c.id).write();
        c.scramble(5);
        older(c.id).read(kCurrentPrefVersion);
        EXPECT_EQ(c.bigEndian(), before);
    }
}

// Three values outside their ranges are written and read back: laminate 0 becomes 2, media type 1
// becomes 2, print mode 3 becomes 1.
TEST_F(PrinterRecordsOlderFile, ReadingRepairsAndMissingRecordsGetFactoryValues) {
    getMyMitsubishiPrinterPrefs(1)->laminateChoice = 0;
    gMitsubishiPrefs.entries[5].mediaType = 1;
    getMyShinko9045PrinterPrefs()->printModeChoice = 3;
    // All three are written before the first is read, so a read cannot repair a record that is
    // still waiting to be written.
    for (SInt16 id : {5084, 5054, 5074})
        older(id).write();
    for (SInt16 id : {5084, 5054, 5074})
        older(id).read(kCurrentPrefVersion);
    EXPECT_EQ(getMyMitsubishiPrinterPrefs(1)->laminateChoice, 2);
    EXPECT_EQ(gMitsubishiPrefs.entries[5].mediaType, 2);
    EXPECT_EQ(getMyShinko9045PrinterPrefs()->printModeChoice, 1);

    // A 9 in memory must not survive: a record the file lacks is set to factory values and not
    // left as it was.
    gKodakSettings.printQuantity = 9;
    older(5006).read(kCurrentPrefVersion); // not in the file
    EXPECT_EQ(gKodakSettings.printQuantity, 1);
}

} // namespace
