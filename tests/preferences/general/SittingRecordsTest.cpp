/*
 * Checks that the general settings records keep their changed values on the way through the
 * big-endian form and the defaults store, that damaged values are repaired, and that records join
 * the older resource file. A table describes five records by offset, size and callbacks, and one
 * loop drives each row from factory values to changed values and back. The records are reached
 * through global accessors, so the fixture puts a memory store, a fresh registration and the
 * needed hooks in place before each test. The repair tests first put bad values into a live
 * record, then write, read and validate in that order.
 */
#include "preferences/general/SittingRecords.h"

#include "SittingRecordsFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceFork.h"
#include "platform/resources/ResourceManager.h"
#include "preferences/general/BackupWindowSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "settings/CanvasModel.h"
#include "settings/OlderSettingsFile.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"
#include "settings/SettingsRegistry.h"
#include "utilities/naming/NamingSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Strings are set whole, so that no byte of an earlier, longer text stays behind the new one: the
// stored form carries only the characters.
// One stored record: its key, its big-endian form now, how to give it factory values and how
// to change it in every kind of field.
struct tRecordRow {
    const char* key;
    // Handed to the numbered store calls: 0 in four rows, 1 in the backup row, whose record is
    // fetched by number.
    int number;
    size_t size;
    // Pairs of offset and expected value. A 16-bit 4 at offset 112 takes two pairs, {112, 0} and
    // {113, 4}, because the high byte comes first.
    std::vector<std::pair<size_t, unsigned char>> factoryBytes; // of the big-endian form
    std::function<std::vector<unsigned char>()> bigEndian;
    std::function<void(const std::vector<unsigned char>&)> takeBigEndian;
    std::function<void()> setFactory;
    std::function<void()> change;
};

// The lambda keeps the accessor, not the record, so every call reads the record as it stands then.
// The same callback can therefore be used before and after a change.
template <typename R> std::function<std::vector<unsigned char>()> bigEndianOf(R* (*accessor)()) {
    return [=] { return recordBytes(*accessor(), ByteOrder::big); };
}

// The counterpart of bigEndianOf: it overwrites the live global record, so whatever the accessor's
// record held before the call is lost.
template <typename R> std::function<void(const std::vector<unsigned char>&)> takeBigEndianInto(R* (*accessor)()) {
    return [=](const std::vector<unsigned char>& bytes) { readRecord(*accessor(), bytes, ByteOrder::big); };
}

// bigEndianOf and takeBigEndianInto accept only a function without arguments, while
// getMyBackUpPrefs needs a number; this binds it to 1.
tBackupFilesStruct* firstBackup() { return getMyBackUpPrefs(1); }

