/*
 * Checks the ColorSync record in its stored forms and the choices that printing derives from it.
 * The same fields are written little-endian to the defaults store and big-endian to the older
 * settings file, and the tests compare both byte for byte with recordBytes. The fixture saves the
 * shared record, installs a memory backend and registers the record; a derived fixture adds a
 * resource file held in memory. A recurring pattern is to fill the record, write it, clear it and
 * read it back, so that leftovers in memory cannot pass for data that was read.
 */
#include "preferences/general/ColorSyncSettings.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceFork.h"
#include "platform/resources/ResourceManager.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Failure.h"
#include "settings/OlderSettingsFile.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"
#include "settings/SettingsKeyTable.h"
#include "settings/SettingsRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using tBytes = std::vector<unsigned char>;
constexpr std::string_view kKey = "colorsyncPrefs";
// The sum of the fields: 2 for the switch, three profiles of 70 bytes, 100 printer entries of 202,
// 102 descriptions of 256 in all, two flags of 2 bytes each and 1022 reserved bytes make 47550.
constexpr size_t kSize = 47550;
const std::filesystem::path kOlderFile = "/prefs/VORN-X Prefs";

// Values in every kind of field, names and descriptions with bytes behind their length.
void fillRecord(tColorSyncPrefs& p) {
    p.useColorSync = 1;
    p.displayProfile = {-3, 0x01020304, Str63("Studio.icc")};
    p.spareProfile.vRefNum = 9;
    p.inputProfile = {-2, 77, Str63("Camera.icc")};
    p.inputProfile.name.bytes[40] = 0x5A;
    // The values depend on the index, so an entry read from or written to the wrong place shows
    // up. Entry 7, for example, gets switch 1, spare 21, volume -7 and folder ID 1007.
    for (int type = 0; type < kColorSyncPrinterEntries; ++type) {
        tPrinterColorSyncPrefs& entry = p.printerProfiles[type];
        entry.usePrinterProfile = SInt16(type % 2);
        entry.spare = SInt16(type * 3);
        entry.printerProfile = {SInt16(-type), 1000 + type, Str63("Printer " + std::to_string(type) + ".icc")};
        entry.reserved[127] = UInt8(type);
        p.printerProfileDescriptions[type] = Str255("Output " + std::to_string(type));
    }
    p.displayProfileDescription = Str255("Studio Display");
    p.inputProfileDescription = Str255("Camera Input");
    p.inputProfileDescription.bytes[200] = 0xA5;
    p.useEmbeddedProfiles = 1;
    // A value other than 0 and 1, used later to show that neither repair nor reading changes this
    // field.
    p.softProof = 2;
    p.reserved[0] = 0x11;
    // The last byte of the whole record, which proves that the writers and readers go to the very
    // end.
    p.reserved[1021] = 0x22;
}

class ColorSyncSettings : public testing::Test {
protected:
    void SetUp() override {
        *fSaved = *getMyColorSyncPrefs();
        fOldBackend = setUserDefaultsBackend(&fBackend);
        registerColorSyncRecord();
        // Installed through fInstallations, so that TearDown can take it out again with Restore.
        fInstallations.Install(gColorSyncChoicesSource, colorSyncChoicesOfPrinter);
    }
    void TearDown() override {
        fInstallations.Restore();
        setUserDefaultsBackend(fOldBackend);
        *getMyColorSyncPrefs() = *fSaved;
    }

    // Looks the record up by key and dereferences the result without a check, so it may be called
    // only after registerColorSyncRecord has run.
    static const tSettingsRecord& storeRecord() { return *registeredSettingsRecord(kKey); }
    static tBytes storedValue() { return std::get<tDefaultsData>(storeRecord().makeValue(0)); }

    // Held on the heap because the record takes more than 47000 bytes; the tests treat their own
    // copies in the same way.
    std::unique_ptr<tColorSyncPrefs> fSaved = std::make_unique<tColorSyncPrefs>();
    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    vorn::CInstallations fInstallations;
};

TEST_F(ColorSyncSettings, RecordSizeKeyAndOlderResource) {
    EXPECT_EQ(kStoredSize<tColorSyncPrefs>, kSize);
    EXPECT_EQ(kStoredSize<tPrinterColorSyncPrefs>, 202u);
    const tSettingsKeyInfo* row = findSettingsKeyRow(kKey);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nominalLength, kSize);
    ASSERT_NE(registeredSettingsRecord(kKey), nullptr);
    const auto& older = olderPrefRecords();
    const auto found = std::find_if(older.begin(), older.end(), [](const auto& r) { return r.id == 5005; });
    ASSERT_NE(found, older.end());
    EXPECT_EQ(found->name, "ColorSync Prefs");
}

