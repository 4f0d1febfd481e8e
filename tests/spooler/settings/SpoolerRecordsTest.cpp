/*
 * Pins down the stored form of the spooler's records: factory values at fixed byte offsets, the
 * repairs validation makes, and the field order of a set written to a stream. The factory cases
 * are a table of deferred builders that one loop runs and compares as big-endian bytes. The stream
 * tests instead write through a little-endian filter, where most texts take only the room they
 * need, so the offsets of the two forms differ.
 */
#include "SpoolerSettingsFixture.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "spooler/settings/DorvaStartupPrefs.h"
#include "spooler/settings/SpoolerPrintServerPrefs.h"

#include <functional>
#include <string>
#include <utility>

namespace {

// One record's factory form: its stored size, words and strings at fixed offsets.
struct tFactoryCase {
    const char* name;
    // A function and not finished bytes, because the table is built before any test runs; the
    // record is made, and its checks are made, inside the test.
    std::function<std::vector<unsigned char>()> factoryBytes;
    size_t size;
    std::vector<std::pair<size_t, int>> words;
    // The offset is that of the length byte; the characters start one byte later.
    std::vector<std::pair<size_t, std::string>> strings;
};

// Each call fills a new record, so no case sees what another left behind. R cannot be deduced from
// a lambda and has to be named by the caller.
template <typename R> std::function<std::vector<unsigned char>()> factoryOf(std::function<void(R*)> setFactory) {
    return [setFactory] {
        R record;
        setFactory(&record);
        return bigEndianBytes(record);
    };
}

std::function<std::vector<unsigned char>()> setFactory(short set) {
    // ASSERT_TRUE returns from the function it stands in and so needs one that returns nothing,
    // which this lambda does.
    return factoryOf<tSpecialPrintToFilePref>(
        [set](tSpecialPrintToFilePref* r) { ASSERT_TRUE(setMyPrintToFileSetPrefsToFactoryDefaults(r, set)); });
}

// A folder starts with the word -9999 and has its alias id 102 bytes in. The CD record's second
// folder starts at 468, so its id lies at 570. The id of set n is 4510 + n, for example 4513 for
// set 3.
const tFactoryCase kFactoryCases[] = {
    {"SpoolerPrintServer",
     factoryOf<tPrintServerPrefs>([](tPrintServerPrefs* r) { setMySpoolerPrintServerPrefToFactoryDefaults(r); }),
     350,
     {{30, 1}, {40, 1}, {214, 0}, {216, 0}, {218, 1}, {222, 0}},
     {}},
    {"PrintToFileSet1",
     setFactory(1),
     726,
     {{0, -9999}, {102, 4511}, {104, 1}, {398, 1}, {400, 2}, {402, 3}, {500, 0}, {502, 1}, {554, 0}},
     {{404, "Print"}, {468, ".jpg"}}},
    {"PrintToFileSet3", setFactory(3), 726, {{102, 4513}}, {}},
    {"PrintToFileSet4", setFactory(4), 726, {{102, 4514}}, {}},
    {"ProcessedJobs",
     factoryOf<tProcessedJobsPrefs>([](tProcessedJobsPrefs* r) { setMyProcessedJobsPrefToFactoryDefaults(r); }),
     618,
     {{0, -9999}, {102, 4502}, {104, 1}},
     {}},
    {"PrintToCD",
     factoryOf<tPrintToCDPref>([](tPrintToCDPref* r) { setMyPrintToCDSetPrefsToFactoryDefaults(r); }),
     1086,
     {{0, -9999},
      {102, 4529},
      {104, 1},
      {362, 1},
      {364, 2},
      {366, 3},
      {464, 0},
      {466, 3},
      {468, -9999},
      {468 + 102, 4530},
      {468 + 104, 1}},
     {{368, "Print"}, {432, ".jpg"}}},
};

TEST(SpoolerRecords, FactoryFormsHoldTheirSizesWordsAndTexts) {
    for (const tFactoryCase& c : kFactoryCases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes = c.factoryBytes();
        // Has to stop the test on a wrong size, since the reads below index the bytes without
        // checking the range.
        ASSERT_EQ(bytes.size(), c.size);
        for (const auto& [offset, word] : c.words)
            EXPECT_EQ(wordAt(bytes, offset), word) << "word at " << offset;
        // For ".jpg" at 468 the byte there is 4 and the text is taken from 469 up to, but not
        // including, 473.
        for (const auto& [offset, text] : c.strings)
            EXPECT_EQ(std::string(bytes.begin() + long(offset) + 1, bytes.begin() + long(offset) + 1 + bytes[offset]),
                      text)
                << "string at " << offset;
    }
}

TEST(SpoolerRecords, FactoryValuesOverwriteEveryByteOfASet) {
    // Dirties fields from the folder at the front to the last reserved byte. A setter that filled
    // in only the fields it knows would leave the 9 in reserved[41] and the two records would
    // differ.
    tSpecialPrintToFilePref dirty;
    dirty.yearbookWord = 7;
    dirty.nameText2.assign("xx");
    dirty.reserved[41] = 9;
    dirty.folder.reserved[0] = 5;
    ASSERT_TRUE(setMyPrintToFileSetPrefsToFactoryDefaults(&dirty, 2));
    tSpecialPrintToFilePref clean;
    ASSERT_TRUE(setMyPrintToFileSetPrefsToFactoryDefaults(&clean, 2));
    EXPECT_EQ(bigEndianBytes(dirty), bigEndianBytes(clean));
}

TEST(SpoolerRecords, FactorySettersRefuseWhatIsNoRecord) {
    tSpecialPrintToFilePref set;
    EXPECT_FALSE(setMyPrintToFileSetPrefsToFactoryDefaults(nullptr, 1));
    EXPECT_FALSE(setMyPrintToFileSetPrefsToFactoryDefaults(&set, 0));
    EXPECT_FALSE(setMyPrintToFileSetPrefsToFactoryDefaults(&set, 5));
    EXPECT_FALSE(setMyProcessedJobsPrefToFactoryDefaults(nullptr));
    EXPECT_FALSE(setMyPrintToCDSetPrefsToFactoryDefaults(nullptr));
    EXPECT_FALSE(setMySpoolerPrintServerPrefToFactoryDefaults(nullptr));
    for (short set : {0, 5, -1})
        EXPECT_EQ(getMyPrintToFileSetPrefs(set), nullptr) << set;
    // Sets are numbered from 1 but lie in an array from 0, so set 4 is element 3; 0, 5 and -1 give
    // null and no neighbouring memory.
    EXPECT_EQ(getMyPrintToFileSetPrefs(1), getMyPrintToFileSetPrefsAll());
    EXPECT_EQ(getMyPrintToFileSetPrefs(4), getMyPrintToFileSetPrefsAll() + 3);
}

TEST(SpoolerRecords, TheUnreadStartupRecordKeepsItsOlderSize) {
    EXPECT_EQ(bigEndianBytes(tDorvaStarupPrefs{}).size(), 730u);
}

struct tFormatCase {
    SInt16 stored;
    SInt16 validated;
};

TEST(SpoolerRecords, ASetFormatBelowTwoBecomesJpeg) {
    // The limit lies between 1 and 2: 1 becomes 3 while 2 stays, and 8 shows that higher formats
    // are left alone.
    for (const tFormatCase c : {tFormatCase{-4, 3}, {0, 3}, {1, 3}, {2, 2}, {8, 8}}) {
        tSpecialPrintToFilePref set;
        set.fileType = c.stored;
        validatePrintToFileSetPrefs(&set);
        EXPECT_EQ(set.fileType, c.validated) << c.stored;
    }
    // Null is accepted; the test passes here simply by the call coming back.
    validatePrintToFileSetPrefs(nullptr);
}

// A stored or imported record whose alias id names another folder would save its folder's alias
// over that folder's at the next folder choice.
TEST_F(SpoolerSettingsTest, ValidationGivesEveryFolderItsOwnAliasIdBack) {
    // All folders get the same foreign id first, so each different id expected below can only have
    // come from validation.
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        getMyPrintToFileSetPrefs(set)->folder.aliasID = 4506;
    getMyProcessedJobsPrefs()->folder.aliasID = 4506;
    getMyPrintToCDSetPrefs()->folder.aliasID = 4506;
    getMyPrintToCDSetPrefs()->secondFolder.aliasID = 4506;
    validateAllPrintToFileSetPrefs();
    validateProcessedJobsPrefs(getMyProcessedJobsPrefs());
    validatePrintToCDSetPrefs(getMyPrintToCDSetPrefs());
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        EXPECT_EQ(getMyPrintToFileSetPrefs(set)->folder.aliasID, 4510 + set);
    EXPECT_EQ(getMyProcessedJobsPrefs()->folder.aliasID, 4502);
    EXPECT_EQ(getMyPrintToCDSetPrefs()->folder.aliasID, 4529);
    EXPECT_EQ(getMyPrintToCDSetPrefs()->secondFolder.aliasID, 4530);
}

// A set with a distinct value in every field the stored order carries.
tSpecialPrintToFilePref distinctSet() {
    tSpecialPrintToFilePref set;
    set.folder.volume = -3;
    set.folder.parent = 0x01020304;
    set.folder.name.assign("Out");
    set.folder.volumeName.assign("Disk");
    set.folder.aliasID = 4512;
    set.folder.createDefault = 1;
    set.folder.reservedWord = 6;
    set.folder.title.assign("Pick");
    set.predefinedStringsFlag = 1;
    set.yearbookFolderName.assign("Year");
    set.yearbookWord = 7;
    set.orientation = 2;
    set.turnDirection = 1;
    set.fileType = 8;
    set.baseName.assign("Base");
    set.extension.assign(".PSD");
    set.forceOrientation = 1;
    set.method = 4;
    set.nameFromFields = 1;
    set.nameField1 = 2;
    set.nameField2 = 3;
    set.nameField3 = 4;
    set.nameField4 = 5;
    set.nameText1.assign("-");
    set.nameText2.assign("_");
    // Fills all eight characters, and the next text is empty, so both ends of the length range go
    // through the stream.
    set.nameText3.assign("12345678");
    set.nameText4.assign("");
    set.propertiesSwitch = 1;
    set.imageFolderPath.assign("Path");
    set.imageFolderName.assign("Name");
    // Marks the first and the last reserved byte, which lets the stream test find both ends of the
    // block.
    set.reserved[0] = 0xAA;
    set.reserved[41] = 0xBB;
    return set;
}

// Gives the set's stream form with the low byte of each number first. The bytes are copied out
// because the buffer ends with this function.
std::vector<unsigned char> streamed(const tSpecialPrintToFilePref& set) {
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC stream(buffer);
    writePrintToFileSetPref(stream, set);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST(SpoolerRecords, ASetStreamsItsFieldsInTheStoredOrderAndBack) {
    const tSpecialPrintToFilePref set = distinctSet();
    const std::vector<unsigned char> bytes = streamed(set);
    // Little-endian numbers; the folder name as 64 raw bytes; strings with their length byte.
    const std::vector<std::pair<size_t, std::vector<unsigned char>>> expected = {
        {0, {0xFD, 0xFF}},
        {2, {0x04, 0x03, 0x02, 0x01}},
        {6, {3, 'O', 'u', 't'}},
        {70, {4, 'D', 'i', 's', 'k'}},
        {75, {0xA0, 0x11, 1, 0, 6, 0}},
        {81, {4, 'P', 'i', 'c', 'k', 1, 0, 4, 'Y', 'e', 'a', 'r', 7, 0, 2, 0, 1, 0, 8, 0, 4, 'B', 'a', 's', 'e'}},
    };
    for (const auto& [offset, part] : expected)
        EXPECT_TRUE(std::equal(part.begin(), part.end(), bytes.begin() + long(offset))) << "at " << offset;
    EXPECT_EQ(bytes[6 + 4], 0); // the rest of the name's 64 bytes travels as it is
    EXPECT_EQ(bytes.back(), 0xBB);
    // The reserved block is 42 bytes long and comes last, so its first byte is 42 from the end.
    EXPECT_EQ(bytes[bytes.size() - 42], 0xAA);

    CBufferStream_AC in(bytes.data(), bytes.size());
    CLittleEndianFilter_AC stream(in);
    tSpecialPrintToFilePref back;
    readPrintToFileSetPref(stream, back);
    EXPECT_EQ(bigEndianBytes(back), bigEndianBytes(set));
    // Reading has to use up exactly what writing produced; a field skipped or read twice would
    // show here even if the values agreed.
    EXPECT_EQ(in.GetPosition(), bytes.size());
}

TEST(SpoolerRecords, ASetStaysWithinItsNominalLengthAtItsLongestTexts) {
    tSpecialPrintToFilePref set = distinctSet();
    // Texts stream with only the characters they hold, so the length varies and is greatest with
    // each text full: 63, 31 or 8 characters by type. The folder's own name is left out because it
    // takes 64 bytes whatever it holds.
    const std::string longest(63, 'x');
    for (Str31* text : {&set.folder.volumeName, &set.folder.title, &set.yearbookFolderName, &set.extension})
        text->assign(longest.substr(0, 31));
    for (Str63* text : {&set.baseName, &set.imageFolderPath, &set.imageFolderName})
        text->assign(longest);
    for (PascalString<8>* text : {&set.nameText1, &set.nameText2, &set.nameText3, &set.nameText4})
        text->assign("12345678");
    EXPECT_LE(streamed(set).size(), 726u);
}

} // namespace
