/*
 * Runs each option record through its two stored forms: the value kept in the user defaults and
 * the 'Pref' resource of the older settings file. Each row of one table describes a record, and
 * three tests use it to check the factory bytes, a save and full read, and a round trip through
 * the older file. The records are live objects shared by the whole program, so the fixture saves
 * and restores their values and puts in-memory stores in place of the user defaults and resource
 * files.
 */
#include "preferences/general/OptionRecords.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Memory.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/CDBurnFolders.h"
#include "preferences/general/CombineSittingSettings.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/GeneralAndAdvancedOptions.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/LogFileSettings.h"
#include "preferences/general/SaveFileSettings.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRecordValues.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A run of bytes expected at one offset. Rows list only telling runs, so bytes outside them are
// covered by the length checks alone.
struct tFixedBytes {
    size_t offset;
    Bytes bytes;
};

// A new row adds a case to all three tests. Its change must alter something the stored value
// holds, since both tests that call it first assert a difference.
struct RecordCase {
    const char* name;
    const char* key;
    size_t storedLength;            // of the value the store keeps
    std::vector<tFixedBytes> value; // in the factory value (little-endian stream)
    SInt16 resID;                   // 'Pref' resource of the older file; 0: none
    size_t resourceLength;
    std::vector<tFixedBytes> resource; // in the factory resource
    std::function<void()> change;      // values no factory setter gives
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Gives the characters without a length byte or closing zero; the rows put the length in front
// themselves, as in {11} before "Untitled CD".
Bytes text(const char* characters) {
    return Bytes(characters, characters + std::char_traits<char>::length(characters));
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void changeFolder(tFolderFSSpec& folder) {
    folder.volume = 3;
    // Needs more than 16 bits, so a folder id cut to a short on its way through a store would come
    // back changed.
    folder.parent = 0x12345;
    folder.name.assign("Chosen");
    folder.volumeName.assign("Photos");
}

// The two forms of a record can differ in layout and byte order. In the CD value the disc name
// takes 12 bytes and the first entry follows at once, low byte first; in the resource the name has
// a 32-byte field and the entry's words are high byte first. The upload record is little-endian in
// both: 0x0F, 0x27 is 0x270F, or 9999, and 0xE0, 0x01 is 480.
const std::vector<RecordCase> kRecords = {
    {"GeneralOptions",
     "generalOptionsPrefs",
     2,
     {{0, {1, 0}}},
     5008,
     2,
     {{0, {1, 0}}},
     [] { getMyGeneralPrefs()->speedOrMemory = 0; }},
    {"AdvancedOptions",
     "advancedOptionsPrefs",
     8,
     {{0, {2, 0, 0, 0, 0, 0, 0, 0}}},
     0,
     0,
     {},
     [] {
         *getMyAdvancedPrefs() = {1, 1, -5, 300};
     }},
    {"CDWrite",
     "CDWritePrefs",
     13818,
     {{0, join({{11}, text("Untitled CD"), {3, 0, 3, 0, 5}, text("Print"), {4}, text(".jpg"), {0, 0, 1, 0, 2, 0}})}},
     5049,
     13818,
     {{0, join({{11}, text("Untitled CD")})}, {32, join({{0, 3, 0, 3, 5}, text("Print")})}, {100, {0, 0, 0, 1, 0, 2}}},
     [] {
         tCDWritePrefs& r = *getMyCDWritePrefs();
         r.cdName.assign("Smith Wedding");
         // Changes far into the record, together with reserved bytes, show that the stores carry
         // the whole entry list and not just its start.
         r.entries[40].fileType = 9;
         r.entries[40].extension.assign(".png");
         r.entries[7].reserved[255] = 0x5A;
         r.reserved[0] = 0xA5;
     }},
    {"FloppyWrite",
     "floppyWritePrefs",
     13786,
     {{0, join({{3, 0, 1, 0, 5}, text("Print")})}},
     5066,
     13786,
     {{0, join({{0, 3, 0, 1, 5}, text("Print")})}, {13530 - 330 + 72, {0, 2}}},
     [] {
         // Entries here are 330 bytes each. The row's second run looks into the last one, which
         // starts at 13530 - 330 = 13200, so its word at 72 is at 13272.
         tFloppyWritePrefs& r = *getMyFloppyWritePrefs();
         r.entries[0].baseName.assign("Disk");
         r.entries[12].rotation = 1;
     }},
    {"CombineSitting",
     "combineSittingPrefs",
     262,
     {{0, {0, 0, 1, 0, 1, 0}}},
     5201,
     262,
     {{0, {0, 0, 1, 0, 1, 0}}},
     [] {
         *getMyCombineSittingPrefs() = {1, 4, 10, {7}};
     }},
    {"InternetUpload",
     "internetUploadPrefs",
     1224,
     {{0, {0xF1, 0xD8, 0xF1, 0xD8, 0xFF, 0xFF}}},
     5029,
     1224,
     {{0, {0xF1, 0xD8, 0xF1, 0xD8, 0xFF, 0xFF}},
      {102, {0x94, 0x11, 1, 0}},
      {396, join({{3}, text("kuv")})},
      {428, join({{4}, text("9999")})},
      {460, {0x0F, 0x27}},
      {464, {0xE0, 0x01, 0x80, 0x02}}},
     [] {
         tInternetUploadPrefs& r = *getMyInternetUploadPrefs();
         changeFolder(r.uploadFolder);
         // The setter changes the number and its text together. The assertion needs a function
         // returning void, and a failure leaves only this lambda, not the test that called it.
         ASSERT_TRUE(setMyLocationNumber(42));
         r.resizeForUpload = 1;
         r.uploadWidth = 1024;
         r.emailFlag = 1;
     }},
    {"CDBurn",
     "CDBurnPrefs",
     1236,
     {{0, {0xF1, 0xD8, 0xF1, 0xD8, 0xFF, 0xFF}}},
     5087,
     1236,
     {{102, {0xAE, 0x11, 1, 0}},
      {108, join({{18}, text("Customer CD Folder")})},
      {362 + 102, {0xAF, 0x11, 1, 0}},
      {362 + 108, join({{14}, text("CD Burn Folder")})}},
     [] {
         // The row's offsets put the second folder at 362, right after the first; only the first
         // is changed, so a mix-up of the two would show.
         changeFolder(getMyCDBurnPrefs()->cdBurnFolder);
         getMyCDBurnPrefs()->reserved[511] = 1;
     }},
    {"LogFile",
     "logFilePrefs",
     908,
     {{300, join({{10}, text("Location 1")})}},
     5085,
     908,
     {{0, {0, 0, 0, 0, 0, 0}}, {102, {0xA3, 0x11, 0, 0}}, {362, join({{10}, text("Location 1")})}, {394, {0, 0}}},
     [] {
         // The folder takes 300 bytes in the value and 362 in the resource, so the location name
         // after it sits at a different offset in each.
         changeFolder(getMyLogFilePrefs()->logFolder);
         getMyLogFilePrefs()->locationName.assign("Studio 2");
         getMyLogFilePrefs()->keepPrintLog = 1;
     }},
    {"BarcodeApp",
     "barcodeAPPrefs",
     258,
     {{0, {1, 0, 1, 0, 0, 0, 0}}, {27, {1, 0, 1, 0}}},
     0,
     0,
     {},
     [] {
         tBarcodeAppPrefs& r = *getMyBarcodeAppPrefs();
         r.threeBarcodeIDs = 0;
         r.text.assign("Lincoln High");
         r.firstCaptureDelay = 1.5f;
         r.doDisplayMessageToUser = 1;
         r.barcodeAppMode = 1;
         r.reserved[189] = 9;
     }},
    {"ExternalDisplays",
     "exernalVideoPrefs",
     2442,
     {{0, {1, 0, 1, 0, 2, 0, 1, 0}}},
     5025,
     2442,
     {{0, {1, 0, 1, 0, 2, 0, 1, 0}},
      {8, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 12, 0, 3, 0, 0, 0, 0, 0, 3, 0}},
      {8 + 2 * 154 + 18, {4, 0}},
      {778 + 256, join({{12}, text("Set MonitorA")})}},
     [] {
         tExternalVideoPrefStruct& r = *getMyExternalVideoPref();
         r.shiftDirection = kAskForDisplay;
         r.stamps[4].useFlag = 1;
         // Colour words with the top bit set, here and in the blue below, show that the values
         // pass through as unsigned 16-bit numbers.
         r.stamps[4].textStyle.red = 0xFFFF;
         r.displayNames[3] = Str255("Lobby");
         r.backgroundBlue = 0x8000;
     }},
};

class OptionRecordsTest : public testing::TestWithParam<RecordCase> {
protected:
    // The in-memory stores go in before the records are registered or read. The values are saved
    // last, once the registry is filled, and TearDown restores them before it empties the registry
    // again.
    void SetUp() override {
        fOldDefaults = setUserDefaultsBackend(&fDefaults);
        fInstallations.Install(gResourceForkStorage, &fStorage);
        clearSettingsRegistry();
        registerOptionRecords();
        fSaved = settingsRecordValues();
    }
    void TearDown() override {
        restoreSettingsRecordValues(fSaved);
        clearSettingsRegistry();
        // Files left open by writtenResource belong to the in-memory storage, so they are closed
        // while it is still installed.
        vorn::closeAllResourceFiles();
        fInstallations.Restore();
        setUserDefaultsBackend(fOldDefaults);
    }

