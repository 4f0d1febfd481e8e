/*
 * Checks the start-sitting record: its factory values, the repairs made by
 * validateStartSittingPrefs, the switches for backup destinations, and its two byte forms. The
 * big-endian form has a fixed size and fixed offsets, while the streamed form is little-endian and
 * writes strings only as long as they are. The repairs also look at the input record, so tests set
 * up both global records before they validate. Round trips are compared as big-endian bytes, which
 * covers the whole record at once.
 */
#include "preferences/general/StartSittingSettings.h"

#include "SittingRecordsFixture.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StartSittingSettingsTest : public testing::Test {
protected:
    // Both records are reset because validation reads the source kind, input type and school mode
    // from the input record; values left there would change the results.
    void SetUp() override {
        setMyInputPrefToFactoryDefaults(getMyInputPrefs());
        setMyStartSittingPrefToFactoryDefaults(getMyStartSittingPrefs());
    }
    tStartSittingPrefStruct& prefs() { return *getMyStartSittingPrefs(); }
    tBaseNameStruct& baseName() { return prefs().copyImages.baseName; }
    ScopedSittingRecords fSaved;
};

TEST_F(StartSittingSettingsTest, FactoryValues) {
    EXPECT_EQ(prefs().sittingFolderMode, 3);
    EXPECT_EQ(prefs().cardVolumeName.text(), "UNTITLED");
    EXPECT_EQ(prefs().cardFolderDirID, 2);
    EXPECT_EQ(prefs().fixedFolderName.text(), "Customer Name");
    EXPECT_EQ(prefs().copyImages.copyFolderNames[0].text(), "Raw Image Folder");
    // The default names count from 1 while the array counts from 0, so index 4 holds "Folder 5".
    EXPECT_EQ(prefs().copyImages.copyFolderNames[4].text(), "Folder 5");
    EXPECT_EQ(baseName().scheme, kBaseNameSchemeOriginalName);
    EXPECT_EQ(baseName().custom1UseDate, 1);
    EXPECT_EQ(baseName().digitCount, 3);
    EXPECT_EQ(prefs().backupA.folder.fsSpec.vRefNum, -9999);
    EXPECT_EQ(prefs().backupB.cropWidth, 768);
    EXPECT_EQ(prefs().backupB.cropHeight, 512);
    EXPECT_EQ(prefs().backupA.destinationName.text(), "Untitled Folder");
    EXPECT_FALSE(setMyStartSittingPrefToFactoryDefaults(nullptr));
}

// stored is what goes into the validation; the four numbers after it are what must come out, in
// the order of the last four arguments of baseNameOf.
struct tBaseNameRepairCase {
    const char* name;
    bool schoolMode;
    tBaseNameStruct stored;
    SInt16 numberingMode, existingNameRule, padZeros, digitCount;
};

tBaseNameStruct baseNameOf(SInt16 scheme, SInt16 numbering, SInt16 existing, SInt16 pad, SInt16 digits) {
    tBaseNameStruct record;
    record.scheme = scheme;
    record.numberingMode = numbering;
    record.existingNameRule = existing;
    record.padZeros = pad;
    record.digitCount = digits;
    return record;
}

