/*
 * Checks the settings records for printing output against one table of cases, then tests their
 * repair rules one by one. Each case carries closures that reset, change and serialize one global
 * record, so the parameterized tests need not know the record's type. A test turns a changed
 * record into bytes, sends it through the store or the swap pair, and compares bytes again. The
 * records are globals, so the fixtures hold a snapshot that undoes the changes, and the
 * parameterized fixture also puts an in-memory defaults backend in place.
 */
#include "preferences/printers/PrintOutputRecords.h"

#include "PrintOutputRecordsSnapshot.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "settings/SettingsRegistry.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// One settings record of this group: its global instance seen as big-endian bytes, and what a
// test does to it.
struct tRecordCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    std::string name;
    // Must match the registered key exactly; the key of the file sets ends in a space.
    std::string key;
    int number = 0; // of a numbered key
    size_t size = 0;
    // Pairs of offset and expected bytes. Bytes between the listed ranges are not compared.
    std::vector<std::pair<size_t, Bytes>> factoryBytes; // fixed bytes of the big-endian factory form
    std::function<void()> setFactory;
    // A field left at its factory value here would pass the store test even if the store dropped
    // it.
    std::function<void()> change;                    // non-factory values in every stored field
    std::function<Bytes()> bigEndian;                // the global record's big-endian form
    std::function<Bytes(ByteOrder)> swappedFromHost; // after swapFromHost_…, in that order; null: no pair
    std::function<bool()> swapsBack;                 // swapFromHost_… then swap_… gives the record again
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so it has
// to stay in the namespace of tRecordCase.
void PrintTo(const tRecordCase& c, std::ostream* os) { *os << c.name; }

// Hides the record type R behind closures. They keep the getter and not the record, so each call
// works on the global as it is at that moment. The two swap functions go together: only fromHost
// is tested for null, and swapsBack calls toHost as well.
template <typename R>
tRecordCase recordCase(std::string name, std::string key, int number, R* (*get)(), std::function<void(R*)> setFactory,
                       std::vector<std::pair<size_t, Bytes>> factoryBytes, std::function<void(R&)> change,
                       void (*fromHost)(R&, bool) = nullptr, void (*toHost)(R&, bool) = nullptr) {
    tRecordCase c;
    c.name = std::move(name);
    c.key = std::move(key);
    c.number = number;
    c.size = kStoredSize<R>;
    c.factoryBytes = std::move(factoryBytes);
    c.setFactory = [get, setFactory] { setFactory(get()); };
    c.change = [get, change] { change(*get()); };
    c.bigEndian = [get] { return recordBytes(*get(), ByteOrder::big); };
    if (fromHost) {
        c.swappedFromHost = [get, fromHost](ByteOrder order) {
            // The conversion runs on a copy, so the global stays unconverted and can still serve
            // as the expected side.
            R copy = *get();
            fromHost(copy, true);
            return recordBytes(copy, order);
        };
        // Both sides are compared as bytes in one fixed order, so a difference can only come from
        // the two swaps.
        c.swapsBack = [get, fromHost, toHost] {
            R copy = *get();
            fromHost(copy, true);
            toHost(copy, true);
            return recordBytes(copy, ByteOrder::big) == recordBytes(*get(), ByteOrder::big);
        };
    }
    return c;
}

