/*
 * Tests reading and writing the older resource-based settings file against storage held in memory.
 * Most tests build a resource fork by hand, store it as the settings file, open it and let
 * TVorn1000Preferences or a single record reader fill the global settings. Others write the
 * globals out, then decode the stored fork or read it back after clearing them. Between them they
 * pin the big-endian record layout, the accepted versions, the order of the printer flags, the
 * resource numbers and what stays unchanged when a resource is missing or short.
 */
#include "settings/OlderSettingsFile.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Memory.h"
#include "settings/MediaSettingsStream.h"
#include "settings/OlderSettingsResources.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsPassword.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
const std::filesystem::path kFile = "/prefs/VORN-X v13 Prefs";
constexpr const char* kFixturePassword = "Fixture pw 4";

class OlderSettingsFileTest : public ::testing::Test {
protected:
    OlderSettingsFileTest() {
        fInstallations.Install(gResourceForkStorage, &fStorage);
        // Keeps the previous backend, so the destructor can put it back before fDefaults is
        // destroyed; otherwise the global would point at a dead object.
        fOldDefaults = setUserDefaultsBackend(&fDefaults);
    }
    ~OlderSettingsFileTest() override {
        vorn::closeAllResourceFiles();
        setUserDefaultsBackend(fOldDefaults);
        fInstallations.Restore();
    }

    void putResource(vorn::tResourceFork& fork, SInt16 id, Bytes data, std::string name = "fixture") {
        fork.resources[{kPrefResType, id}] = {std::move(name), 0, std::move(data)};
    }
    // Stores the fork as the settings file and opens it.
    void openFork(const vorn::tResourceFork& fork) {
        Bytes bytes;
        ASSERT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
        fStorage.put(kFile, {kPrefFileCreator, kPrefFileType, bytes});
        ASSERT_GT(FSpOpenResFile(kFile, 3), 0);
    }
    void openEmptyFile() { openFork({}); }
    // Decodes the stored bytes anew, so it shows what reached the storage and not what an open
    // file still holds in memory.
    vorn::tResourceFork storedFork() const {
        vorn::tResourceFork fork;
        EXPECT_EQ(vorn::decodeResourceFork(fStorage.find(kFile)->resourceFork, fork), noErr);
        return fork;
    }
    // Records in the file are big-endian whatever the host, so the hand-built ones are encoded
    // that way too.
    static Bytes versionBytes(SInt16 version) {
        tPrefStruct record;
        record.version = version;
        return recordBytes(record, ByteOrder::big);
    }

    CMemoryResourceForkStorage fStorage;
    CMemoryUserDefaultsBackend fDefaults;

private:
    vorn::CInstallations fInstallations;
    MUserDefaultsBackend* fOldDefaults = nullptr;
};

struct tReadStructCase {
    const char* label;
    long resourceLength; // -1: no resource
    short expected;
    // Leading bytes of the record that the read replaces; the rest must keep their fill value.
    long changedBytes;
};

class ReadStructTest : public OlderSettingsFileTest, public ::testing::WithParamInterface<tReadStructCase> {};

