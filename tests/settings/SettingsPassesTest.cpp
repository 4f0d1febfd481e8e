#include "settings/SettingsPasses.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/streams/CStream_AC.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/FactoryCanvases.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A stand-in record on a key no subject has registered yet: six bytes of fields on a nominal
// length of four, so that a four-byte value passes the length check and ends in the stream.
struct tFakeRecord {
    SInt16 a = 1, b = 2, c = 3;
    bool operator==(const tFakeRecord&) const = default;
};
tFakeRecord gFake;
int gFakeValidations = 0;

tSettingsRecord fakeRecord() {
    tSettingsRecord record = streamedSettingsRecord(
        "resizePrefs",
        [](CStream_AC& s, int) {
            // The fields go out in the order in which the reader below takes them back. The stream
            // carries no names, so a different order would swap values silently.
            for (SInt16 v : {gFake.a, gFake.b, gFake.c})
                s.WriteInteger(v);
        },
        [](CStream_AC& s, int) {
            for (SInt16* v : {&gFake.a, &gFake.b, &gFake.c})
                *v = s.ReadInteger();
        },
        [](int) { gFake = tFakeRecord{}; }, {.longest = 8});
    // Counts its calls, which lets tests check that a read pass validates the record once, even
    // when its value was damaged.
    record.validate = [] { ++gFakeValidations; };
    return record;
}

using tRecordValues = std::map<std::string, tDefaultsValue>;

// Every registered record as the value it would store now.
tRecordValues recordValues() {
    // Sorted by the full key text, so two snapshots compare entry by entry and a difference can be
    // named by its key.
    tRecordValues values;
    for (const tSettingsRecord* record : registeredSettingsRecords())
        for (int number : settingsRecordNumbers(*record))
            values[settingsKeyText(*findSettingsKeyRow(record->key), number)] = record->makeValue(number);
    return values;
}

// Keeps copies of the canvas tables, printer flags and current selection, because the passes work
// on globals that other tests share.
class SettingsPasses : public testing::Test {
protected:
    static constexpr SInt16 kType = 7;

    void SetUp() override {
        // Not each type has a canvas table, so the types without one are passed over here and
        // again in TearDown.
        for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
            if (hasCanvasTable(type))
                std::copy_n(canvasTableOf(type), kCanvasSlotCount, fTables[size_t(type)].begin());
        std::copy(std::begin(gUsePrinter), std::end(gUsePrinter), fUse.begin());
        fPrinterType = getMyPrinterType();
        fCanvasNumber = getCurrentCanvasNumber();
        fOldBackend = setUserDefaultsBackend(&fBackend);
        clearSettingsRegistry();
        registerAllSettingsRecords();
        // Registered after the real records. A later test relies on this to show that the running
        // order does not follow the order of registration.
        ASSERT_TRUE(registerSettingsRecord(fakeRecord()));
        gFake = tFakeRecord{};
        gFakeValidations = 0;
    }

    void TearDown() override {
        // Emptied here as well, in case a test ended early with its query still installed.
        gReviewWindowOpenQuery.install(nullptr);
        clearSettingsRegistry();
        setUserDefaultsBackend(fOldBackend);
        for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
            if (hasCanvasTable(type))
                std::copy(fTables[size_t(type)].begin(), fTables[size_t(type)].end(), canvasTableOf(type));
        std::copy(fUse.begin(), fUse.end(), gUsePrinter);
        setMyPrinterType(fPrinterType);
        setCurrentCanvasNumber(fCanvasNumber);
    }

    // Values no factory setter gives.
    static void changeEveryRecord() {
        tNewCanvasSizesVersion14& canvas = canvasTableOf(kType)[2];
        canvas.name = Str31("Changed 3");
        canvas.resolution = 123;
        // The last of the 40 slots in another type's table, so a pass that stops one slot short is
        // noticed.
        canvasTableOf(43)[39].inUse = 1;
        setUsePrinter(5, 0);
        // The last of the 100 flags, for the same reason.
        gUsePrinter[99] = 7;
        setMyPrinterType(kType);
        setCurrentCanvasNumber(2);
        // A negative number, one that needs both bytes and the largest SInt16, so a lost sign or a
        // dropped byte would change the record.
        gFake = {-4, 500, 32767};
    }