TEST_F(ColorSyncSettings, FactoryValuesClearEveryByte) {
    auto record = std::make_unique<tColorSyncPrefs>();
    fillRecord(*record);
    ASSERT_TRUE(setMyColorSyncPrefToFactoryDefaults(record.get()));
    // Unlike a comparison field by field, this also covers the bytes behind the names and the
    // reserved block.
    EXPECT_EQ(recordBytes(*record, ByteOrder::big), tBytes(kSize, 0));
    EXPECT_FALSE(setMyColorSyncPrefToFactoryDefaults(nullptr));
}

TEST_F(ColorSyncSettings, RepairTouchesOnlyTheEmbeddedProfileFlag) {
    struct tCase {
        SInt16 useEmbedded, expected;
    };
    // Only 0 and 1 are valid: 2 and -1 both become 0 and not the nearest valid value.
    for (const tCase c : {tCase{0, 0}, {1, 1}, {2, 0}, {-1, 0}}) {
        auto record = std::make_unique<tColorSyncPrefs>();
        fillRecord(*record);
        record->useEmbeddedProfiles = c.useEmbedded;
        record->useColorSync = 5;
        const auto before = std::make_unique<tColorSyncPrefs>(*record);
        validateColorSyncPrefs(record.get());
        EXPECT_EQ(record->useEmbeddedProfiles, c.expected) << c.useEmbedded;
        // The one field that repair may change is put back, so the byte comparison below covers
        // the rest of the record.
        record->useEmbeddedProfiles = before->useEmbeddedProfiles;
        EXPECT_EQ(recordBytes(*record, ByteOrder::big), recordBytes(*before, ByteOrder::big))
            << "softProof 2 and useColorSync 5 stay";
    }
    validateColorSyncPrefs(nullptr);
}

// The job header's block: numbers big-endian, names and descriptions as they lie.
TEST_F(ColorSyncSettings, BigEndianFormAndByteOrderPair) {
    auto record = std::make_unique<tColorSyncPrefs>();
    fillRecord(*record);
    const tBytes big = recordBytes(*record, ByteOrder::big);
    struct tFixed {
        size_t offset;
        tBytes bytes;
    };
    // The entries begin at 212, behind the switch (2 bytes) and three profiles of 70, so entry 7
    // starts at 212 + 1414 = 1626.
    const size_t entry7 = 212 + 7 * 202;
    // Within entry 7, 00 15 is the spare number 21, FF F9 the volume -7, 00 00 03 EF the folder ID
    // 1007, and 13 the length of "Printer 7.icc". Its reserved block begins at 74, behind two
    // words and a profile of 70 bytes. The input profile starts at 142 and its name at 148, where
    // the length byte counts as byte 0; so bytes[40] lies at 188.
    const tFixed fixed[] = {
        {0, {0x00, 0x01}},
        {2, {0xFF, 0xFD, 0x01, 0x02, 0x03, 0x04, 10, 'S', 't', 'u'}},
        {142, {0xFF, 0xFE, 0x00, 0x00, 0x00, 77, 10, 'C'}},
        {148 + 40, {0x5A}},
        {entry7, {0x00, 0x01, 0x00, 21, 0xFF, 0xF9, 0x00, 0x00, 0x03, 0xEF, 13, 'P'}},
        {entry7 + 74 + 127, {7}},
        {20668 + 200, {0xA5}},
        {20924 + 7 * 256, {8, 'O', 'u', 't', 'p', 'u', 't', ' ', '7'}},
        {46524, {0x00, 0x01, 0x00, 0x02, 0x11}},
        {kSize - 1, {0x22}},
    };
    for (const tFixed& f : fixed)
        EXPECT_TRUE(std::equal(f.bytes.begin(), f.bytes.end(), big.begin() + long(f.offset))) << "offset " << f.offset;

    // The pair converts in place: the converted record lies in memory as the stored form.
    auto converted = std::make_unique<tColorSyncPrefs>(*record);
    swapFromHost_MyColorSyncPrefs(*converted, true);
    // Reading the swapped numbers as little-endian reverses them once more, so equal bytes here
    // mean that each number was turned around exactly once and the names were left alone.
    EXPECT_EQ(recordBytes(*converted, ByteOrder::little), big);
    swap_MyColorSyncPrefs(*converted, true);
    EXPECT_EQ(recordBytes(*converted, ByteOrder::big), big);
    // With false the function leaves the record as it is.
    swapFromHost_MyColorSyncPrefs(*converted, false);
    EXPECT_EQ(recordBytes(*converted, ByteOrder::big), big);

    tPrinterColorSyncPrefs entry = record->printerProfiles[7];
    swapFromHost_MyPrinterColorSyncPrefs(entry, true);
    // 1007 is 0x000003EF; its four bytes in reverse order give 0xEF030000. The second swap
    // restores it.
    EXPECT_EQ(entry.printerProfile.parID, SInt32(0xEF030000));
    swap_MyPrinterColorSyncPrefs(entry, true);
    EXPECT_EQ(entry.printerProfile.parID, 1007);
}