// The record is filled with 0x11 and the resource with 0xAB, so each byte shows where it came
// from. A resource of 4 bytes succeeds and changes 4 bytes; one of 200 doesn't fit the 164-byte
// record and gives -2 with nothing changed, as an empty one does. A missing resource gives -1.
TEST_P(ReadStructTest, AnswersAndTouchesOnlyWhatItRead) {
    const tReadStructCase& c = GetParam();
    vorn::tResourceFork fork;
    if (c.resourceLength >= 0)
        putResource(fork, 5012, Bytes(size_t(c.resourceLength), 0xAB));
    openFork(fork);
    unsigned char record[164];
    std::fill(std::begin(record), std::end(record), 0x11);
    EXPECT_EQ(ReadStruct2(record, sizeof record, kPrefResType, 5012), c.expected);
    for (long i = 0; i < long(sizeof record); ++i)
        ASSERT_EQ(record[i], i < c.changedBytes ? 0xAB : 0x11) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Lengths, ReadStructTest,
                         ::testing::Values(tReadStructCase{"Shorter", 4, 0, 4}, tReadStructCase{"Exact", 164, 0, 164},
                                           tReadStructCase{"Longer", 200, -2, 0}, tReadStructCase{"Empty", 0, -2, 0},
                                           tReadStructCase{"Missing", -1, -1, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(OlderSettingsFileTest, ShortStoredRecordKeepsTheFieldsBehindIt) {
    vorn::tResourceFork fork;
    // The first byte sets inUse, the third is the length of the name and ABC follows. The data
    // ends there, so the resolution of 250 set beforehand must survive.
    putResource(fork, 8500, Bytes{1, 0, 3, 'A', 'B', 'C'});
    openFork(fork);
    tNewCanvasSizesVersion14 canvas;
    canvas.resolution = 250;
    EXPECT_EQ(ReadStoredRecord(canvas, kPrefResType, 8500), 0);
    EXPECT_EQ(canvas.inUse, 1);
    EXPECT_EQ(canvas.name.text(), "ABC");
    EXPECT_EQ(canvas.resolution, 250);
}

TEST_F(OlderSettingsFileTest, ReadHandleOnAMissingResourceReleasesTheOldHandle) {
    openEmptyFile();
    Handle held = NewHandle(8);
    // The handle is passed by reference and comes back null, so the caller has nothing left to
    // dispose of.
    EXPECT_EQ(ReadHandle(held, kPrefResType, 5030), nullptr);
    EXPECT_EQ(held, nullptr);
}

// A file written on a big-endian host by an older version: flags in natural order, no marker.
TEST_F(OlderSettingsFileTest, ReadsAHandBuiltOlderFile) {
    vorn::tResourceFork fork;
    putResource(fork, kPrefVersionResID, versionBytes(15), "Version");

    tGeneralSettings general;
    general.printerType = 37;
    general.lamination = 2;
    // Flags are indexed by printer type. Types 2 and 37 sit at opposite ends of their pairs (2, 3)
    // and (36, 37), so a wrong swap would move both.
    general.usePrinter[2] = 1;
    general.usePrinter[37] = 1;
    putResource(fork, kGeneralSettingsResID, recordBytes(general, ByteOrder::big));

    tNewCanvasSizesVersion14 canvas;
    canvas.inUse = 1;
    canvas.name.assign("UP-CX1 4x6");
    canvas.resolution = 403;
    putResource(fork, 8500, recordBytes(canvas, ByteOrder::big));

    tDefaultMediaTypePref media;
    // The two bytes differ, so a value read in the wrong byte order would come out as 0x0302.
    media.entries[1].mediaType = 0x0203;
    putResource(fork, 5093, recordBytes(media, ByteOrder::big));

    tPasswordPrefRecord password;
    password.password.assign(kFixturePassword);
    putResource(fork, kPasswordPrefResID, recordBytes(password, ByteOrder::big));
    openFork(fork);

    TVorn1000Preferences prefs;
    prefs.ReadFile();
    EXPECT_EQ(getMyPrinterType(), 37);
    EXPECT_EQ(gSonyLamination, 2);
    EXPECT_EQ(getUsePrinter(2), 1);
    // Types 3 and 36 are the pair partners of the flags that were set; they would be on if the
    // reader had swapped this unmarked version 15 file.
    EXPECT_EQ(getUsePrinter(3), 0);
    EXPECT_EQ(getUsePrinter(37), 1);
    EXPECT_EQ(getUsePrinter(36), 0);
    EXPECT_EQ(canvasTableOf(37)[0].name.text(), "UP-CX1 4x6");
    EXPECT_EQ(canvasTableOf(37)[0].resolution, 403);
    EXPECT_EQ(getMyUPCX1Prefs()->entries[1].mediaType, 0x0203);
    Str255 typed(kFixturePassword);
    EXPECT_TRUE(LMatchPassword(typed.bytes));
    // After reading, the object reports the current version and not the 15 found in the file.
    EXPECT_EQ(prefs.version(), kCurrentPrefVersion);
}

struct tProvenanceCase {
    const char* label;
    bool marker;
    unsigned char at44;
    unsigned char at45;
    SInt16 version;
    bool pairSwapped;
};

class ProvenanceTest : public ::testing::TestWithParam<tProvenanceCase> {};

TEST_P(ProvenanceTest, DecidesWhetherTheFlagsAreSwappedInPairs) {
    const tProvenanceCase& c = GetParam();
    // The flags start at byte 10 of the stored record and the marker at byte 226, so the flag
    // places for types 44 and 45 are bytes 54 and 55.
    Bytes stored(kStoredSize<tGeneralSettings>, 0);
    if (c.marker)
        std::copy(std::begin(kPairSwappedFlagsMarker), std::end(kPairSwappedFlagsMarker), stored.begin() + 226);
    stored[10 + 44] = c.at44;
    stored[10 + 45] = c.at45;
    EXPECT_EQ(generalSettingsFlagsArePairSwapped(stored, c.version), c.pairSwapped);
}

// The marker decides first. Without it, a flag found at place 44 means natural order and one at
// place 45 means swapped, because type 44 is the last printer and only a swap puts its flag there.
// With both places zero the version decides: 17 counts as swapped, 16 as natural.
INSTANTIATE_TEST_SUITE_P(
    Files, ProvenanceTest,
    ::testing::Values(tProvenanceCase{"Marked", true, 1, 0, 15, true},
                      tProvenanceCase{"UnmarkedType44InNaturalPlace", false, 1, 0, 17, false},
                      tProvenanceCase{"UnmarkedType44InSwappedPlace", false, 0, 1, 15, true},
                      tProvenanceCase{"UnmarkedCurrentVersion", false, 0, 0, 17, true},
                      tProvenanceCase{"UnmarkedOlderVersion", false, 0, 0, 16, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(OlderSettingsFileTest, OldLittleEndianFileReadsItsFlagsBackInPlace) {
    // As the old program on a little-endian host wrote it: pairs swapped, no marker.
    Bytes stored(kStoredSize<tGeneralSettings>, 0);
    // In a swapped file type 2's flag sits in type 3's place. Places 44 and 45 are zero, so
    // version 17 alone makes the reader swap the pairs back.
    stored[10 + 3] = 1; // type 2
    vorn::tResourceFork fork;
    putResource(fork, kPrefVersionResID, versionBytes(17));
    putResource(fork, kGeneralSettingsResID, stored);
    openFork(fork);
    TVorn1000Preferences().ReadFile();
    EXPECT_EQ(getUsePrinter(2), 1);
    EXPECT_EQ(getUsePrinter(3), 0);
}

TEST_F(OlderSettingsFileTest, MissingGeneralSettingsKeepThePrintersOn) {
    // Switches the printers on first; the file then has a version but no general settings, and
    // reading it must not clear the flags.
    setUsePrinterFactoryValues();
    vorn::tResourceFork fork;
    putResource(fork, kPrefVersionResID, versionBytes(17));
    openFork(fork);
    TVorn1000Preferences().ReadFile();
    EXPECT_EQ(getUsePrinter(30), 1);
}

struct tVersionCase {
    const char* label;
    SInt16 version; // 0: no version record
    bool valid;
};

class VersionTest : public OlderSettingsFileTest, public ::testing::WithParamInterface<tVersionCase> {};

// Versions 14 to 17 are accepted, and so is a file with no version record. The false flag keeps
// the backup step out of this test.
TEST_P(VersionTest, AcceptsOnlyReadableVersions) {
    vorn::tResourceFork fork;
    if (GetParam().version != 0)
        putResource(fork, kPrefVersionResID, versionBytes(GetParam().version));
    openFork(fork);
    tPrefStruct record;
    EXPECT_EQ(checkForValidVersionNumber(&record, false), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionTest,
                         ::testing::Values(tVersionCase{"Missing", 0, true}, tVersionCase{"Oldest", 14, true},
                                           tVersionCase{"Current", 17, true}, tVersionCase{"TooOld", 13, false},
                                           tVersionCase{"TooNew", 18, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(OlderSettingsFileTest, FailedVersionTestReadsNothing) {
    vorn::tResourceFork fork;
    putResource(fork, kPrefVersionResID, versionBytes(13));
    tGeneralSettings general;
    // The file says 9 while the global is 1, so a single record read after the failed version
    // check would show.
    general.lamination = 9;
    putResource(fork, kGeneralSettingsResID, generalSettingsBytes(general));
    openFork(fork);
    gSonyLamination = 1;
    EXPECT_FALSE(TVorn1000Preferences().ReadFile());
    EXPECT_EQ(gSonyLamination, 1);
}

// Builds a canvas that can be told from other slots and types: type 37, slot 2 gives "Canvas
// 37/2", layout code 3, resolution 237 and page index 2. A table stored under the wrong number or
// shifted by a slot then fails to compare.
tNewCanvasSizesVersion14 sampleCanvas(SInt16 type, int slot) {
    tNewCanvasSizesVersion14 canvas;
    canvas.inUse = 1;
    canvas.name.assign("Canvas " + std::to_string(type) + "/" + std::to_string(slot));
    canvas.layoutCode = SInt16(slot + 1);
    canvas.resolution = SInt16(200 + type);
    canvas.pageIndex = SInt16(slot % 3);
    canvas.templateFolderID = 0x01020304 + type;
    canvas.templateFileName.assign("template");
    canvas.wrapAround = 1;
    return canvas;
}

TEST_F(OlderSettingsFileTest, WriteThenReadGivesTheSameSettings) {
    openEmptyFile();
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        setUsePrinter(type, UInt8(type % 2));
        // Printer types without canvases have no table and give null.
        if (tNewCanvasSizesVersion14* table = canvasTableOf(type)) {
            for (int slot = 0; slot < kCanvasSlotCount; ++slot)
                table[slot] = sampleCanvas(type, slot);
            // Marks the table as changed so that WriteFile stores it; the write clears the mark
            // again, as the check on type 37 shows.
            setCanvasChanged(type, 1);
        }
    }
    for (SInt16 type : kMediaPrefsPrinterTypes) {
        // Type 9 gets 27 here and -9 in entry 40, which also proves that negative words survive
        // the trip.
        getMediaPrefsOfPrinter(type)->entries[7].mediaType = SInt16(type * 3);
        getMediaPrefsOfPrinter(type)->entries[40].cutChoice = SInt16(-type);
    }
    setMyPrinterType(43);
    gSonyLamination = 3;
    TVorn1000Preferences().WriteFile();
    // Closing the file before reading it again makes the values come from the stored bytes.
    vorn::closeAllResourceFiles();
    EXPECT_EQ(getCanvasChanged(37), 0);

    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        // 7 is neither of the values written, so a flag that isn't read back can't pass by chance.
        // The canvases, media blocks and single settings are overwritten below for the same
        // reason.
        setUsePrinter(type, 7);
        if (tNewCanvasSizesVersion14* table = canvasTableOf(type))
            std::fill(table, table + kCanvasSlotCount, tNewCanvasSizesVersion14{});
    }
    for (SInt16 type : kMediaPrefsPrinterTypes)
        *getMediaPrefsOfPrinter(type) = tDefaultMediaTypePref{};
    setMyPrinterType(1);
    gSonyLamination = 0;

    ASSERT_GT(FSpOpenResFile(kFile, 3), 0);
    TVorn1000Preferences().ReadFile();
    EXPECT_EQ(getMyPrinterType(), 43);
    EXPECT_EQ(gSonyLamination, 3);
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        EXPECT_EQ(getUsePrinter(type), type % 2) << "type " << type;
        if (const tNewCanvasSizesVersion14* table = canvasTableOf(type)) {
            for (int slot = 0; slot < kCanvasSlotCount; ++slot)
                ASSERT_EQ(table[slot], sampleCanvas(type, slot)) << "type " << type << " slot " << slot;
        }
    }
    for (SInt16 type : kMediaPrefsPrinterTypes) {
        EXPECT_EQ(getMediaPrefsOfPrinter(type)->entries[7].mediaType, type * 3) << "type " << type;
        EXPECT_EQ(getMediaPrefsOfPrinter(type)->entries[40].cutChoice, -type) << "type " << type;
    }
}

TEST_F(OlderSettingsFileTest, EveryCanvasAndMediaTypeIsStored) {
    openEmptyFile();
    for (SInt16 type : {37, 38, 39, 41, 42, 43, 44})
        setCanvasChanged(type, 1);
    TVorn1000Preferences().WriteFile();
    const vorn::tResourceFork fork = storedFork();
    for (SInt16 type : {37, 38, 39, 41, 42, 43, 44}) {
        // The resource number of the type's first canvas slot; zero means the type has none, and
        // base + 39 would then be a meaningless number.
        const SInt16 base = getResSaveNumberFromPrinterType(type);
        ASSERT_NE(base, 0) << "type " << type;
        EXPECT_TRUE(fork.resources.contains({kPrefResType, SInt16(base + 39)})) << "type " << type;
    }
    for (SInt16 type : kMediaPrefsPrinterTypes)
        EXPECT_TRUE(fork.resources.contains({kPrefResType, getMediaPrefResIDFromPrinterType(type)})) << type;
    for (SInt16 id : {5093, 5096, 5098, 5103})
        EXPECT_TRUE(fork.resources.contains({kPrefResType, id})) << id;
}

TEST_F(OlderSettingsFileTest, NoTwoRecordsShareAnId) {
    // Each number used in the file goes into one set, and insert reports false for a number
    // already there. A new record whose number falls into a canvas or package range is caught
    // here.
    std::set<SInt16> ids{kPrefVersionResID, kPackageHeaderResID};
    for (const tOlderPrefRecord& record : olderPrefRecords())
        EXPECT_TRUE(ids.insert(record.id).second) << record.id;
    for (SInt16 type = 0; type <= kLastPrinterType; ++type) {
        const SInt16 media = getMediaPrefResIDFromPrinterType(type);
        // Media numbers of the listed types already came in with olderPrefRecords; adding them
        // again would report a clash that isn't one.
        const bool inTable = std::ranges::find(kMediaPrefsPrinterTypes, type) != kMediaPrefsPrinterTypes.end();
        if (media != kNoMediaPrefResID && !inTable) {
            EXPECT_TRUE(ids.insert(media).second) << media;
        }
    }
    // Packages 1 to 100 follow their header.
    for (SInt16 n = 1; n <= 100; ++n)
        EXPECT_TRUE(ids.insert(SInt16(kPackageHeaderResID + n)).second);
    for (SInt16 type = 0; type <= kLastPrinterType; ++type) {
        const SInt16 base = getResSaveNumberFromPrinterType(type);
        // Each canvas table takes a run of numbers from its base upwards, one per slot. Types with
        // base 0 store no canvases and are skipped.
        for (SInt16 slot = 0; base != 0 && slot < kCanvasSlotCount; ++slot)
            EXPECT_TRUE(ids.insert(SInt16(base + slot)).second) << "type " << type << " slot " << slot;
    }
}

TEST_F(OlderSettingsFileTest, PasswordFieldIsWrittenEmpty) {
    Str255 password(kFixturePassword);
    ASSERT_EQ(LSetPassword(password.bytes), 0);
    openEmptyFile();
    TVorn1000Preferences().WriteFile();
    const vorn::tResourceFork fork = storedFork();
    const auto found = fork.resources.find({kPrefResType, kPasswordPrefResID});
    ASSERT_NE(found, fork.resources.end());
    ASSERT_EQ(found->second.data.size(), 287u);
    EXPECT_EQ(found->second.data[1], 0);
    // Searches the whole stored fork and not just the password record, so the text must not turn
    // up in another resource either.
    const Bytes& all = fStorage.find(kFile)->resourceFork;
    const std::string text(kFixturePassword);
    EXPECT_EQ(std::search(all.begin(), all.end(), text.begin(), text.end()), all.end());
}

TEST_F(OlderSettingsFileTest, StoredCanvasKeepsTheSlotsSpareFields) {
    tNewCanvasSizesVersion14 stored = sampleCanvas(37, 0);
    // The file holds 11 and 1.5 in two spare fields, the table 74 and 88. The reader must fill in
    // the named fields and leave the table's own spare values alone.
    stored.spareWord74 = 11;
    stored.spareReals88[0] = 1.5f;
    vorn::tResourceFork fork;
    putResource(fork, 8500, recordBytes(stored, ByteOrder::big));
    openFork(fork);
    tNewCanvasSizesVersion14 table[kCanvasSlotCount];
    table[0].spareWord74 = 74;
    table[0].spareReals88[0] = 88.f;
    table[0].spareWords100[2] = 104;
    TVorn1000Preferences prefs;
    // Only slot 0 has a resource, so the result is -1 although that slot was filled. A null table
    // gives -1 too.
    EXPECT_EQ(prefs.ReadCanvasResourcesVersion14(table, 8500), -1);
    EXPECT_EQ(table[0].name.text(), stored.name.text());
    EXPECT_EQ(table[0].spareWord74, 74);
    EXPECT_EQ(table[0].spareReals88[0], 88.f);
    EXPECT_EQ(table[0].spareWords100[2], 104);
    EXPECT_EQ(prefs.ReadCanvasResourcesVersion14(nullptr, 8500), -1);
}

// Media tables read from the file are repaired by their printer's rule, as those of the store.
TEST_F(OlderSettingsFileTest, MediaTablesAreRepairedAfterReading) {
    struct tCase {
        const char* name;
        SInt16 printerType;
        // Points to the member under test, so one loop can store and check a different word for
        // each printer.
        SInt16 tMediaTypePref::*word;
        SInt16 stored;
        SInt16 expected;
    };
    const tCase cases[] = {
        {"UP-DR150 media 1", 9, &tMediaTypePref::mediaType, 1, 2},
        {"Mitsubishi 3020 media 0", 32, &tMediaTypePref::mediaType, 0, 1},
        {"Noritsu option 4 of 0", 30, &tMediaTypePref::option4, 0, 1},
        {"CHC-S1245 option 7 of 0", 15, &tMediaTypePref::option7, 0, 1},
        {"UP-DR100 has no rule", 21, &tMediaTypePref::mediaType, 0, 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        tDefaultMediaTypePref* live = getMediaPrefsOfPrinter(c.printerType);
        ASSERT_NE(live, nullptr);
        // The live block is global and is put back at the end of each round, before the next case
        // runs.
        const tDefaultMediaTypePref saved = *live;
        tDefaultMediaTypePref stored = saved;
        stored.entries[5].*c.word = c.stored;
        const SInt16 id = getMediaPrefResIDFromPrinterType(c.printerType);
        vorn::tResourceFork fork;
        putResource(fork, id, recordBytes(stored, ByteOrder::big));
        openFork(fork);
        const auto& records = olderPrefRecords();
        // Finds the record by its resource number and calls its reader directly, so the repair is
        // tested without a version record or the rest of ReadFile.
        const auto media = std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.id == id; });
        ASSERT_NE(media, records.end());
        media->read(kCurrentPrefVersion);
        EXPECT_EQ(live->entries[5].*c.word, c.expected);
        *live = saved;
        vorn::closeAllResourceFiles();
    }
}

TEST_F(OlderSettingsFileTest, MediaReaderReplacesTheWholeBlockOrNothing) {
    getMyKodak9810MediaPrefs()->entries[3].mediaType = 5;
    openEmptyFile();
    // With no resource in the file the block stays as it was, and entry 3 keeps its 5.
    readInAssociatedMediaPref(33);
    EXPECT_EQ(getMyKodak9810MediaPrefs()->entries[3].mediaType, 5);

    vorn::tResourceFork fork;
    // Four bytes hold just two big-endian words, 1 and 2, the turn flag and media type of entry 0.
    // Entry 3 must become zero: a short media resource replaces the whole block, whereas a short
    // canvas record keeps the fields behind its data.
    putResource(fork, 5086, Bytes{0, 1, 0, 2});
    // The empty file is closed first, since the new fork is stored under the same path.
    vorn::closeAllResourceFiles();
    openFork(fork);
    readInAssociatedMediaPref(33);
    EXPECT_EQ(getMyKodak9810MediaPrefs()->entries[0].mediaType, 2);
    EXPECT_EQ(getMyKodak9810MediaPrefs()->entries[3].mediaType, 0);
}

} // namespace