    // The values of every record after a read pass over an empty store.
    static tRecordValues factoryValues() {
        // Checks the precondition: a value already stored would be read in, and the snapshot would
        // then not be the factory state.
        const auto old = ReadFromMyUserDefaults("resizePrefs"); // the store is empty in the tests
        EXPECT_FALSE(old);
        myNewReadPrefs();
        return recordValues();
    }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;

private:
    std::array<std::array<tNewCanvasSizesVersion14, kCanvasSlotCount>, kPrinterTypeCount> fTables;
    std::array<UInt8, kUsePrinterFlagCount> fUse{};
    SInt16 fPrinterType = 0;
    SInt16 fCanvasNumber = 0;
};

TEST_F(SettingsPasses, ReadPassGivesFactoryValuesFirst) {
    const tRecordValues factory = factoryValues();
    changeEveryRecord();
    // Makes sure the changes show in a snapshot at all. Otherwise the equality after the read pass
    // would prove nothing.
    ASSERT_NE(recordValues(), factory);
    ShownMessages shown;
    myNewReadPrefs();
    EXPECT_EQ(recordValues(), factory);
    EXPECT_EQ(getMyPrinterType(), kNoPrinterChosen);
    EXPECT_EQ(getUsePrinter(5), 1);
    EXPECT_EQ(canvasTableOf(kType)[2], startupFactoryCanvases(kType)[2]);
    EXPECT_TRUE(shown.texts().empty());
}

TEST_F(SettingsPasses, WriteThenReadRoundTripsEveryRegisteredRecordByteForByte) {
    changeEveryRecord();
    // Taken before the write pass, so it says what should be stored without relying on that pass.
    const tRecordValues written = recordValues();
    myNewWritePrefs();
    for (const auto& [key, value] : written) {
        const auto stored = ReadFromMyUserDefaults(key);
        ASSERT_TRUE(stored) << key;
        EXPECT_EQ(*stored, value) << key;
    }
    ShownMessages shown;
    myNewReadPrefs();
    // The read pass sets factory values first, so equality here means that the changed values
    // really came back from the store and were not just left in memory.
    EXPECT_EQ(recordValues(), written);
    EXPECT_EQ(gFakeValidations, 1);
    EXPECT_TRUE(shown.texts().empty());
}

TEST_F(SettingsPasses, WritePassStoresEveryPassKeyOfTheRecordsAndSynchronisesOnce) {
    myNewWritePrefs();
    EXPECT_EQ(fBackend.saveCount(), 1);
    // 43 canvas arrays, 20 media blocks, the flags, the current printer and canvas, the stand-in
    // record.
    EXPECT_EQ(fBackend.saved().size(), 66u);
    const auto canvases = ReadFromMyUserDefaults("OutputCanvases 09");
    ASSERT_TRUE(canvases);
    EXPECT_EQ(std::get<tDefaultsArray>(*canvases).size(), 40u);
    EXPECT_FALSE(ReadFromMyUserDefaults("OutputCanvases 14"));
}

TEST_F(SettingsPasses, CurrentPrinterAndCanvasAreFourLittleEndianBytes) {
    // The two bytes of this number differ, so a swapped order would show: low byte 0x23 first,
    // then 0x01, followed by the canvas as 2 and 0.
    setMyPrinterType(0x0123);
    setCurrentCanvasNumber(2);
    myWriteGeneralDefaultsPref(false);
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("generalDefaultsPref")), (tDefaultsData{0x23, 0x01, 2, 0}));
}

TEST_F(SettingsPasses, OpenReviewWindowKeepsItsPrinterAndCanvas) {
    setMyPrinterType(kType);
    setCurrentCanvasNumber(3);
    myWriteGeneralDefaultsPref(false);
    // Values other than the stored 7 and 3, so it is visible whether the next read touched them.
    setMyPrinterType(9);
    setCurrentCanvasNumber(1);
    gReviewWindowOpenQuery.install([] { return true; });
    myReadGeneralDefaultsPref();
    EXPECT_EQ(getMyPrinterType(), 9);
    EXPECT_EQ(getCurrentCanvasNumber(), 1);
    // The same read with the window closed does take the stored values, which shows that the query
    // alone held them back before.
    gReviewWindowOpenQuery.install(nullptr);
    myReadGeneralDefaultsPref();
    EXPECT_EQ(getMyPrinterType(), kType);
    EXPECT_EQ(getCurrentCanvasNumber(), 3);
}

