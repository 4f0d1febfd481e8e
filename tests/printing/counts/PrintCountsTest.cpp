/*
 * Exercises the files that keep print totals, from single words up to two processes counting at
 * once. addToPrintCount writes a file of little-endian words, which the tests then inspect as raw
 * bytes or through getPrintCount, so layout and reading are checked apart. Hand-built files supply
 * old, cut-off and damaged content: reading must leave them untouched, while a count that converts
 * or replaces one keeps a backup. The count folder and the counting program outlive a single test,
 * so the fixture sets both before each test and puts them back afterwards.
 */
#include "printing/counts/PrintCounts.h"
#include "printing/counts/PrintCountFile.h"

#include "platform/files/FileTypes.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/CapturedDiagnostics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty vector, so tests check the size before they index
// into the result.
std::vector<unsigned char> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes when the function returns, so the bytes are written
// out before a test reads the file again.
void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The offset is in bytes and is not checked: four bytes must remain after it. The order is fixed
// to little-endian, so the result does not depend on the host.
UInt32 wordAt(const std::vector<unsigned char>& bytes, size_t offset) {
    return loadNumber<UInt32>(bytes.data() + offset, ByteOrder::little);
}

void putWord(std::vector<unsigned char>& bytes, size_t offset, UInt32 value) {
    storeNumber<UInt32>(bytes.data() + offset, value, ByteOrder::little);
}

// A count file as the old programs left it: version 9904, 16,564 bytes.
std::vector<unsigned char> oldFile(std::map<size_t, UInt32> words) {
    // The version is written before the given words, so an entry for offset 0 would override it.
    // Offsets must stay at or below kPrintCountWordsSize - 4.
    std::vector<unsigned char> bytes(kPrintCountWordsSize, 0);
    putWord(bytes, 0, kPrintCountVersion9904);
    for (const auto& [offset, value] : words)
        putWord(bytes, offset, value);
    return bytes;
}

// gtest builds a new fixture for each test and destroys its members only after TearDown, so the
// previous folder is set again while fFolder still exists.
class PrintCounts : public ::testing::Test {
protected:
    void SetUp() override {
        fFolderBefore = setPrintCountFolder(fFolder.path());
        fProgramBefore = setCountingProgram(tCountingProgram::photoStation);
    }
    void TearDown() override {
        setPrintCountFolder(fFolderBefore);
        setCountingProgram(fProgramBefore);
    }
    // The result is dereferenced without a check, so this needs a count folder for which
    // getPrintCountFile gives a path.
    std::filesystem::path cumulative(bool spooler = false) const { return *getPrintCountFile(spooler, false); }
    // Looks at direct entries only, and in no particular order, so callers use an element only
    // after asserting that there is exactly one. A plain base name as prefix also matches backups
    // and day files.
    std::vector<std::filesystem::path> filesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(fFolder.path()))
            if (entry.path().filename().string().starts_with(prefix))
                found.push_back(entry.path());
        return found;
    }

    TempDir fFolder;
    CCapturedDiagnostics fDiagnostics;

    // The count files' reports, by their text (of the spooler while the spooler counts).
    std::vector<std::string> reports() const {
        std::vector<std::string> texts;
        for (const tDiagnostic& d : fDiagnostics.all())
            if (d.category == eDiagnosticCategory::printing || d.category == eDiagnosticCategory::spooler)
                texts.push_back(d.text);
        return texts;
    }

private:
    std::filesystem::path fFolderBefore;
    tCountingProgram fProgramBefore{};
};

struct tWordCase {
    const char* name;
    short kind, printerType, canvasSlot, quantity;
    std::map<size_t, UInt32> expected; // every other word of the file stays 0
};

// Each case starts from an empty folder, because the fixture is built anew for every parameter.
class PrintCountWords : public PrintCounts, public ::testing::WithParamInterface<tWordCase> {};