std::vector<tRecordCase> recordCases() {
    // In the factory bytes, 0xD8 0xF1 is the big-endian word 0xD8F1 = 55537, which is -9999 as a
    // signed 16-bit number (55537 - 65536). In the printToFile case, 0xFF 0xFF 0xD8 0xF1 is the
    // same -9999 in 32 bits. Texts there start with their length: 5 before "Print", 4 before
    // ".jpg".
    return {
        recordCase<tPrintServerPrefs>(
            "printServer", "printServerPref", 0, getMyPrintServerPrefs, setMyPrintServerPrefToFactoryDefaults,
            {{0, {0xD8, 0xF1, 0, 0, 0, 0}},
             {38, {0, 1, 0, 1, 0, 1}},
             {108, {0xD8, 0xF1}},
             {212, {0, 5}},
             {222, {0, 1}}},
            [](tPrintServerPrefs& r) {
                // Only numbers are set, because the store brings this record's names back empty
                // and the comparison would then fail.
                r.spoolFolder = {-3, 70000};
                r.imagesFolder = {-4, 70001};
                r.jobsFolder = {-5, 70002};
                r.finishedJobsFolder = {-6, 70003};
                r.unknownJobsFolder = {-7, 70004};
                r.backgroundPrinting = 1;
                // Four different bytes, so a swap that moves only some of them, or only within its
                // halves, shows up.
                r.databaseFolder = {-8, 0x01020304};
                r.startSpoolerAutomatically = 0;
                r.spoolerQueueAutoStart = 0;
                r.findOrCreateSpoolFolder = 0;
                r.location.fsSpec.vRefNum = -9;
                r.location.fsSpec.parID = 123456;
                r.spoolerWord210 = 2;
                r.spoolerWord212 = 9;
                r.keepFinishedJobs = 1;
                r.spoolerWord216 = 3;
                r.spoolerWord218 = 4;
                r.hideInBackground = 5;
                r.spoolerWord222 = 6;
            },
            swapFromHost_MyPrintServerPrefs, swap_MyPrintServerPrefs),
        recordCase<tPrintingPrefs>(
            "generalPrinting", "generalPrintingPrefs", 0, getMyPrintingPrefs, setMyPrintingPrefToFactoryDefaults,
            {{0, {0, 1, 0, 0}}, {16, {0, 5, 0, 0, 0, 1, 0, 1}}},
            [](tPrintingPrefs& r) {
                // Each switch goes to the opposite of its factory value, so one that the store
                // loses is still seen at its factory value after reading.
                r.unmarkPrintedImages = 0;
                r.saveListDuringSitting = 1;
                r.askQuantity = 1;
                r.overwriteSavedFiles = 1;
                r.deletePrintedFiles = 1;
                r.printSettingsByte = 1;
                r.showGroupPhotosFirst = 1;
                r.askPackageNumber = 1;
                r.unusedWord16 = 7;
                r.removePrintedImages = 1;
                r.checkEditableTexts = 0;
                r.checkOverlayGraphics = 0;
            },
            swapFromHost_MyPrintingPrefs, swap_MyPrintingPrefs),
        recordCase<tPrintToFilePrefs>("printToFile", "OldPrintToFilePrefs", 0, getMyPrintToFilePrefs,
                                      setMyPrintToFilePrefToFactoryDefaults,
                                      {{0, {0xD8, 0xF1, 0xFF, 0xFF, 0xD8, 0xF1}},
                                       {102, {0x11, 0x95, 0, 1}},
                                       {362, {0, 1, 0, 2, 0, 3, 5, 'P', 'r', 'i', 'n', 't'}},
                                       {400, {4, '.', 'j', 'p', 'g'}},
                                       {436, {0, 1, 0, 0}}},
                                      [](tPrintToFilePrefs& r) {
                                          // This record is stored with its names and reserved
                                          // bytes, so they are changed too. High indexes such as
                                          // 221 and 127 show that the reserved areas are carried
                                          // far beyond their first bytes.
                                          r.folder.volume = -3;
                                          r.folder.parent = 99999;
                                          r.folder.name.assign("Output");
                                          r.folder.volumeName.assign("Photos");
                                          r.folder.createDefault = 0;
                                          r.folder.reservedWord = 4;
                                          r.folder.title.assign("Title");
                                          r.folder.reserved[221] = 9;
                                          r.wantedOrientation = 2;
                                          r.turnDirection = 1;
                                          r.fileType = 9;
                                          r.baseName.assign("School");
                                          r.extension.assign(".PNG");
                                          r.forceOrientation = 1;
                                          r.reservedWord434 = 3;
                                          r.namingMethod = 4;
                                          r.askBaseName = 1;
                                          r.reservedWord440 = 2;
                                          r.reserved[127] = 1;
                                      }),
        recordCase<tPrint2FileSetPref>(
            "print2FileSet2", "print2FileSetPrefs ", 2, +[] { return getMyPrint2FileSetPref(26); },
            [](tPrint2FileSetPref* r) { setMyPrint2FileSetPrefToFactoryDefaults(r, 26); },
            {{0, {0, 2, 0, 0}}, {130, {0, 2}}, {5200, {0, 2}}},
            [](tPrint2FileSetPref& r) {
                // An entry takes 130 bytes, so the factory bytes at 0, 130 and 5200 belong to
                // entries 0, 1 and 40 (40 * 130 = 5200). Each begins with 2, the folder set of
                // printer type 26. The changes touch both ends of the array, one entry between
                // them and the reserved tail.
                r.entries[0] = {4, 1, 1, 1, 0, {}};
                r.entries[40] = {1, 0, 1, 0, 1, {}};
                r.entries[7].reserved[0] = 8;
                r.reserved[255] = 5;
            },
            swapFromHost_AllPrint2FileMediaData, swapAllPrint2FileMediaData),
        recordCase<tPrintCountPrefs>(
            "printCount", "printCountPref", 0, getMyPrintCountPrefs, setMyPrintCountPrefToFactoryDefaults,
            {{0, {0, 0, 0, 0}}},
            [](tPrintCountPrefs& r) {
                // The reserved bytes of this record are not stored, so they are left out here; a
                // change to them would not survive the reset and the reading.
                r.showAtStart = 1;
                r.showAtQuit = 1;
            },
            swapFromHost_MyPrintCountPrefStruct, swap_MyPrintCountPrefStruct),
        recordCase<tChooserPreferences>(
            "osPrinting", "OSPrintCenterPrefs", 0, getMyChooserPrefs, setMyChooserPrefToFactoryDefaults,
            {{0, {0, 0, 0, 72, 0, 1, 0, 0}}, {12, {0, 0, 0}}},
            [](tChooserPreferences& r) {
                r.mirror = 1;
                r.resolution = 300;
                r.turnToPage = 0;
                r.printDialogOnce = 1;
                r.packagePrintsCommand = 1;
                r.runPrinterScript = 1;
                r.alwaysPrintThroughProcessor = 1;
                r.reserved[5] = 6;
            },
            swapFromHost_MyChooserPref, swap_MyChooserPref),
    };
}