    // Gives the bytes the store would keep for the record as it is now, without saving. The key
    // must be registered, and std::get throws if the value is not plain data.
    static Bytes storedValue(const char* key) {
        return std::get<tDefaultsData>(registeredSettingsRecord(key)->makeValue(0));
    }

    static const tOlderPrefRecord& olderRecord(SInt16 id) {
        for (const tOlderPrefRecord& record : olderPrefRecords())
            if (record.id == id)
                return record;
        // A wrong id in a row ends the test with the id in the message, and the function never has
        // to return a reference to nothing.
        throw std::runtime_error("no older record " + std::to_string(id));
    }

    // The record's resource as the older file's writer stores it.
    Bytes writtenResource(SInt16 id) {
        FSpCreateResFile(kFile, fourCC("KUVz"), fourCC("pref"), 0);
        // Permission 3 opens for reading and writing. The opened file becomes the current one,
        // where write() puts the resource and Get1Resource looks for it. It stays open afterwards,
        // and the older-file test relies on that.
        const SInt16 file = FSpOpenResFile(kFile, 3);
        EXPECT_GT(file, 0);
        olderRecord(id).write();
        Handle h = Get1Resource(kPrefResType, id);
        if (h == nullptr)
            return {};
        // The bytes are copied out first, because releasing the resource frees the memory behind
        // the handle.
        Bytes bytes(*h, *h + GetHandleSize(h));
        ReleaseResource(h);
        return bytes;
    }

