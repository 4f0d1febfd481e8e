/*
 * Checks which source wins when settings are read at start-up, and what an import from an older
 * settings file takes over. The tests lay factory values down first, the older file's resources or
 * a factory list over them, and the store's own values last. Older files are built as resource
 * forks, encoded, and put into an in-memory storage that stands behind the resource calls. A test
 * that wants the factory pass must install completeFactoryPass before it calls ReadPreferences or
 * startSettings. Canvases, media and printer choices are global state, so the fixture saves the
 * registered records' values before a test and puts them back afterwards.
 */
#include "settings/SettingsStartup.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/CanvasModel.h"
#include "settings/CanvasSettingsRegistration.h"
#include "settings/FactoryCanvases.h"
#include "settings/FactoryPreferences.h"
#include "settings/MediaSettingsRegistration.h"
#include "settings/MediaSettingsStream.h"
#include "settings/OlderSettingsFile.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using tValues = std::map<std::string, tDefaultsValue>;

// Asks each registered record to encode its present value, one entry per record number. The
// registry must be filled first, and each record's key needs a row in the key table, because the
// row is used without a check.
tValues recordValues() {
    tValues values;
    for (const tSettingsRecord* record : registeredSettingsRecords())
        for (int number : settingsRecordNumbers(*record))
            values[settingsKeyText(*findSettingsKeyRow(record->key), number)] = record->makeValue(number);
    return values;
}

// Copies the slots into a vector, so that one comparison covers a whole table. The type must have
// a canvas table.
std::vector<tNewCanvasSizesVersion14> tableOf(SInt16 type) {
    return {canvasTableOf(type), canvasTableOf(type) + kCanvasSlotCount};
}

std::vector<tNewCanvasSizesVersion14> startupTableOf(SInt16 type) {
    return {startupFactoryCanvases(type), startupFactoryCanvases(type) + kCanvasSlotCount};
}

// The first printer type with a media block and a media resource in the older file.
SInt16 typeWithMedia() {
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
        if (getMediaPrefsOfPrinter(type) && getMediaPrefResIDFromPrinterType(type) != kNoMediaPrefResID)
            return type;
    // Zero means that no type qualifies; the callers assert against it before they use the result.
    return 0;
}

// Every table from that type on holds the start-up pass's factory canvases.
void expectStartupTablesFrom(SInt16 first) {
    for (SInt16 type = first; type <= kLastPrinterType; ++type) {
        // Types without a canvas table are passed over, as there is nothing to copy from.
        if (hasCanvasTable(type)) {
            EXPECT_EQ(tableOf(type), startupTableOf(type)) << "type " << type;
        }
    }
}

// Tests look for the printer type 3 and the price again after an import. 9.5 has an exact binary
// form, so the price can be compared for equality.
tPrintPackage makePackage(const char* name) {
    tPrintPackage package;
    package.name.assign(name);
    package.upc.assign("42");
    package.itemCount = 1;
    package.items[0] = {3, 2, 1, {}};
    package.price = 9.5f;
    return package;
}

// Counts the reads of resource forks, that is the opens of resource files.
class CCountingStorage final : public MResourceForkStorage {
public:
    OSErr readResourceFork(const std::filesystem::path& file, std::vector<unsigned char>& bytes) override {
        // Counted before the read is tried, so an attempt on a missing or damaged file counts too.
        ++fReads;
        return fFiles.readResourceFork(file, bytes);
    }
    OSErr writeResourceFork(const std::filesystem::path& file, std::span<const unsigned char> bytes) override {
        return fFiles.writeResourceFork(file, bytes);
    }
    OSErr createFile(const std::filesystem::path& file, OSType creator, OSType fileType) override {
        return fFiles.createFile(file, creator, fileType);
    }

    // Open to the tests, which put files here directly without going through the counted calls.
    CMemoryResourceForkStorage fFiles;
    int fReads = 0;
};