// The stored value is the record itself in record order, numbers little-endian.
TEST_F(ColorSyncSettings, StoredValueRoundTripsByteForByte) {
    fillRecord(*getMyColorSyncPrefs());
    const auto written = std::make_unique<tColorSyncPrefs>(*getMyColorSyncPrefs());
    const tBytes value = storedValue();
    EXPECT_EQ(value, recordBytes(*written, ByteOrder::little));

    // Cleared first, so the fields compared below can only have come from the stored value.
    setMyColorSyncPrefToFactoryDefaults(getMyColorSyncPrefs());
    EXPECT_EQ(storeRecord().takeValue(tDefaultsData(value.begin(), value.end()), 0), "");
    EXPECT_EQ(recordBytes(*getMyColorSyncPrefs(), ByteOrder::big), recordBytes(*written, ByteOrder::big));
    EXPECT_EQ(getMyColorSyncPrefs()->softProof, 2) << "the store's read does not repair";

    // The same round trip once more, now through the defaults backend and not by handing the value
    // over directly.
    writeSettingsRecord(storeRecord(), false);
    setMyColorSyncPrefToFactoryDefaults(getMyColorSyncPrefs());
    EXPECT_TRUE(readSettingsRecord(storeRecord()));
    EXPECT_EQ(recordBytes(*getMyColorSyncPrefs(), ByteOrder::big), recordBytes(*written, ByteOrder::big));
}

TEST_F(ColorSyncSettings, ShortValuesAreRefusedAndAShortStreamKeepsWhatItRead) {
    fillRecord(*getMyColorSyncPrefs());
    const tBytes value = storedValue();
    // Just one byte is missing, yet the store refuses the value with a message; there is no
    // partial read on this path.
    EXPECT_NE(storeRecord().takeValue(tDefaultsData(value.begin(), value.end() - 1), 0), "");

    // Straight through the stream object: the first two fields arrive, the rest stays.
    setMyColorSyncPrefToFactoryDefaults(getMyColorSyncPrefs());
    // Differs from both the cleared 0 and the stored 2, so a 1 at the end shows that the read
    // never got as far as this field.
    getMyColorSyncPrefs()->softProof = 1;
    // Room for the switch (2 bytes), the display profile (70) and a single byte of the spare
    // profile's 16-bit volume number.
    CBufferStream_AC buffer(std::span<const unsigned char>(value.data(), 2 + 70 + 1));
    CLittleEndianFilter_AC stream(buffer);
    // The stream fails in the middle of the spare volume number. What was read before stays in the
    // shared record, and the number itself keeps its 0, so a caller who catches the failure is
    // left with a partly changed record.
    EXPECT_THROW(TColorSyncPrefObject().ReadFrom(&stream), TFailure);
    EXPECT_EQ(getMyColorSyncPrefs()->useColorSync, 1);
    EXPECT_EQ(getMyColorSyncPrefs()->displayProfile.parID, 0x01020304);
    EXPECT_EQ(getMyColorSyncPrefs()->displayProfile.name, Str63("Studio.icc"));
    EXPECT_EQ(getMyColorSyncPrefs()->spareProfile.vRefNum, 0);
    EXPECT_EQ(getMyColorSyncPrefs()->softProof, 1);
}

class ColorSyncOlderFile : public ColorSyncSettings {
protected:
    void SetUp() override {
        ColorSyncSettings::SetUp();
        // The storage must be in place before the file is opened. An encoded empty fork gives the
        // open call a valid file without resources.
        fInstallations.Install(gResourceForkStorage, &fStorage);
        tBytes bytes;
        ASSERT_EQ(vorn::encodeResourceFork(fFork, bytes), noErr);
        fStorage.put(kOlderFile, {kPrefFileCreator, kPrefFileType, bytes});
        ASSERT_GT(FSpOpenResFile(kOlderFile, 3), 0);
    }
    void TearDown() override {
        // The resource file is closed while fStorage is still installed; only then is the former
        // storage put back.
        vorn::closeAllResourceFiles();
        fInstallations.Restore();
        ColorSyncSettings::TearDown();
    }
    // Dereferences the search result directly, which relies on the record with ID 5005 being among
    // the older records.
    static const tOlderPrefRecord& olderRecord() {
        const auto& records = olderPrefRecords();
        return *std::find_if(records.begin(), records.end(), [](const auto& r) { return r.id == 5005; });
    }