TEST_F(StartSittingSettingsTest, BaseNameRepair) {
    // A digit count of 0 or 7 becomes 6, while 2 and 4 stay. Modes past their range fall back to
    // 0. The last two rows store the same record: numbering mode 2 stands in school mode, but
    // outside it the mode becomes 0 and the other fields are replaced too, with rule 2, padding 1
    // and 5 digits.
    const tBaseNameRepairCase cases[] = {
        {"digit count 0 becomes 6, not 1", false, baseNameOf(0, 1, 1, 1, 0), 1, 1, 1, 6},
        {"digit count 7 becomes 6", false, baseNameOf(0, 3, 2, 0, 7), 3, 2, 0, 6},
        {"out-of-range modes", false, baseNameOf(4, 4, 3, 2, 4), 0, 0, 0, 4},
        {"date-coded outside school mode", false, baseNameOf(3, 2, 1, 0, 2), 0, 2, 1, 5},
        {"date-coded in school mode", true, baseNameOf(3, 2, 1, 0, 2), 2, 1, 0, 2},
    };
    for (const tBaseNameRepairCase& c : cases) {
        getMyInputPrefs()->schoolPhotographyMode = c.schoolMode ? 1 : 0;
        baseName() = c.stored;
        // Set again for every case, because the previous validation has cleared it.
        baseName().custom1UseLocation = 1;
        validateStartSittingPrefs(&prefs());
        EXPECT_EQ(baseName().numberingMode, c.numberingMode) << c.name;
        EXPECT_EQ(baseName().existingNameRule, c.existingNameRule) << c.name;
        EXPECT_EQ(baseName().padZeros, c.padZeros) << c.name;
        EXPECT_EQ(baseName().digitCount, c.digitCount) << c.name;
        EXPECT_EQ(baseName().custom1UseLocation, 0) << c.name;
    }
}

TEST_F(StartSittingSettingsTest, CopyFlagsFollowTheInputAndStartKind) {
    struct tCase {
        const char* name;
        OSType sourceKind;
        SInt16 inputType;
        SInt16 startKind;
        SInt16 copy, ento;
    };
    // The last two rows differ only in the start kind, yet their flags differ, although the start
    // kind ends as 3 in both. Validation therefore has to work out the flags from the stored start
    // kind before it replaces it.
    const tCase cases[] = {
        {"file source", kFileSourceKind, 2, 3, 1, 0},
        {"tethered camera", kCameraSourceKind, 7, 3, 1, 1},
        {"camera hot folder", kCameraSourceKind, 15, 3, 0, 0},
        {"hot folder, card start", kCameraSourceKind, 15, 1, 1, 1},
    };
    for (const tCase& c : cases) {
        getMyInputPrefs()->sourceKind = c.sourceKind;
        getMyInputPrefs()->inputType = c.inputType;
        prefs().startKind = c.startKind;
        // Both flags start at 0, so an expected 1 can only have been set by the validation.
        prefs().copyImages.copyToSittingFolder = 0;
        prefs().copyImages.entoOption = 0;
        validateStartSittingPrefs(&prefs());
        EXPECT_EQ(prefs().copyImages.copyToSittingFolder, c.copy) << c.name;
        EXPECT_EQ(prefs().copyImages.entoOption, c.ento) << c.name;
        EXPECT_EQ(prefs().startKind, 3) << c.name;
    }
}

// Empty names are filled from the configuration's number, as in "Sitting 10", while a name already
// there, "Weddings", is kept. The current configuration 11 lies past the last one and falls back
// to 1.
TEST_F(StartSittingSettingsTest, RepairOfNamesBackupsAndConfigurations) {
    prefs().folderNameUseLocation = 1;
    prefs().backupA.destinationName = Str31{};
    prefs().backupB.outputKind = 2;
    prefs().currentConfiguration = 11;
    for (short n = 2; n <= kStartSittingConfigurationCount; ++n)
        getNewStartSittingPrefs(n)->configurationName = Str31{};
    getNewStartSittingPrefs(4)->configurationName.assign("Weddings");
    validateStartSittingPrefs(&prefs());
    EXPECT_EQ(prefs().folderNameUseLocation, 0);
    EXPECT_EQ(prefs().backupA.destinationName.text(), "Untitled Folder");
    EXPECT_EQ(prefs().backupB.outputKind, 0);
    EXPECT_EQ(prefs().currentConfiguration, 1);
    EXPECT_EQ(prefs().configurationName.text(), "Sitting 1");
    EXPECT_EQ(getNewStartSittingPrefs(2)->configurationName.text(), "Sitting 2");
    EXPECT_EQ(getNewStartSittingPrefs(4)->configurationName.text(), "Weddings");
    EXPECT_EQ(getNewStartSittingPrefs(10)->configurationName.text(), "Sitting 10");
}