class SettingsStartup : public testing::Test {
protected:
    // The in-memory stores go in before the records are registered and read. The snapshot comes
    // after registration because it walks the registry, which is cleared first so that no record
    // of an earlier test is left in it.
    void SetUp() override {
        fOldDefaults = setUserDefaultsBackend(&fDefaults);
        fInstallations.Install(gResourceForkStorage, &fStorage);
        clearSettingsRegistry();
        registerAllSettingsRecords();
        fRecords = recordValues();
        std::copy(std::begin(gCanvasChanged), std::end(gCanvasChanged), fChanged.begin());
    }

    // Undoes SetUp in an order that matters: taking the saved values back needs the registry still
    // filled, so it is cleared afterwards. Resource files are closed while the test's storage is
    // still installed.
    void TearDown() override {
        vorn::closeAllResourceFiles();
        setFactoryPreferences(std::nullopt);
        for (const auto& [key, value] : fRecords)
            takeSettingsValue(key, value);
        // Copied back after the values, so that whatever taking them did to these marks is undone
        // as well.
        std::copy(fChanged.begin(), fChanged.end(), std::begin(gCanvasChanged));
        clearSettingsRegistry();
        fInstallations.Restore();
        setUserDefaultsBackend(fOldDefaults);
    }

    // A fork holds one resource per type and number, so a second call with the same number
    // replaces the first.
    static void putResource(vorn::tResourceFork& fork, SInt16 id, Bytes data) {
        fork.resources[{kPrefResType, id}] = {"fixture", 0, std::move(data)};
    }
    // Encoded big-endian, as the older file holds its records. The 222 comes back as the canvas's
    // resolution, by which a test can recognise it.
    static Bytes canvasBytes(const char* name) {
        tNewCanvasSizesVersion14 canvas;
        InitializeCanvasStructVersion14(&canvas, 222);
        canvas.name = Str31(name);
        canvas.inUse = 1;
        return recordBytes(canvas, ByteOrder::big);
    }
    // Canvases "Old 1" to "Old 40" of the Sony 8800 (type 1, resources 1000 to 1039).
    static void putOldCanvases(vorn::tResourceFork& fork) {
        for (int slot = 0; slot < kCanvasSlotCount; ++slot)
            putResource(fork, SInt16(1000 + slot), canvasBytes(("Old " + std::to_string(slot + 1)).c_str()));
    }
    // Sets two fields of one entry and leaves the rest at their defaults, enough to tell this
    // block from a default one.
    static tDefaultMediaTypePref oldMedia() {
        tDefaultMediaTypePref media;
        media.entries[3].mediaType = 7;
        media.entries[3].cutChoice = 2;
        return media;
    }
    static void putOldMedia(vorn::tResourceFork& fork, SInt16 type) {
        putResource(fork, getMediaPrefResIDFromPrinterType(type), recordBytes(oldMedia(), ByteOrder::big));
    }
    // Package numbers start at 1, since the number is added to the header's resource number and 0
    // would be the header itself.
    static void putPackage(vorn::tResourceFork& fork, SInt16 number, const char* name) {
        putResource(fork, SInt16(kPackageHeaderResID + number), recordBytes(makePackage(name), ByteOrder::big));
    }
    // Takes the highest package number rather than a count; numbers below it may be missing from
    // the fork.
    static void putPackageHeader(vorn::tResourceFork& fork, SInt16 highest) {
        putResource(fork, kPackageHeaderResID,
                    recordBytes(tPackageIdStruct{kPackageIdSignature, fourCC("pack"), highest}, ByteOrder::big));
    }
    void storeFile(const std::filesystem::path& file, const vorn::tResourceFork& fork) {
        Bytes bytes;
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on without the file.
        ASSERT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
        fStorage.fFiles.put(file, {kPrefFileCreator, kPrefFileType, bytes});
    }
    static void storePackages(const std::vector<const char*>& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            tPrintPackage package = makePackage(names[i]);
            // List positions count from 0 and packages from 1, so the first name becomes package
            // 1.
            ASSERT_TRUE(writePackage(&package, short(i + 1), true));
        }
    }
    static std::vector<std::string> packageNames() {
        std::vector<std::string> names;
        for (short n = 1; n <= GetNumberOfPackages(); ++n) {
            tPrintPackage package;
            // A package that cannot be read keeps its place under a marker, so the list stays as
            // long as the number of packages reported.
            names.push_back(GetPackage(n, &package) ? package.name.toUtf8() : "<unreadable>");
        }
        return names;
    }
    // Moves the live values away from what the tests expect, so that a read pass that did nothing
    // would be noticed: the third canvas of types 1 and 7, the chosen printer, printer 5's use and
    // the change marks.
    static void spoilTables() {
        for (SInt16 type : {SInt16(1), SInt16(7)})
            canvasTableOf(type)[2].name = Str31("Spoilt");
        setMyPrinterType(7);
        setUsePrinter(5, 0);
        std::fill(std::begin(gCanvasChanged), std::end(gCanvasChanged), UInt8(0));
    }

    ShownMessages fMessages; // also points the application folder at a temporary folder
    CMemoryUserDefaultsBackend fDefaults;
    CCountingStorage fStorage;
    tValues fRecords;
    // Sized by the number of printer types and filled from gCanvasChanged, so the two must keep
    // the same length.
    std::array<UInt8, kPrinterTypeCount> fChanged{};
    vorn::CInstallations fInstallations;