TEST_F(SettingsPasses, OnePrintersCanvasesAreReadAlone) {
    changeEveryRecord();
    myWriteOutputCanvases(false);
    const tNewCanvasSizesVersion14 changed = canvasTableOf(kType)[2];
    // Puts both changed tables back to factory values. The read for one type must then restore
    // canvas 3 of type 7 and leave the last canvas of type 43 as it is, although its changed value
    // is in the store too.
    resetAllCanvasesToStartupFactory();
    myReadOutputCanvasesForPrinter(kType);
    EXPECT_EQ(canvasTableOf(kType)[2], changed);
    EXPECT_EQ(canvasTableOf(43)[39], startupFactoryCanvases(43)[39]);
}

// A key and a function that turns its good stored value into a bad one. The damage starts from
// real bytes, so nothing but the intended defect is wrong.
struct DamageCase {
    const char* name;
    const char* key;
    std::function<tDefaultsValue(tDefaultsValue)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Works on its own copy of the value and expects plain bytes: std::get throws if the value is an
// array.
tDefaultsValue resized(tDefaultsValue value, size_t size) {
    std::get<tDefaultsData>(value).resize(size);
    return value;
}

class SettingsPassDamage : public SettingsPasses, public testing::WithParamInterface<DamageCase> {};

TEST_P(SettingsPassDamage, KeepsFactoryValuesReportsOnceAndReadsTheRest) {
    const tRecordValues factory = factoryValues();
    changeEveryRecord();
    const tRecordValues written = recordValues();
    myNewWritePrefs();
    const std::string key = GetParam().key;
    // Written over the good value after the write pass, so the store is whole except for this one
    // key.
    WriteToMyUserDefaults(GetParam().damage(*ReadFromMyUserDefaults(key)), key, false);

    // Counting starts again so that the check at the end covers the read pass below alone.
    gFakeValidations = 0;
    ShownMessages shown;
    EXPECT_NO_THROW(myNewReadPrefs());

    const tRecordValues read = recordValues();
    // The damaged key must be back at its factory value as a whole, with no part of the stored one
    // kept, and the other keys must hold what was written.
    for (const auto& [k, value] : read)
        EXPECT_EQ(value, k == key ? factory.at(k) : written.at(k)) << k;
    ASSERT_EQ(shown.texts().size(), 1u);
    EXPECT_NE(shown.texts()[0].find(key), std::string::npos) << shown.texts()[0];
    EXPECT_EQ(gFakeValidations, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SettingsPassDamage,
    testing::Values(
        DamageCase{"flags_one_byte_short", "usePrinterDefaultsPref", [](tDefaultsValue v) { return resized(v, 99); }},
        DamageCase{"media_block_short", "mediaPrefs 9", [](tDefaultsValue v) { return resized(v, 5749); }},
        DamageCase{"media_block_as_array", "mediaPrefs 9",
                   [](tDefaultsValue v) { return tDefaultsValue(tDefaultsArray{std::get<tDefaultsData>(v)}); }},
        DamageCase{"flags_one_byte_long", "usePrinterDefaultsPref", [](tDefaultsValue v) { return resized(v, 101); }},
        DamageCase{"flags_as_array", "usePrinterDefaultsPref",
                   [](tDefaultsValue v) { return tDefaultsValue(tDefaultsArray{std::get<tDefaultsData>(v)}); }},
        DamageCase{"current_printer_truncated", "generalDefaultsPref", [](tDefaultsValue v) { return resized(v, 3); }},
        DamageCase{"current_printer_unknown_type", "generalDefaultsPref",
                   [](tDefaultsValue) {
                       // The length is right, but the first two bytes give type 99, which is no
                       // printer type, so the content and not the size causes the refusal.
                       return tDefaultsValue(tDefaultsData{99, 0, 1, 0});
                   }},
        DamageCase{"canvases_thirty_nine_entries", "OutputCanvases 07",
                   [](tDefaultsValue v) {
                       // Leaves 39 of the 40 entries, each of them sound. A list that is too short
                       // is refused as a whole and not read as far as it goes.
                       std::get<tDefaultsArray>(v).pop_back();
                       return v;
                   }},
        DamageCase{"canvases_as_one_value", "OutputCanvases 07",
                   [](tDefaultsValue v) { return tDefaultsValue(std::get<tDefaultsArray>(v)[0]); }},
        DamageCase{"canvas_entry_truncated", "OutputCanvases 43",
                   [](tDefaultsValue v) {
                       // Damages the last entry, after 39 good ones. The table must still end up
                       // entirely at factory values, so canvases read before the bad one may not
                       // remain.
                       std::get<tDefaultsArray>(v)[39].resize(60);
                       return v;
                   }},
        DamageCase{"stream_ends_before_last_field", "resizePrefs", [](tDefaultsValue v) { return resized(v, 4); }},
        DamageCase{"value_longer_than_record", "resizePrefs", [](tDefaultsValue v) { return resized(v, 9); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPasses, ForeignKeyInTheStoreIsLeftAlone) {
    changeEveryRecord();
    const tRecordValues written = recordValues();
    myNewWritePrefs();
    WriteToMyUserDefaults(tDefaultsData{1, 2, 3}, "someOtherProgramKey", false);
    // Collected from here on, so the empty list at the end says that the read pass neither took
    // nor reported the foreign key.
    ShownMessages shown;
    myNewReadPrefs();
    EXPECT_EQ(recordValues(), written);
    EXPECT_TRUE(shown.texts().empty());
}

// What happens to one value offered under a key, and how many messages the operator gets for it.
struct ValueCase {
    const char* name;
    const char* key;
    tSettingsValueResult result;
    size_t reports;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class SettingsValueTaking : public SettingsPasses, public testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValueTaking, TellsOursFromKnownFromUnknown) {
    changeEveryRecord();
    // The same 100 bytes are offered under each key. They fit the flags and nothing else here, so
    // "generalDefaultsPref", which holds four bytes, refuses them.
    const tDefaultsData flags(std::begin(gUsePrinter), std::end(gUsePrinter));
    // Puts the flags back to factory values after the copy is made, so the value offered differs
    // from what is in memory.
    setUsePrinterFactoryValues();
    ShownMessages shown;
    EXPECT_EQ(takeSettingsValue(GetParam().key, flags), GetParam().result);
    EXPECT_EQ(shown.texts().size(), GetParam().reports);
}

using R = tSettingsValueResult;

// A key that is in the table but has no record registered is passed over silently, since another
// part may own it. A key that no row takes is reported, and that includes a canvas array for a
// type without canvases.
INSTANTIATE_TEST_SUITE_P(Keys, SettingsValueTaking,
                         testing::Values(ValueCase{"registered", "usePrinterDefaultsPref", R::taken, 0},
                                         ValueCase{"registered_wrong_length", "generalDefaultsPref", R::refused, 1},
                                         ValueCase{"known_not_registered", "inputPref", R::notOurs, 0},
                                         ValueCase{"package_of_another_part", "Package 3", R::notOurs, 0},
                                         ValueCase{"foreign", "someOtherProgramKey", R::unknownKey, 1},
                                         ValueCase{"canvases_of_type_14", "OutputCanvases 14", R::unknownKey, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPasses, RegistrationNeedsAKeyOfTheTableAndItsFunctions) {
    tSettingsRecord record = fakeRecord();
    // One letter short of a real key, so no row of the table takes it.
    record.key = "resizePref";
    EXPECT_FALSE(registerSettingsRecord(record));
    record = fakeRecord();
    record.setFactory = nullptr;
    EXPECT_FALSE(registerSettingsRecord(record));
    // The refused attempts leave the record registered by SetUp in place. The second key shows the
    // other state, in the table but without a record.
    EXPECT_EQ(settingsKeyStatus("resizePrefs"), tSettingsKeyStatus::registered);
    EXPECT_EQ(settingsKeyStatus("colorsyncPrefs"), tSettingsKeyStatus::known);
}

TEST_F(SettingsPasses, RecordsRunInTheOrderOfTheKeyTable) {
    std::vector<std::string_view> keys;
    for (const tSettingsRecord* record : registeredSettingsRecords())
        keys.push_back(record->key);
    EXPECT_EQ(keys, (std::vector<std::string_view>{"OutputCanvases ", "mediaPrefs ", "resizePrefs",
                                                   "generalDefaultsPref", "usePrinterDefaultsPref"}));
}

} // namespace