class PrintOutputRecords : public testing::TestWithParam<tRecordCase> {
protected:
    // The snapshot member is already built when this runs, so it holds the state from before any
    // change. The backend is replaced first, so whatever the test stores stays in memory and does
    // not reach the user's real defaults.
    void SetUp() override {
        fOldBackend = setUserDefaultsBackend(&fBackend);
        registerPrintOutputRecords();
    }
    // The old backend has to be back before fBackend is destroyed with the fixture, or the global
    // pointer would dangle.
    void TearDown() override { setUserDefaultsBackend(fOldBackend); }

    CPrintOutputRecordsSnapshot fSnapshot;
    ShownMessages fMessages;
    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
};

TEST_P(PrintOutputRecords, FactoryFormHasItsSizeAndValues) {
    const tRecordCase& c = GetParam();
    c.setFactory();
    const Bytes bytes = c.bigEndian();
    // Has to be an ASSERT: the loop below makes iterators from fixed offsets, which would run past
    // the end of a shorter result.
    ASSERT_EQ(bytes.size(), c.size);
    for (const auto& [offset, expected] : c.factoryBytes)
        EXPECT_EQ(Bytes(bytes.begin() + long(offset), bytes.begin() + long(offset + expected.size())), expected)
            << "at " << offset;
}