private:
    MUserDefaultsBackend* fOldDefaults = nullptr;
};

TEST_F(SettingsStartup, AFreshStoreStartsFromFactoryValues) {
    spoilTables();
    // Must come before the read pass, which fills in the factory values through this slot.
    fInstallations.Install(gSettingsFactoryFill, completeFactoryPass);
    ReadPreferences();
    expectStartupTablesFrom(kFirstPrinterType);
    EXPECT_EQ(getMyPrinterType(), kFirstPrinterType) << "no printer chosen becomes the first";
    EXPECT_EQ(getUsePrinter(5), 1);
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
        EXPECT_EQ(getCanvasChanged(type), 1) << "type " << type;
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(SettingsStartup, TheFactoryListFillsOnlyTheKeysTheStoreLacks) {
    // Two 16-bit numbers with the low byte first: 5, 0 is 5 and 2, 0 is 2. The factory list below
    // offers 3 and 1 under the same key.
    const Bytes stored{5, 0, 2, 0}; // printer type 5, canvas 2
    WriteToMyUserDefaults(stored, "generalDefaultsPref", false);
    // Named in the live table just long enough for the record to encode it. spoilTables then
    // renames the same slot, so the name seen at the end must come from the list.
    canvasTableOf(7)[2].name = Str31("From the list");
    const tDefaultsValue listCanvases = registeredSettingsRecord("OutputCanvases ")->makeValue(7);
    // The first key is also in the store and the second is not. So printer type 5 must win over
    // the list's 3, while the canvases are taken from the list.
    setFactoryPreferences(tPropertyListDictionary{{"generalDefaultsPref", propertyListValue(Bytes{3, 0, 1, 0})},
                                                  {"OutputCanvases 07", propertyListValue(listCanvases)}});
    spoilTables();
    fInstallations.Install(gSettingsFactoryFill, completeFactoryPass);
    ReadPreferences();
    EXPECT_EQ(getMyPrinterType(), 5);
    EXPECT_EQ(getCurrentCanvasNumber(), 2);
    // Filling in from the list must not write over the value that the store already had.
    EXPECT_EQ(defaultsData(ReadFromMyUserDefaults("generalDefaultsPref")), stored);
    EXPECT_EQ(canvasTableOf(7)[2].name, Str31("From the list"));
}

TEST_F(SettingsStartup, StartSettingsReadsTheStoreOverTheShippedList) {
    WriteToMyUserDefaults(Bytes{9, 0, 1, 0}, "generalDefaultsPref", false);
    fInstallations.Install(gSettingsFactoryFill, completeFactoryPass); // as the station's wiring does
    startSettings();
    // TearDown removes the factory list after each test, so a list present here was loaded by
    // startSettings.
    EXPECT_NE(factoryPreferences(), nullptr);
    EXPECT_EQ(getMyPrinterType(), 9);
}

TEST_F(SettingsStartup, WithoutTheOlderFileEveryTableKeepsItsFactoryCanvases) {
    // Both calls answer false when there is no older file. That is an ordinary state and no error,
    // so no message is expected either.
    EXPECT_FALSE(doAllPrinterFactorySettings());
    EXPECT_FALSE(copyPrinterCanvasesFromPrefFile(1));
    fInstallations.Install(gSettingsFactoryFill, completeFactoryPass);
    ReadPreferences();
    expectStartupTablesFrom(kFirstPrinterType);
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(SettingsStartup, TheOlderFilesCanvasesAndMediaOverTheFactoryValues) {
    const SInt16 mediaType = typeWithMedia();
    ASSERT_NE(mediaType, 0);
    vorn::tResourceFork fork;
    putOldCanvases(fork);
    putOldMedia(fork, mediaType);
    storeFile(factoryOlderSettingsFile(), fork);
    fInstallations.Install(gSettingsFactoryFill, completeFactoryPass);
    // Limits the count to the read pass itself.
    fStorage.fReads = 0;
    const SInt16 current = CurResFile();
    ReadPreferences();
    EXPECT_EQ(fStorage.fReads, 1) << "the older file is opened once per read pass";
    EXPECT_EQ(canvasTableOf(1)[0].name, Str31("Old 1"));
    EXPECT_EQ(canvasTableOf(1)[39].name, Str31("Old 40"));
    EXPECT_EQ(canvasTableOf(1)[0].resolution, 222);
    // The file has canvases for type 1 alone, so the tables from type 2 on must still be the
    // factory's.
    expectStartupTablesFrom(2);
    // Compared in encoded form, which covers each stored field with one check.
    EXPECT_EQ(recordBytes(*getMediaPrefsOfPrinter(mediaType), ByteOrder::big), recordBytes(oldMedia(), ByteOrder::big));
    EXPECT_EQ(CurResFile(), current) << "the file is closed again";
    EXPECT_TRUE(vorn::resourceChain().empty());
}

TEST_F(SettingsStartup, TheStoreIsReadOverTheOlderFile) {
    vorn::tResourceFork fork;
    putOldCanvases(fork);
    storeFile(factoryOlderSettingsFile(), fork);
    canvasTableOf(1)[0].name = Str31("Stored");
    // Puts the name into the store before the read pass. The older file has "Old 1" for the same
    // slot, so "Stored" shows that the store is read last.
    myWriteOutputCanvases(true);
    fInstallations.Install(gSettingsFactoryFill, completeFactoryPass);
    ReadPreferences();
    EXPECT_EQ(canvasTableOf(1)[0].name, Str31("Stored"));
}

TEST_F(SettingsStartup, ImportTakesEveryPackagePresentAndCountsWhatItTook) {
    // Five packages against the three that the import can take: any left over from the old set
    // would show up in the list of names.
    storePackages({"Store 1", "Store 2", "Store 3", "Store 4", "Store 5"});
    vorn::tResourceFork fork;
    // The highest number is 4, although three of those packages are present.
    putPackageHeader(fork, 4);
    putPackage(fork, 1, "A");
    putPackage(fork, 2, "B");
    putPackage(fork, 4, "D");                                          // 3 is missing
    putResource(fork, SInt16(kPackageHeaderResID + 5), Bytes(100, 1)); // not a package
    putOldCanvases(fork);
    const std::filesystem::path file = "/import/VORN-X v13 Prefs";
    storeFile(file, fork);
    const SInt16 current = CurResFile();
    EXPECT_TRUE(copyPackageResourceFromFile2File(file));
    EXPECT_EQ(packageNames(), (std::vector<std::string>{"A", "B", "D"}));
    tPrintPackage d;
    // The gap at 3 is closed, so the package with number 4 in the file is stored as number 3.
    ASSERT_TRUE(GetPackage(3, &d));
    EXPECT_EQ(d.items[0].printerType, 3);
    EXPECT_EQ(d.price, 9.5f);
    EXPECT_EQ(canvasTableOf(1)[5].name, Str31("Old 6"));
    EXPECT_FALSE(getTMyProgressIndicator()->IsRunning());
    EXPECT_EQ(CurResFile(), current);
    EXPECT_TRUE(vorn::resourceChain().empty());

    // The imported canvases are in the store, so the next read pass keeps them.
    canvasTableOf(1)[5].name = Str31("Changed");
    myReadOutputCanvases();
    EXPECT_EQ(canvasTableOf(1)[5].name, Str31("Old 6"));
}

TEST_F(SettingsStartup, ImportKeepsTheImportedMediaSettingsInTheStore) {
    const SInt16 mediaType = typeWithMedia();
    ASSERT_NE(mediaType, 0);
    vorn::tResourceFork fork;
    putOldMedia(fork, mediaType);
    const std::filesystem::path file = "/import/media";
    storeFile(file, fork);
    ASSERT_TRUE(copyPackageResourceFromFile2File(file));
    *getMediaPrefsOfPrinter(mediaType) = tDefaultMediaTypePref{};
    // The block in memory was just reset to its defaults, so the imported values can return only
    // if the import wrote them to the store.
    myReadMediaPrefs();
    EXPECT_EQ(recordBytes(*getMediaPrefsOfPrinter(mediaType), ByteOrder::big), recordBytes(oldMedia(), ByteOrder::big));
}

struct tKeptCase {
    const char* name;
    std::optional<Bytes> fork; // nothing: no such file
    // The import's return value. It is true for a readable file even when no package could be
    // taken from it.
    bool answer;
    bool message;
};

// googletest finds this by argument lookup when it prints a parameter; without it a failure would
// list the raw bytes of the case.
void PrintTo(const tKeptCase& c, std::ostream* os) { *os << c.name; }

class SettingsStartupKeeps : public SettingsStartup, public testing::WithParamInterface<tKeptCase> {};

// The old packages may be given up only once the import has something to put in their place. The
// canvas renamed in memory must survive as well, since none of these files brings canvases.
TEST_P(SettingsStartupKeeps, ImportThatReadsNoPackageKeepsTheStoredPackages) {
    const tKeptCase& c = GetParam();
    storePackages({"Store 1", "Store 2"});
    const std::filesystem::path file = "/import/file";
    if (c.fork)
        fStorage.fFiles.put(file, {kPrefFileCreator, kPrefFileType, *c.fork});
    canvasTableOf(1)[0].name = Str31("Kept");
    EXPECT_EQ(copyPackageResourceFromFile2File(file), c.answer);
    EXPECT_EQ(packageNames(), (std::vector<std::string>{"Store 1", "Store 2"}));
    EXPECT_EQ(fMessages.texts().size(), c.message ? 1u : 0u);
    EXPECT_EQ(canvasTableOf(1)[0].name, Str31("Kept"));
    EXPECT_FALSE(getTMyProgressIndicator()->IsRunning());
}

// Builds a well-formed fork whose one resource has the number of package 1 but only zero bytes,
// 223 of them. Uses EXPECT because ASSERT cannot be used in a function that returns a value.
Bytes forkWithUnfitPackage() {
    vorn::tResourceFork fork;
    fork.resources[{kPrefResType, SInt16(kPackageHeaderResID + 1)}] = {"", 0, Bytes(223, 0)};
    Bytes bytes;
    EXPECT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
    return bytes;
}

// The file itself cannot be read in the first two cases, which gives false and one message. In the
// last two it can be read but has no package to take, which gives true and no message.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsStartupKeeps,
                         testing::Values(tKeptCase{"MissingFile", std::nullopt, false, true},
                                         tKeptCase{"DamagedFork", Bytes(40, 0xEE), false, true},
                                         tKeptCase{"NoPackages", vorn::emptyResourceForkBytes(), true, false},
                                         tKeptCase{"OnlyAnUnfitPackage", forkWithUnfitPackage(), true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