    vorn::tResourceFork fFork;
    CMemoryResourceForkStorage fStorage;
};

TEST_F(ColorSyncOlderFile, WritesTheBigEndianFormAndReadsItBackRepaired) {
    fillRecord(*getMyColorSyncPrefs());
    // Out of range on purpose: the write must store the 2 unchanged, and the read must then turn
    // it into 0.
    getMyColorSyncPrefs()->useEmbeddedProfiles = 2;
    const tBytes big = recordBytes(*getMyColorSyncPrefs(), ByteOrder::big);
    olderRecord().write();
    // One byte longer than the record and filled with EE. The read still reports that it is done,
    // and the spare byte is dropped before the comparison.
    tBytes stored(kSize + 1, 0xEE);
    ASSERT_EQ(ReadStruct2(stored.data(), long(stored.size()), kPrefResType, 5005), kReadStructDone);
    stored.pop_back();
    EXPECT_EQ(stored, big);

    setMyColorSyncPrefToFactoryDefaults(getMyColorSyncPrefs());
    olderRecord().read(kCurrentPrefVersion);
    EXPECT_EQ(getMyColorSyncPrefs()->useEmbeddedProfiles, 0) << "repaired after the older file's read";
    EXPECT_EQ(getMyColorSyncPrefs()->softProof, 2);
    EXPECT_EQ(getMyColorSyncPrefs()->printerProfiles[44].printerProfile.name, Str63("Printer 44.icc"));

    // Without the resource the record is back at its factory values.
    SaveHandle(nullptr, 5005, "", kPrefResType);
    // Filled again so that the zeros expected below come from the read, which resets the record
    // when its resource is absent.
    fillRecord(*getMyColorSyncPrefs());
    olderRecord().read(kCurrentPrefVersion);
    EXPECT_EQ(recordBytes(*getMyColorSyncPrefs(), ByteOrder::big), tBytes(kSize, 0));
}

TEST_F(ColorSyncSettings, MatchingRuleNeedsTheMasterSwitchAndThePrintersEntry) {
    struct tCase {
        const char* name;
        SInt16 useColorSync, usePrinter, printerType;
        bool colorSyncOn, printerOn;
    };
    // The two answers are independent: with the master switch off, the printer's own entry still
    // reports on, so a caller has to look at both. A flag counts as on only when it is exactly 1,
    // and printer types -1 and 100 lie outside the entries and give no printer profile.
    const tCase cases[] = {
        {"bothOn", 1, 1, 7, true, true},          {"printerEntryOff", 1, 0, 7, true, false},
        {"masterOff", 0, 1, 7, false, true},      {"flagTwoIsNotOn", 2, 2, 7, false, false},
        {"noPrinterType", 1, 1, -1, true, false}, {"beyondTheEntries", 1, 1, 100, true, false},
    };
    for (const tCase& c : cases) {
        tColorSyncPrefs& prefs = *getMyColorSyncPrefs();
        setMyColorSyncPrefToFactoryDefaults(&prefs);
        prefs.useColorSync = c.useColorSync;
        prefs.inputProfile.name = Str63("Input.icc");
        prefs.softProof = 1;
        // Keeps the test itself from writing outside the array in the two rows whose printer type
        // has no entry.
        if (c.printerType >= 0 && c.printerType < kColorSyncPrinterEntries) {
            prefs.printerProfiles[c.printerType].usePrinterProfile = c.usePrinter;
            prefs.printerProfiles[c.printerType].printerProfile.name = Str63("Out.icc");
        }
        // The imaging code asks through the source the registration installed.
        const tColorSyncChoices choices = colorSyncChoicesFor(c.printerType);
        EXPECT_EQ(choices.useColorSync, c.colorSyncOn) << c.name;
        EXPECT_EQ(choices.usePrinterProfile, c.printerOn) << c.name;
        EXPECT_TRUE(choices.softProof) << c.name;
        EXPECT_FALSE(choices.useEmbeddedProfiles) << c.name;
        EXPECT_EQ(choices.inputProfile.name, Str63("Input.icc")) << c.name;
        // The printer profile's name is checked just where the entry is on; for the other rows the
        // test makes no demand on it.
        if (c.printerOn) {
            EXPECT_EQ(choices.printerProfile.name, Str63("Out.icc")) << c.name;
        }
    }
}

} // namespace