TEST_P(PrintCountWords, EachCountGrowsExactlyItsWordsByTheQuantity) {
    const tWordCase& c = GetParam();
    // The second round shows that a count adds to the stored word instead of overwriting it: a
    // quantity of 3 must read 3, then 6.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(addToPrintCount(c.quantity, c.kind, c.printerType, c.canvasSlot, 0, 0), 0);
        const std::vector<unsigned char> bytes = fileBytes(cumulative());
        // No case here uses a package above 31, so the file stays at its smallest size.
        ASSERT_EQ(bytes.size(), kPrintCountHeadSize);
        EXPECT_EQ(wordAt(bytes, 0), kPrintCountVersion);
        // Starts at 4 because word 0 holds the version. Going through all the other words also
        // catches a count that lands in a wrong place.
        for (size_t offset = 4; offset < bytes.size(); offset += 4) {
            const auto it = c.expected.find(offset);
            const UInt32 want = it == c.expected.end() ? 0 : it->second * UInt32(round);
            EXPECT_EQ(wordAt(bytes, offset), want) << "word at " << offset << " after count " << round;
        }
    }
}

// The slot table starts at byte 32 with 41 canvas words per printer type, so printer 8 with canvas
// 5 is word 41 * 8 + 5 = 333, at byte 1364. Printer 99 with canvas 40 is the last slot, word 4099
// at byte 16428, just before the pictures word at 16432. Package n has its word at 16436 + 4 * n,
// which puts package 3 at 16448. A printer of 100 or a canvas of 41 lies outside the table, so
// only the total of the kind grows.
INSTANTIATE_TEST_SUITE_P(
    Offsets, PrintCountWords,
    ::testing::Values(
        tWordCase{"SystemPrintOfPrinter8Canvas5", kCountSystemPrint, 8, 5, 3, {{12, 3}, {32 + 4 * 333, 3}}},
        tWordCase{"PackageThreeOnlyItsWord", kCountPackagePrinted, 3, 0, 2, {{16448, 2}}},
        tWordCase{"DiscOutputCountsKind7AndSlot", kCountDiscOutput, 22, 1, 4, {{28, 4}, {32 + 4 * (41 * 22 + 1), 4}}},
        tWordCase{"PrintToFileKind3", kCountPrintToFile, 17, 40, 1, {{4, 1}, {32 + 4 * (41 * 17 + 40), 1}}},
        tWordCase{"PicturesTakenHaveNoSlot", kCountPicturesTaken, 0, 0, 6, {{16432, 6}}},
        tWordCase{"ChromaKeyOrderHasItsOwnTotal", kCountChromaKeyOrder, 0, 0, 1, {{kPrintCountWordsSize, 1}}},
        tWordCase{"UnknownKindCountsOnlyTheSlot", 12, 99, 40, 2, {{32 + 4 * (41 * 99 + 40), 2}}},
        tWordCase{"SlotOutsideTheTableCountsOnlyTheKind", kCountSpoolerOutput, 100, 41, 2, {{16, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixed words end with package 31, at 16436 + 4 * 31 = 16560. Higher packages go into words
// appended to the file, whose number is stored right after the chroma key total.
TEST_F(PrintCounts, PackagesAbove31GrowTheFileAndKind10LeavesPackage25Alone) {
    ASSERT_EQ(addToPrintCount(5, kCountPackagePrinted, 34, 0, 0, 0), 0);
    ASSERT_EQ(addToPrintCount(1, kCountChromaKeyOrder, 0, 0, 0, 0), 0);
    const std::vector<unsigned char> bytes = fileBytes(cumulative());
    // Counting package 34 appends words for 32 and 33 as well, because a package is found by its
    // position: 34 is the third word, 8 bytes after the head.
    ASSERT_EQ(bytes.size(), kPrintCountHeadSize + 3 * 4);
    EXPECT_EQ(wordAt(bytes, kPrintCountWordsSize + 4), 3u); // words of packages 32 to 34
    EXPECT_EQ(wordAt(bytes, kPrintCountHeadSize + 8), 5u);

    tPrintQuantityInfo record;
    ASSERT_EQ(getPrintCount(&record, false, false), 0);
    EXPECT_EQ(getPackageCount(record, 34), 5u);
    // Package 25 has the word at 16436 + 4 * 25 = 16536. The chroma key order must not show up
    // there, only in its own total.
    EXPECT_EQ(getPackageCount(record, 25), 0u);
    EXPECT_EQ(getKindTotal(record, kCountChromaKeyOrder), 1u);
}

TEST_F(PrintCounts, QuantitiesBelowOneAddNothingAndFullWordsStopRatherThanWrap) {
    tPrintQuantityInfo record;
    // Two below the limit of 32 bits plus one: adding 5 would wrap round to 3, so the total must
    // stop at 0xFFFFFFFF.
    record.words.totalKind1 = 0xFFFFFFFEu;
    addQuantityToRecord(record, 5, kCountSystemPrint, 0, 0);
    EXPECT_EQ(record.words.totalKind1, 0xFFFFFFFFu);
    // Neither the total of the kind nor the slot may move for 0 or a negative quantity. Converted
    // to unsigned, -3 would otherwise add 4294967293.
    addQuantityToRecord(record, 0, kCountBurnedDisc, 22, 1);
    addQuantityToRecord(record, -3, kCountBurnedDisc, 22, 1);
    EXPECT_EQ(record.words.totalKind2, 0u);
    EXPECT_EQ(getPrinterCanvasCount(record, 22, 1), 0u);
}

TEST_F(PrintCounts, EachProgramCountsIntoItsOwnCumulativeAndDayFile) {
    ASSERT_EQ(addToPrintCount(2, kCountSystemPrint, 8, 1), 0);
    // From here on counts go to the spooler's pair of files. TearDown sets the earlier program
    // again, so the switch does not reach other tests.
    setCountingProgram(tCountingProgram::spooler);
    ASSERT_EQ(addToPrintCount(7, kCountSpoolerOutput, 9, 2), 0);

    const std::string today = printCountDateText().toUtf8();
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(fFolder / "Vorn-X Count", &info), noErr);
    EXPECT_EQ(info.creator, fourCC("KUVz"));
    EXPECT_TRUE(info.flags & kIsInvisible);
    EXPECT_TRUE(std::filesystem::exists(fFolder / "Vorn-X Count"));
    EXPECT_TRUE(std::filesystem::exists(fFolder / ("Vorn-X Count" + today)));
    EXPECT_TRUE(std::filesystem::exists(fFolder / "Vorn-Processor Count"));
    EXPECT_TRUE(std::filesystem::exists(fFolder / ("Vorn-Processor Count" + today)));

    // The two programs count different kinds, so a count that landed in the wrong file would show
    // as a nonzero total where 0 is expected.
    tPrintQuantityInfo station, spooler, stationToday;
    ASSERT_EQ(getPrintCount(&station, false, false), 0);
    ASSERT_EQ(getPrintCount(&spooler, true, false), 0);
    ASSERT_EQ(getPrintCountForSpecificDay(&stationToday, printCountDateText(), false), 0);
    EXPECT_EQ(getKindTotal(station, kCountSystemPrint), 2u);
    EXPECT_EQ(getKindTotal(station, kCountSpoolerOutput), 0u);
    EXPECT_EQ(getKindTotal(spooler, kCountSpoolerOutput), 7u);
    EXPECT_EQ(getKindTotal(stationToday, kCountSystemPrint), 2u);
}

// One prepared file with the code getPrintCount must return and the system print total it must
// deliver. Only the unknown version gives an error code; the other unusable files read as zero
// counts with result 0.
struct tReadCase {
    const char* name;
    std::vector<unsigned char> bytes;
    short result;
    UInt32 kind1; // what the read record holds
};

std::vector<unsigned char> unknownVersionFile() {
    std::vector<unsigned char> bytes = oldFile({{12, 9}});
    putWord(bytes, 0, 1234);
    return bytes;
}

std::vector<unsigned char> otherByteOrderFile() {
    std::vector<unsigned char> bytes = oldFile({{12, 9}});
    // Read as little-endian, the version is now 0xB0260000 instead of 9904. The counts behind it
    // must not be taken over, so the 9 at offset 12 reads as 0.
    storeNumber<UInt32>(bytes.data(), kPrintCountVersion9904, ByteOrder::big);
    return bytes;
}

std::vector<unsigned char> damagedPackageCount() {
    std::vector<unsigned char> bytes(kPrintCountHeadSize, 0);
    putWord(bytes, 0, kPrintCountVersion);
    putWord(bytes, 12, 9);
    // The file ends at the head, so no package word backs this number. The read must drop the
    // whole record, including the valid 9 at offset 12.
    putWord(bytes, kPrintCountWordsSize + 4, 0x40000000u); // claims a gigabyte of package words
    return bytes;
}

std::vector<unsigned char> version9903File() {
    std::vector<unsigned char> bytes = oldFile({{12, 9}});
    putWord(bytes, 0, kPrintCountVersion9903);
    return bytes;
}

std::vector<unsigned char> shortOldFile() {
    std::vector<unsigned char> bytes = oldFile({{12, 9}});
    // Version and system print total survive the cut at 100 bytes, but a partial record must count
    // as nothing, so the expected total is 0 and not 9.
    bytes.resize(100);
    return bytes;
}

class PrintCountReads : public PrintCounts, public ::testing::WithParamInterface<tReadCase> {};

TEST_P(PrintCountReads, ReadingLeavesTheFileByteIdentical) {
    const tReadCase& c = GetParam();
    writeBytes(cumulative(), c.bytes);
    const auto before = std::filesystem::last_write_time(cumulative());
    tPrintQuantityInfo record;
    record.words.totalKind2 = 77; // the read clears what the record held
    EXPECT_EQ(getPrintCount(&record, false, false), c.result);
    EXPECT_EQ(getKindTotal(record, kCountSystemPrint), c.kind1);
    EXPECT_EQ(getKindTotal(record, kCountBurnedDisc), 0u);
    EXPECT_EQ(fileBytes(cumulative()), c.bytes);
    // Comparing bytes alone would miss a rewrite with the same content; the modification time
    // shows that too.
    EXPECT_EQ(std::filesystem::last_write_time(cumulative()), before);
    EXPECT_EQ(filesStartingWith("Vorn-X Count").size(), 1u) << "a read made a backup or a new file";
}

INSTANTIATE_TEST_SUITE_P(Files, PrintCountReads,
                         ::testing::Values(tReadCase{"Empty", {}, 0, 0},
                                           tReadCase{"Version9904", oldFile({{12, 9}}), 0, 9},
                                           tReadCase{"Version9903StartsOver", version9903File(), 0, 0},
                                           tReadCase{"OtherByteOrderStartsOver", otherByteOrderFile(), 0, 0},
                                           tReadCase{"UnknownVersion", unknownVersionFile(), -99, 0},
                                           tReadCase{"ShorterThanItsFirstWord", {0x30, 0x26}, 0, 0},
                                           tReadCase{"ShorterThanARecord", shortOldFile(), 0, 0},
                                           tReadCase{"DamagedPackageCount", damagedPackageCount(), 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCounts, ReadingAMissingFileCreatesNothing) {
    tPrintQuantityInfo record;
    // A missing file is no error: the read succeeds and must not create the file. Only the null
    // record below gives -2.
    EXPECT_EQ(getPrintCount(&record, true, true), 0);
    EXPECT_TRUE(std::filesystem::is_empty(fFolder.path()));
    EXPECT_EQ(getPrintCount(nullptr, false, false), -2);
}

TEST_F(PrintCounts, UnknownVersionIsReportedOnceKeptAsideAndReplaced) {
    const std::vector<unsigned char> original = unknownVersionFile();
    writeBytes(cumulative(), original);
    tPrintQuantityInfo record;
    EXPECT_EQ(getPrintCount(&record, false, false), -99);
    // The same file is read twice on purpose: both reads return -99, but only the first may add a
    // report.
    EXPECT_EQ(getPrintCount(&record, false, false), -99);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].find("unknown version (1234)"), std::string::npos) << reports()[0];

    // Only a write may replace the unreadable file. It first keeps the original bytes under a name
    // with the version in it, then starts from zero, so the 9 system prints are not carried over.
    ASSERT_EQ(addToPrintCount(2, kCountBurnedDisc, 22, 3, 0, 0), 0);
    const auto backups = filesStartingWith("Vorn-X Count.v1234-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(fileBytes(backups[0]), original);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_NE(reports()[1].find(backups[0].string()), std::string::npos) << reports()[1];

    ASSERT_EQ(getPrintCount(&record, false, false), 0);
    EXPECT_EQ(getKindTotal(record, kCountBurnedDisc), 2u);
    EXPECT_EQ(getKindTotal(record, kCountSystemPrint), 0u);
}

TEST_F(PrintCounts, Version9904IsConvertedOnceAfterABackupAndKeepsItsCounts) {
    const std::vector<unsigned char> original = oldFile({{12, 9}, {32 + 4 * 333, 9}, {16536, 4}});
    writeBytes(cumulative(), original);

    ASSERT_EQ(addToPrintCount(1, kCountSystemPrint, 8, 5, 0, 0), 0);
    // The first count has already converted the file, so this one finds the current version and
    // must not make a second backup. The totals go from 9 to 10 to 11.
    ASSERT_EQ(addToPrintCount(1, kCountSystemPrint, 8, 5, 0, 0), 0);
    const auto backups = filesStartingWith("Vorn-X Count.v9904-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(fileBytes(backups[0]), original);

    const std::vector<unsigned char> bytes = fileBytes(cumulative());
    EXPECT_EQ(wordAt(bytes, 0), kPrintCountVersion);
    EXPECT_EQ(wordAt(bytes, 12), 11u);
    EXPECT_EQ(wordAt(bytes, 32 + 4 * 333), 11u);
    // The old shared word stays package 25, as the windows showed it.
    EXPECT_EQ(wordAt(bytes, 16536), 4u);
    // This is the chroma key total, which the old layout did not have. It starts at 0 because the
    // 4 in the shared word stays with package 25.
    EXPECT_EQ(wordAt(bytes, kPrintCountWordsSize), 0u);
}

TEST_F(PrintCounts, ShortFileIsKeptAsideAsDamagedAndCountingStartsFromZero) {
    // Three bytes are too few even for the version word, so the backup's name says damaged instead
    // of giving a version.
    writeBytes(cumulative(), {0x30, 0x26, 0x00});
    ASSERT_EQ(addToPrintCount(3, kCountPrintToFile, 17, 1, 0, 0), 0);
    EXPECT_EQ(filesStartingWith("Vorn-X Count.damaged-").size(), 1u);
    tPrintQuantityInfo record;
    ASSERT_EQ(getPrintCount(&record, false, false), 0);
    EXPECT_EQ(getKindTotal(record, kCountPrintToFile), 3u);
}

TEST_F(PrintCounts, SetPrintCountReplacesTheRecordAndLeavesNoTemporaryFiles) {
    ASSERT_EQ(addToPrintCount(5, kCountSystemPrint, 8, 1, 0, 0), 0);
    const tPrintQuantityInfo cleared;
    ASSERT_EQ(setPrintCount(&cleared, false, false), 0);
    tPrintQuantityInfo record;
    ASSERT_EQ(getPrintCount(&record, false, false), 0);
    // Compares the whole record, so a word left over from the five prints counted before would
    // fail here.
    EXPECT_EQ(record, cleared);
    EXPECT_EQ(filesStartingWith(".vorn").size(), 0u);
}

TEST_F(PrintCounts, WithoutAnAbsoluteFolderNothingIsCountedAndTheLossIsReported) {
    // A relative folder that exists from the working folder counts as none: the counts would
    // otherwise land wherever the program was started.
    const std::filesystem::path workingBefore = std::filesystem::current_path();
    // Makes the relative folder below really exist, so that it is refused for being relative and
    // not for being missing.
    std::filesystem::current_path(fFolder.path());
    std::filesystem::create_directory("relative");
    for (const std::filesystem::path& folder : {fFolder / "missing", std::filesystem::path("relative")}) {
        // Clears the reports of the previous folder, so each folder must cause exactly one of its
        // own. The number is checked before the read further down.
        fDiagnostics.clear();
        setPrintCountFolder(folder);
        EXPECT_NE(addToPrintCount(1, kCountSystemPrint, 8, 1, 0, 0), 0) << folder;
        EXPECT_EQ(reports().size(), 1u) << folder;
        tPrintQuantityInfo record;
        EXPECT_EQ(getPrintCount(&record, false, false), -1) << folder;
    }
    EXPECT_TRUE(std::filesystem::is_empty("relative"));
    // Must come after the check above, which resolves the relative path against the working
    // folder, and before the temporary folder goes away.
    std::filesystem::current_path(workingBefore);
}

TEST_F(PrintCounts, TwoProgramsCountingAtOnceLoseNothingAndReadersSeeWholeRecords) {
    constexpr int kCounts = 150;
    // Both children add to the same file, as two copies of a program would, while the parent
    // keeps reading it.
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child has to leave through _exit. Returning would run the rest of the test and the
        // fixture's cleanup a second time, in the folder the parent still uses.
        if (pid == 0) {
            int failures = 0;
            // The fifth argument, 1, selects the spooler's file although the fixture counts as
            // photoStation. Each child uses its own canvas slot, 1 or 2, so a lost count can be
            // traced to one of them.
            for (int i = 0; i < kCounts; ++i)
                failures += addToPrintCount(1, kCountSpoolerOutput, 9, short(child + 1), 1, 0) != 0;
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Counts reads that met a half-written file. Empty is allowed because the first count may not
    // have been stored yet; every other state except current means that a reader saw a partial
    // record.
    int partialReads = 0;
    for (int i = 0; i < 200; ++i) {
        tDecodedPrintCount decoded;
        if (readPrintCountFile(cumulative(true), &decoded) && decoded.state != tCountFileState::empty &&
            decoded.state != tCountFileState::current)
            ++partialReads;
    }
    // Both children must have ended before the totals are read: 150 counts in each slot and 300
    // for the kind.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(partialReads, 0);
    tPrintQuantityInfo record;
    ASSERT_EQ(getPrintCount(&record, true, false), 0);
    EXPECT_EQ(getKindTotal(record, kCountSpoolerOutput), UInt32(2 * kCounts));
    EXPECT_EQ(getPrinterCanvasCount(record, 9, 1), UInt32(kCounts));
    EXPECT_EQ(getPrinterCanvasCount(record, 9, 2), UInt32(kCounts));
    EXPECT_EQ(filesStartingWith(".vorn").size(), 0u);
}

TEST(PrintCountNames, DayFilesFollowTheBaseNameWithoutASpace) {
    EXPECT_EQ(printCountFileName(false, "03-01-2008"), "Vorn-X Count03-01-2008");
    // Without a date the name is that of the cumulative file.
    EXPECT_EQ(printCountFileName(true, nullptr), "Vorn-Processor Count");
    EXPECT_EQ(computeSwappedLong(9904), SInt16(0x0000)); // 0x000026B0 reversed is 0xB0260000
    // Reversed, this is 0x000026B0, whose low 16 bits are 9904. In the line above the low half is
    // zero, so the result is 0.
    EXPECT_EQ(computeSwappedLong(0xB0260000), SInt16(9904));
}

} // namespace