    static void expectBytes(const Bytes& all, const std::vector<tFixedBytes>& fixed) {
        for (const tFixedBytes& f : fixed) {
            // Keeps the iterators below inside the vector. A failure leaves only this helper, so
            // the calling test goes on.
            ASSERT_LE(f.offset + f.bytes.size(), all.size()) << "at " << f.offset;
            EXPECT_EQ(Bytes(all.begin() + long(f.offset), all.begin() + long(f.offset + f.bytes.size())), f.bytes)
                << "at " << f.offset;
        }
    }

    inline static const std::filesystem::path kFile = "/prefs/VORN-X v13 Prefs";
    CMemoryUserDefaultsBackend fDefaults;
    CMemoryResourceForkStorage fStorage;

private:
    MUserDefaultsBackend* fOldDefaults = nullptr;
    vorn::CInstallations fInstallations;
    tSettingsRecordValues fSaved;
};

TEST_P(OptionRecordsTest, FactoryValueAndResourceHaveTheirLengthsAndFields) {
    const RecordCase& c = GetParam();
    ShownMessages shown;
    // The defaults are empty at this point, so reading them leaves every record at its factory
    // values.
    myNewReadPrefs();
    const Bytes value = storedValue(c.key);
    EXPECT_EQ(value.size(), c.storedLength);
    expectBytes(value, c.value);
    if (c.resID != 0) {
        const Bytes resource = writtenResource(c.resID);
        EXPECT_EQ(resource.size(), c.resourceLength);
        expectBytes(resource, c.resource);
    }
    EXPECT_TRUE(shown.texts().empty());
}

TEST_P(OptionRecordsTest, ChangesSurviveSaveAndFullRead) {
    const RecordCase& c = GetParam();
    ShownMessages shown;
    myNewReadPrefs();
    const Bytes factory = storedValue(c.key);
    c.change();
    const Bytes changed = storedValue(c.key);
    // Without a real difference the checks below would pass even if nothing were stored.
    ASSERT_NE(changed, factory);
    SavePreferences();
    // Looking at the store before the full read tells a failed save from a failed read.
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults(c.key)), changed);
    ReadPreferences();
    EXPECT_EQ(storedValue(c.key), changed);
    EXPECT_TRUE(shown.texts().empty());
}

TEST_P(OptionRecordsTest, ChangesRoundTripThroughTheOlderFile) {
    const RecordCase& c = GetParam();
    if (c.resID == 0)
        GTEST_SKIP() << "kept in the user defaults only";
    myNewReadPrefs();
    c.change();
    const Bytes changed = storedValue(c.key);
    const Bytes resource = writtenResource(c.resID);
    // The change was never saved to the user defaults, so this read brings the factory values
    // back. The next line makes sure of it: a match further down can then come only from the older
    // file.
    myNewReadPrefs();
    ASSERT_NE(storedValue(c.key), changed);
    // Reads from the file that writtenResource left open, as a file of the current version.
    olderRecord(c.resID).read(kCurrentPrefVersion);
    EXPECT_EQ(storedValue(c.key), changed);
    // Writing once more must give the same resource, which also covers bytes that the stored value
    // lays out differently.
    EXPECT_EQ(writtenResource(c.resID), resource);
}

INSTANTIATE_TEST_SUITE_P(Records, OptionRecordsTest, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

} // namespace