// The expected bytes can be worked out by hand. D8 F1 is the big-endian word -9999, since 65536 -
// 9999 = 55537 = 0xD8F1. A string starts with its length byte: 8 at offset 4 of the start-sitting
// record belongs to "UNTITLED", and 15 at offset 110 of the backup record to "Untitled Folder". A
// record whose layout changes needs new offsets and a new size here.
std::vector<tRecordRow> recordRows() {
    return {
        {"inputPref",
         0,
         164,
         {{1, 2}, {6, 'f'}, {9, 'e'}, {32, 9}, {112, 0}, {113, 4}},
         bigEndianOf(getMyInputPrefs),
         takeBigEndianInto(getMyInputPrefs),
         [] { setMyInputPrefToFactoryDefaults(getMyInputPrefs()); },
         [] {
             // Each change callback touches numbers, strings and nested structures, so that a
             // field missed by the conversion shows up as a difference in the bytes.
             tInputPrefs& p = *getMyInputPrefs();
             p.inputType = 17;
             p.sourceKind = kCameraSourceKind;
             p.cameraSource = {6, 2, 1};
             p.cameraAppName = Str31("Tether");
             p.settleDelay = 3.75f;
             p.markNewImages = 1;
             p.rotateByMetadata = 1;
         }},
        {"startSittingPref2",
         0,
         2072,
         {{1, 3}, {4, 8}, {39, 2}, {111, 1}, {598 + 1, 4}},
         bigEndianOf(getMyStartSittingPrefs),
         takeBigEndianInto(getMyStartSittingPrefs),
         [] { setMyStartSittingPrefToFactoryDefaults(getMyStartSittingPrefs()); },
         [] {
             tStartSittingPrefStruct& p = *getMyStartSittingPrefs();
             p.cardFolderPath = Str255("/Volumes/CARD/DCIM");
             p.copyImages.copyFolderNames[2] = Str31("Proofs");
             p.copyImages.baseName.scheme = 2;
             p.copyImages.baseName.custom1Text = Str31("Prom");
             p.backupB.folder.volumeName = Str31("Backup Disk");
             p.backupB.cropHeight = 300;
             p.backupSwitches[2] = 5502;
             p.reserved[5] = 1;
             p.configurationName = Str31("Sitting 1");
         }},
        {"sittingFoldersPref",
         0,
         348,
         {{0, 0xD8}, {1, 0xF1}, {12, 0xD8}, {217, 1}, {219, 1}},
         bigEndianOf(getMySittingDirectoryPrefs),
         takeBigEndianInto(getMySittingDirectoryPrefs),
         [] { setMySittingDirectoryPrefToFactoryDefaults(getMySittingDirectoryPrefs()); },
         [] {
             tSittingDirectoryStruct& p = *getMySittingDirectoryPrefs();
             p.mainFolderVolume = 3;
             // Its non-zero bytes 1, 2 and 3 all differ, so a wrong byte order cannot give the
             // same value by chance.
             p.mainFolderID = 0x10203;
             p.mainFolder.fsSpec.name = Str63("Main");
             p.mainFolder.volumeName = Str31("Studio");
             p.findOrCreateSpecialFolder = 0;
             p.reserved[127] = 0x5A;
         }},
        // Stored as it lies in memory of a little-endian host: yearbook canvas 1 reads 01 00.
        {"databasePrefs",
         0,
         260,
         {{0, 9}, {6, 1}, {7, 0}, {12, 5}, {20, 2}, {21, ','}},
         bigEndianOf(getMyDatabasePrefs),
         takeBigEndianInto(getMyDatabasePrefs),
         [] { setMyDatabasePrefsToFactoryDefaults(getMyDatabasePrefs()); },
         [] {
             tDatabasePrefs& p = *getMyDatabasePrefs();
             p.fieldDelimiter = kDatabaseDelimiterComma;
             p.useDatabase = 1;
             p.nameFields[3] = 12;
             p.nameTexts[1].text = Str8("-");
             p.reserved[0] = 4;
         }},
        {"BackupFolder  ",
         1,
         422,
         {{2, 0xD8}, {3, 0xF1}, {105, 1}, {110, 15}, {147, 1}, {163, 0}},
         bigEndianOf(firstBackup),
         takeBigEndianInto(firstBackup),
         [] { setBackupStructToFactoryDefaults(getMyBackUpPrefs(1)); },
         [] {
             tBackupFilesStruct& p = *getMyBackUpPrefs(1);
             p.folder.fsSpec.vRefNum = 4;
             p.folder.fsSpec.parID = 77;
             p.destinationName = Str31("Offsite");
             p.cropWidth = 1024;
             // The last byte of the record: the reserved area starts at 166, and 166 + 255 = 421
             // in a form of 422 bytes. It shows that the tail is carried as well.
             p.reserved[255] = 1;
         }},
    };
}

class SittingRecordsTest : public testing::Test {
protected:
    // The store is switched before anything is registered, so no step here works on the user's own
    // defaults. The two factory calls come last because tests read the base name inside the
    // start-sitting record and need a known start.
    void SetUp() override {
        fPreviousDefaults = setUserDefaultsBackend(&fDefaults);
        clearSettingsRegistry();
        registerSittingRecords();
        // The naming rules and the older file's backup flags read these records, as the station wires them.
        fInstallations.Install(gBaseNamePrefSource, getMyBaseNamePrefs);
        fInstallations.Install(gGeneralSettingsBackupLink, &kBackupWindowFlagsLink);
        setMyInputPrefToFactoryDefaults(getMyInputPrefs());
        setMyStartSittingPrefToFactoryDefaults(getMyStartSittingPrefs());
    }
    // The previous backend must be set again here: fDefaults is a member and is destroyed with the
    // fixture, which would leave the global pointer dangling.
    void TearDown() override {
        clearSettingsRegistry();
        fInstallations.Restore();
        setUserDefaultsBackend(fPreviousDefaults);
    }

    // Declared first, so it is constructed before the other members and destroyed after them, when
    // TearDown has already run.
    ScopedSittingRecords fSaved;
    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fPreviousDefaults = nullptr;
    vorn::CInstallations fInstallations;
};