// A destination is on only if its switch holds 5500 plus its own number. Hence 5502 counts in slot
// 2 but not in slot 1, and a plain 1 counts nowhere. Number 6 cannot be switched on, and its slot
// stays 0.
TEST_F(StartSittingSettingsTest, BackupSwitchCountsOnOnlyWithItsOwnValue) {
    prefs().backupSwitches[1] = 5502;
    prefs().backupSwitches[2] = 5502;
    prefs().backupSwitches[3] = 1;
    EXPECT_FALSE(isBackupDestinationOn(1));
    EXPECT_TRUE(isBackupDestinationOn(2));
    EXPECT_FALSE(isBackupDestinationOn(3));
    setBackupDestinationOn(5, true);
    EXPECT_EQ(prefs().backupSwitches[5], 5505);
    setBackupDestinationOn(2, false);
    EXPECT_EQ(prefs().backupSwitches[2], 0);
    setBackupDestinationOn(6, true);
    EXPECT_EQ(prefs().backupSwitches[6], 0);
    // Backup records are numbered from 1 to 10; a number outside that gives null, which a caller
    // must check before using the result.
    EXPECT_EQ(getMyBackUpPrefs(0), nullptr);
    EXPECT_EQ(getMyBackUpPrefs(11), nullptr);
    EXPECT_NE(getMyBackUpPrefs(10), nullptr);
}

TEST_F(StartSittingSettingsTest, BigEndianFormSwapsTheBackupSwitchesAndKeepsStrings) {
    prefs().folderNameText.assign("Smith");
    prefs().backupSwitches[1] = 5501;
    prefs().backupSwitches[3] = 5503;
    prefs().cardFolderDirID = 0x01020304;
    const std::vector<unsigned char> bytes = recordBytes(prefs(), ByteOrder::big);
    ASSERT_EQ(bytes.size(), 2072u);
    // The length byte 5 and five letters fill the bytes 118 to 123. Strings are not swapped, only
    // numbers are.
    EXPECT_EQ(std::string(bytes.begin() + 118, bytes.begin() + 124), "\x05Smith");
    EXPECT_EQ(bytes[36], 0x01);
    // 5501 is 0x157D, element 1 of the switches.
    const std::vector<unsigned char> switch1(bytes.begin() + 1820, bytes.begin() + 1824);
    EXPECT_EQ(switch1, (std::vector<unsigned char>{0x00, 0x00, 0x15, 0x7D}));

    tStartSittingPrefStruct converted = prefs();
    // The text is checked while the numbers are in swapped order; the second call must undo the
    // first exactly, or the bytes would differ from those taken at the start.
    swapFromHost_MyStartSittingPrefStruct(converted, true);
    EXPECT_EQ(converted.folderNameText.text(), "Smith");
    swap_MyStartSittingPrefStruct(converted, true);
    EXPECT_EQ(recordBytes(converted, ByteOrder::big), bytes);
}

TEST_F(StartSittingSettingsTest, SwitchesLeftInLittleEndianOrderAreTakenToo) {
    tStartSittingPrefStruct record = prefs();
    record.backupSwitches[2] = 5502;
    std::vector<unsigned char> bytes = recordBytes(record, ByteOrder::big);
    // As an older little-endian writer stored it: the switch in its own order.
    const unsigned char littleEndian[4] = {0x7E, 0x15, 0x00, 0x00};
    // The switches start at 1816 with four bytes each, so element 2 lies at 1816 + 8. 5502 is
    // 0x157E, which reads as 0x7E150000 when taken as big-endian, and
    // takeBackupSwitchesInEitherOrder has to turn it back after the read.
    std::copy(std::begin(littleEndian), std::end(littleEndian), bytes.begin() + 1816 + 8);
    tStartSittingPrefStruct read;
    readRecord(read, bytes, ByteOrder::big);
    EXPECT_FALSE(read.backupSwitches[2] == 5502);
    takeBackupSwitchesInEitherOrder(read);
    EXPECT_EQ(read.backupSwitches[2], 5502);
    EXPECT_EQ(read.backupSwitches[1], 0);
}