TEST_P(PrintOutputRecords, StoreKeepsEveryStoredField) {
    const tRecordCase& c = GetParam();
    const tSettingsRecord* record = registeredSettingsRecord(c.key);
    ASSERT_NE(record, nullptr);
    c.setFactory();
    c.change();
    // The bytes are kept before writing, since the reset below wipes the changed values from the
    // global record.
    const Bytes changed = c.bigEndian();
    writeSettingsRecordNumber(*record, c.number, false);
    c.setFactory();
    // Proves that the reset really removed the changes. Without it, a read that did nothing would
    // leave the changed values in place and the test would still pass.
    ASSERT_NE(c.bigEndian(), changed);
    EXPECT_TRUE(readSettingsRecordNumber(*record, c.number));
    EXPECT_EQ(c.bigEndian(), changed);
    // The round trip must also be silent: a message shown to the operator here would mean that the
    // store or the reading complained.
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_P(PrintOutputRecords, StoredValueHasTheKeysLength) {
    const tRecordCase& c = GetParam();
    const tSettingsRecord* record = registeredSettingsRecord(c.key);
    ASSERT_NE(record, nullptr);
    c.change();
    const tDefaultsValue value = record->makeValue(c.number);
    // std::get throws if the value is not raw data, so this also checks the kind of value, not
    // only its length against the key table.
    EXPECT_EQ(std::get<tDefaultsData>(value).size(), findSettingsKeyRow(c.key)->nominalLength);
}

// The swap pair converts every number and nothing else: the converted record, laid out in host
// order, is the big-endian form.
class PrintOutputRecordsSwapPair : public PrintOutputRecords {};

TEST_P(PrintOutputRecordsSwapPair, ConvertsEveryNumber) {
    const tRecordCase& c = GetParam();
    c.change();
    // Take resolution 300, which is 0x012C and 01 2C in big-endian form. Converted it is 0x2C01,
    // and laid out little-endian that is 01 2C again. A number the pair forgets would give 2C 01,
    // and a byte field swapped by mistake would also come out changed.
    EXPECT_EQ(c.swappedFromHost(ByteOrder::little), c.bigEndian());
    // Checks the other direction: a field that only one of the two functions converts would not
    // return to its first value.
    EXPECT_TRUE(c.swapsBack());
}

// The print-to-file settings have no pair: the older file holds them as they lie in memory.
std::vector<tRecordCase> casesWithSwapPair() {
    // Each call builds a fresh table, so the cases can be moved out of it without harm to the list
    // of the other suite.
    std::vector<tRecordCase> cases;
    for (tRecordCase& c : recordCases())
        if (c.swappedFromHost)
            cases.push_back(std::move(c));
    return cases;
}

// This list runs through the tests of the base fixture only. The swap-pair fixture is a class of
// its own so that it can have a shorter list.
INSTANTIATE_TEST_SUITE_P(Records, PrintOutputRecords, testing::ValuesIn(recordCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Records, PrintOutputRecordsSwapPair, testing::ValuesIn(casesWithSwapPair()),
                         [](const auto& info) { return info.param.name; });

class PrintOutputRecordsRules : public testing::Test {
protected:
    CPrintOutputRecordsSnapshot fSnapshot;
};

TEST_F(PrintOutputRecordsRules, RepairsFollowEachRecordsRules) {
    tPrintingPrefs printing;
    // The records in this test are locals, so the repair functions are tried on them without
    // touching the globals.
    setMyPrintingPrefToFactoryDefaults(&printing);
    printing.checkEditableTexts = 2;
    printing.checkOverlayGraphics = -1;
    printing.deletePrintedFiles = 1;
    EXPECT_TRUE(validateMyPrintingPref(&printing));
    // Both a too large and a negative value become 0 here, while the print dialog and page
    // switches further down become 1 from 5 and -2. The repairs are not interchangeable.
    EXPECT_EQ(printing.checkEditableTexts, 0);
    EXPECT_EQ(printing.checkOverlayGraphics, 0);
    EXPECT_EQ(printing.deletePrintedFiles, 0);
    // Deleting printed files is kept only together with removing printed images. Above, with that
    // switch at its factory value, deletePrintedFiles was put back to 0; with it on, the same 1
    // stays.
    printing.removePrintedImages = 1;
    printing.deletePrintedFiles = 1;
    validateMyPrintingPref(&printing);
    EXPECT_EQ(printing.deletePrintedFiles, 1);
    EXPECT_FALSE(validateMyPrintingPref(nullptr));

    tChooserPreferences chooser;
    chooser.printDialogOnce = 5;
    chooser.turnToPage = -2;
    chooser.alwaysPrintThroughProcessor = 5;
    chooser.resolution = 0;
    // Only some fields are repaired: the dialog and page switches become 1, but
    // alwaysPrintThroughProcessor keeps its 5 and resolution its 0. Code that reads those two
    // cannot count on a valid range.
    validateChooserPrefs(&chooser);
    EXPECT_EQ(chooser.printDialogOnce, 1);
    EXPECT_EQ(chooser.turnToPage, 1);
    EXPECT_EQ(chooser.alwaysPrintThroughProcessor, 5);
    EXPECT_EQ(chooser.resolution, 0);

    tPrintServerPrefs server;
    server.keepFinishedJobs = 7;
    validatePrintServerPrefs(&server);
    EXPECT_EQ(server.keepFinishedJobs, 1);

    tPrintToFilePrefs printToFile;
    printToFile.fileType = 1;
    validatePrintToFilePrefs(&printToFile);
    EXPECT_EQ(printToFile.fileType, 3);

    EXPECT_FALSE(setMyPrintServerPrefToFactoryDefaults(nullptr));
    EXPECT_FALSE(setMyPrint2FileSetPrefToFactoryDefaults(nullptr, 25));
    EXPECT_FALSE(validateMyPrintCountPref(nullptr));
}

// Only the numbers of the spool folder settings are stored: its names come back empty and the
// folder is found again through its alias; the reserved bytes stay as they were in memory.
TEST_F(PrintOutputRecordsRules, StoreLeavesWhatItDoesNotHold) {
    // This fixture has no SetUp that registers the records, and the lookups below need them
    // registered.
    registerPrintOutputRecords();
    tPrintServerPrefs& server = *getMyPrintServerPrefs();
    setMyPrintServerPrefToFactoryDefaults(&server);
    server.location.fsSpec.name.assign("Spool");
    server.location.volumeName.assign("Photos");
    // The value is made while both names are set and the record is reset afterwards, so a name
    // found below could only have come out of the value.
    const tDefaultsValue stored = registeredSettingsRecord("printServerPref")->makeValue(0);
    setMyPrintServerPrefToFactoryDefaults(&server);
    EXPECT_EQ(registeredSettingsRecord("printServerPref")->takeValue(stored, 0), "");
    EXPECT_TRUE(server.location.fsSpec.name.empty());
    EXPECT_TRUE(server.location.volumeName.empty());

    tPrintCountPrefs& count = *getMyPrintCountPrefs();
    // The value is made with 0 in the reserved byte and taken back with 42 there. If the value
    // carried that byte, taking it would turn 42 into 0.
    count.reserved[0] = 0;
    const tDefaultsValue countValue = registeredSettingsRecord("printCountPref")->makeValue(0);
    count.reserved[0] = 42;
    EXPECT_EQ(registeredSettingsRecord("printCountPref")->takeValue(countValue, 0), "");
    EXPECT_EQ(count.reserved[0], 42);
}

// A stored value in the form an older program wrote it: little-endian words, padded with zeros.
TEST_F(PrintOutputRecordsRules, ReadPassRepairsWhatTheStoreHeld) {
    CMemoryUserDefaultsBackend backend;
    MUserDefaultsBackend* previous = setUserDefaultsBackend(&backend);
    ShownMessages messages;
    registerPrintOutputRecords();
    Bytes chooser(142, 0);
    // The low byte of the word at offset 2, with the 0 after it as the high byte: 72 read
    // little-endian. Read big-endian, the same two bytes would be 0x4800 = 18432.
    chooser[2] = 72;
    chooser[6] = 5;  // print dialog once
    chooser[12] = 5; // always through the spooler: not checked
    WriteToMyUserDefaults(tDefaultsValue(tDefaultsData(chooser.begin(), chooser.end())), "OSPrintCenterPrefs", false);
    const tSettingsRecord* record = registeredSettingsRecord("OSPrintCenterPrefs");
    ASSERT_TRUE(readSettingsRecord(*record));
    // Repair is a separate call after reading: the store may hold a 5 for the dialog switch, and
    // only validation makes it 1.
    record->validate();
    EXPECT_EQ(getMyChooserPrefs()->printDialogOnce, 1);
    EXPECT_EQ(getMyChooserPrefs()->alwaysPrintThroughProcessor, 5);
    // The local backend dies at the end of this test, so the previous one has to be installed
    // again first.
    setUserDefaultsBackend(previous);
}

} // namespace