TEST_F(SittingRecordsTest, EveryRecordInBigEndianAndThroughTheStore) {
    for (const tRecordRow& row : recordRows()) {
        SCOPED_TRACE(row.key);
        row.setFactory();
        const std::vector<unsigned char> factory = row.bigEndian();
        // A fatal check, because the loop below indexes the vector at fixed offsets and a shorter
        // form would be read past its end.
        ASSERT_EQ(factory.size(), row.size);
        for (const auto& [offset, value] : row.factoryBytes)
            EXPECT_EQ(factory[offset], value) << "byte " << offset;

        row.change();
        const std::vector<unsigned char> changed = row.bigEndian();
        // Without a real difference the comparisons below would pass even if nothing were read.
        ASSERT_NE(changed, factory);
        // Going back to factory values first makes sure that the changed bytes can only come from
        // takeBigEndian; the store half below resets the record for the same reason.
        row.setFactory();
        row.takeBigEndian(changed);
        EXPECT_EQ(row.bigEndian(), changed) << "big-endian form";

        const tSettingsRecord* record = registeredSettingsRecord(row.key);
        ASSERT_NE(record, nullptr);
        writeSettingsRecordNumber(*record, row.number, false);
        row.setFactory();
        EXPECT_TRUE(readSettingsRecordNumber(*record, row.number));
        const std::vector<unsigned char> stored = row.bigEndian();
        // std::mismatch takes no end for the second range, so changed must be at least as long as
        // stored. Both come from the same row's bigEndian. The position found is used to name the
        // first byte that differs.
        const auto firstDifference = std::mismatch(stored.begin(), stored.end(), changed.begin()).first;
        EXPECT_EQ(firstDifference, stored.end())
            << "through the store: byte " << (firstDifference - stored.begin()) << " differs";
    }
}

TEST_F(SittingRecordsTest, ReadingRepairsAndTheBaseNameRecordIsShared) {
    // Three bad values are placed straight into the live records: a delimiter that is not
    // accepted, a canvas one above the highest allowed, 40, and a digit count of 0.
    getMyDatabasePrefs()->fieldDelimiter = ';';
    getMyDatabasePrefs()->yearbookCanvas = 41;
    getMyStartSittingPrefs()->copyImages.baseName.digitCount = 0;
    for (const tSettingsRecord* record : registeredSettingsRecords())
        writeSettingsRecord(*record, false);
    for (const tSettingsRecord* record : registeredSettingsRecords()) {
        readSettingsRecord(*record);
        // A record may come without a validate function, and calling an empty one would fail.
        if (record->validate)
            record->validate();
    }
    EXPECT_EQ(getMyDatabasePrefs()->fieldDelimiter, kDatabaseDelimiterTab);
    EXPECT_EQ(getMyDatabasePrefs()->yearbookCanvas, 1);
    // Compares addresses, not contents: the naming rules must work on the base name inside the
    // start-sitting record itself, so that the repair to 6 digits is seen by both.
    EXPECT_EQ(getBaseNamePrefPtr(), &getMyStartSittingPrefs()->copyImages.baseName);
    EXPECT_EQ(getBaseNamePrefPtr()->digitCount, 6);
}

TEST_F(SittingRecordsTest, BackupWindowChoicesSurviveASettingsRead) {
    const tSettingsRecord* record = registeredSettingsRecord("backupWindowPrefs");
    ASSERT_NE(record, nullptr);
    *getBackupWindowPrefs() = tBackupWindowPrefs{{1, 0, 1, 3, 0, 0}};
    writeSettingsRecord(*record, false);
    // Clears the live flags, so that the 1s expected at the end must come from the store. Flag 3
    // goes in as 3 and is expected as 0 after validate.
    record->setFactory(0);
    EXPECT_EQ(getBackupWindowPrefs()->flags[0], 0);
    readSettingsRecord(*record);
    record->validate();
    const UInt8 expected[] = {1, 0, 1, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), getBackupWindowPrefs()->flags));
}