// The bytes are copied into a vector of their own because the buffer ends with this function.
std::vector<unsigned char> streamed(const tStartSittingPrefStruct& record) {
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    writeStartSittingPrefs(stream, record);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST_F(StartSittingSettingsTest, StoredFormRoundTripsEveryField) {
    tStartSittingPrefStruct& record = prefs();
    record.cardFolderPath.assign(std::string(200, 'p'));
    record.copyImages.baseName.custom1Text.assign("Studio");
    record.copyImages.baseName.reserved[127] = 9;
    record.backupB.folder.fsSpec.name.assign("Backups");
    record.backupB.cropWidth = 1200;
    record.backupB.reserved[0] = 7;
    record.backupSwitches[4] = 5504;
    record.reserved[211] = 3;
    record.configurationName.assign("Sitting 1");
    const std::vector<unsigned char> bytes = streamed(record);
    // The fixed form is the upper limit, since a string is streamed with its length and characters
    // but without the unused rest of its field.
    EXPECT_LE(bytes.size(), 2072u);

    tStartSittingPrefStruct read;
    CBufferStream_AC in(std::span<const unsigned char>(bytes.data(), bytes.size()));
    CLittleEndianFilter_AC filtered(in);
    readStartSittingPrefs(filtered, read);
    EXPECT_EQ(recordBytes(read, ByteOrder::big), recordBytes(record, ByteOrder::big));
}

// The field holds 31 characters, so the last one is dropped, but it must still be consumed:
// otherwise the next long would start one byte early and not read as 77. The stream ends after
// that long, so the read throws, and the fields taken before then keep their new values.
TEST_F(StartSittingSettingsTest, StoredStringsLongerThanTheirFieldAreCut) {
    // A 32-character card volume name, as a writer with a longer field stored it.
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC out(buffer);
    out.WriteInteger(1);
    out.WriteInteger(3);
    const std::string name(32, 'V');
    Str255 longName(name);
    out.WriteString(longName);
    out.WriteLong(77);
    const auto bytes = buffer.Bytes();
    const std::vector<unsigned char> copy(bytes.begin(), bytes.end());
    CBufferStream_AC in(std::span<const unsigned char>(copy.data(), copy.size()));
    CLittleEndianFilter_AC filtered(in);
    tStartSittingPrefStruct read = prefs();
    EXPECT_THROW(readStartSittingPrefs(filtered, read), TFailure);
    EXPECT_EQ(read.cardVolumeName.text(), std::string(31, 'V'));
    EXPECT_EQ(read.cardFolderDirID, 77);
}

TEST_F(StartSittingSettingsTest, BackupRecordStoredOrderPutsTheWidthFirst) {
    tBackupFilesStruct record;
    setBackupStructToFactoryDefaults(&record);
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC out(buffer);
    TStartSittingPrefObject::WriteMyBackupFilesStruct(record, out);
    const auto bytes = buffer.Bytes();
    // words 0, 2; long 4; 64 name bytes; empty volume name; three words; "Untitled Folder";
    // ten words; then the width 768 before the height 512.
    const size_t widthAt = 2 + 2 + 4 + 64 + 1 + 6 + 16 + 20;
    ASSERT_GT(bytes.size(), widthAt + 4);
    EXPECT_EQ(bytes[widthAt], 0x00);
    EXPECT_EQ(bytes[widthAt + 1], 0x03);
    EXPECT_EQ(bytes[widthAt + 3], 0x02);
    EXPECT_EQ(bytes.size(), widthAt + 4 + 256);
}

} // namespace