// The older file keeps the backup window's flags as the words at 214 to 224 of its general
// settings record: the first four are written, the last two as 0; every non-zero word reads as 1.
TEST_F(SittingRecordsTest, BackupWindowFlagsTravelInTheOlderGeneralSettings) {
    // The record carries the printer and canvas choice as well; they go back as they were.
    const SInt16 canvasNumber = getCurrentCanvasNumber();
    const SInt16 canvasItem = gCanvasSize;
    CMemoryResourceForkStorage storage;
    vorn::CInstallations installations;
    installations.Install(gResourceForkStorage, &storage);
    const std::filesystem::path file = "/prefs/VORN-X v13 Prefs";
    // An encoded fork without resources is stored first, so that the file can be opened and the
    // general settings record is the one written by this test.
    std::vector<unsigned char> emptyFork;
    ASSERT_EQ(vorn::encodeResourceFork(vorn::tResourceFork{}, emptyFork), noErr);
    storage.put(file, {kPrefFileCreator, kPrefFileType, emptyFork});
    ASSERT_GT(FSpOpenResFile(file, 3), 0);
    // begin and end come from separate calls, which is valid only as long as olderPrefRecords
    // gives the same container each time.
    const auto general = std::find_if(olderPrefRecords().begin(), olderPrefRecords().end(),
                                      [](const tOlderPrefRecord& r) { return r.id == kGeneralSettingsResID; });
    ASSERT_NE(general, olderPrefRecords().end());
    constexpr size_t kFlagsAt = 214;
    // Fetches the resource anew at each call into a buffer of the full stored size, so the bytes
    // compared are those in the file and not a copy in memory.
    const auto storedRecord = [] {
        std::vector<unsigned char> bytes(kStoredSize<tGeneralSettings>, 0);
        EXPECT_EQ(ReadStruct2(bytes.data(), long(bytes.size()), kPrefResType, kGeneralSettingsResID), kReadStructDone);
        return bytes;
    };

    *getBackupWindowPrefs() = tBackupWindowPrefs{{1, 0, 1, 3, 1, 1}};
    general->write();
    std::vector<unsigned char> stored = storedRecord();
    // Six big-endian words. The flags 1, 0, 1, 3, 1, 1 become the words 1, 0, 1, 0, 0, 0.
    const unsigned char written[] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(written), std::end(written), stored.begin() + kFlagsAt))
        << "the flag 3 is repaired to 0 and the last two are not written";

    // The words are 2, 0, 0xFFFF, 1, 0x0100 and 0. The fifth has a low byte of 0 and still has to
    // read as 1, so the whole word must be tested and not just one byte of it.
    const unsigned char toRead[] = {0, 2, 0, 0, 0xFF, 0xFF, 0, 1, 1, 0, 0, 0};
    std::copy(std::begin(toRead), std::end(toRead), stored.begin() + kFlagsAt);
    SaveStruct(stored.data(), kGeneralSettingsResID, "General Settings", long(stored.size()), kPrefResType);
    *getBackupWindowPrefs() = tBackupWindowPrefs{};
    general->read(kCurrentPrefVersion);
    const UInt8 expected[] = {1, 0, 1, 1, 1, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), getBackupWindowPrefs()->flags));

    // The open file rests on the local storage object, so it is closed before the storage hook is
    // put back and the object goes out of scope.
    vorn::closeAllResourceFiles();
    installations.Restore();
    gCanvasSize = canvasItem;
    setCurrentCanvasNumber(canvasNumber);
}

TEST_F(SittingRecordsTest, RecordsJoinTheOlderSettingsFile) {
    for (const auto& [id, name] : std::vector<std::pair<SInt16, std::string>>{{5012, "Input Prefs"},
                                                                              {5047, "StartSitting Prefs"},
                                                                              {5002, "Sitting Dir Prefs"},
                                                                              {5052, "Database Prefs"}}) {
        // The inner loop does not stop at the first match, so if an id were listed twice, both
        // names would be compared.
        bool found = false;
        for (const tOlderPrefRecord& older : olderPrefRecords())
            if (older.id == id) {
                found = true;
                EXPECT_EQ(older.name, name);
            }
        EXPECT_TRUE(found) << id;
    }
}

TEST(DatabaseRepair, HoldsEachFieldToItsRange) {
    ScopedSittingRecords saved;
    struct tCase {
        const char* name;
        UInt8 delimiter;
        SInt16 canvas;
        SInt16 fields[4];
        UInt8 expectedDelimiter;
        SInt16 expectedCanvas;
        SInt16 expectedFields[4];
    };
    // Each field falls back on its own. A canvas outside 1 to 40 becomes 1, and a name field
    // outside 1 to 20 takes the factory value of its position out of 5, 3, 7, 8. In the last case
    // only the fourth field is 0, so it alone becomes 8 while the other three stay.
    const tCase cases[] = {
        {"semicolon", ';', 1, {5, 3, 7, 8}, 9, 1, {5, 3, 7, 8}},
        {"comma kept", 44, 40, {1, 20, 2, 19}, 44, 40, {1, 20, 2, 19}},
        {"canvas 41 and fields out of range", 9, 41, {21, 0, -1, 21}, 9, 1, {5, 3, 7, 8}},
        {"canvas 0", 9, 0, {5, 3, 7, 0}, 9, 1, {5, 3, 7, 8}},
    };
    for (const tCase& c : cases) {
        tDatabasePrefs record;
        setMyDatabasePrefsToFactoryDefaults(&record);
        record.fieldDelimiter = c.delimiter;
        record.yearbookCanvas = c.canvas;
        std::copy(std::begin(c.fields), std::end(c.fields), record.nameFields);
        validateMyDatabasePrefs(&record);
        EXPECT_EQ(record.fieldDelimiter, c.expectedDelimiter) << c.name;
        EXPECT_EQ(record.yearbookCanvas, c.expectedCanvas) << c.name;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(record.nameFields[i], c.expectedFields[i]) << c.name << " field " << i + 1;
    }
    EXPECT_FALSE(setMyDatabasePrefsToFactoryDefaults(nullptr));
}

} // namespace
