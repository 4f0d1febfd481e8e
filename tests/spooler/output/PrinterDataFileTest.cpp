/*
 * Writes printer data files from a page of two pixels and compares them with known bytes. A file
 * is a four-byte header length, the print info record, one 0xEE byte and then the image data,
 * whose form follows from the printer type. The writer fills in width, height and data length in
 * the caller's record, and names the file from the time and the canvas name. Other tests cover
 * names already taken and failures, after which the folder must be empty.
 */
#include "spooler/output/PrinterDataFile.h"

#include "TwoPixelPage.h"
#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTrouble.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Left pixel (10, 20, 30), right pixel (40, 50, 60).
vorn::tOwnedOffscreen twoPixelPage() { return ::twoPixelPage({10, 20, 30}, {40, 50, 60}); }

std::vector<unsigned char> fileBytes(const fs::path& file) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends. The iterators
    // read unformatted, so whitespace bytes are not skipped.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> slice(const std::vector<unsigned char>& bytes, size_t offset, size_t size) {
    // There is no range check: callers first assert that the file is long enough. The casts give
    // the signed offset that iterator arithmetic takes.
    return {bytes.begin() + long(offset), bytes.begin() + long(offset + size)};
}

DateTimeRec morning() {
    DateTimeRec when;
    when.year = 2026, when.month = 3, when.day = 7, when.hour = 9, when.minute = 5, when.second = 3;
    return when;
}

// Width, height, image data form and data length are left at their defaults, for the writer to
// settle from the page and the printer type.
tPrintInfoStruct jobHeader(short printerType) {
    tPrintInfoStruct info;
    info.printerType = printerType;
    info.resolution = 300;
    info.mirror = 1;
    info.color = 1;
    info.printingPreference = 0x0102;
    info.printSettingsVariant = 3;
    info.quantity = 2;
    info.dualOption = 1;
    setPrintInfoText(info.canvasName, "Passport");
    return info;
}

std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (!entry.path().filename().string().starts_with("._")) // the platform's file-kind companions
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct tGoldenCase {
    const char* name;
    short printerType;
    std::vector<unsigned char> formBytes;
    std::vector<unsigned char> imageData;
};

class PrinterDataFileGolden : public ::testing::TestWithParam<tGoldenCase> {};

TEST_P(PrinterDataFileGolden, HeaderAndImageBytes) {
    TempDir dir;
    auto page = twoPixelPage();
    tPrintInfoStruct info = jobHeader(GetParam().printerType);
    fs::path written;
    ASSERT_TRUE(WriteStructureAndOffscreenToFile(&info, page.get(), dir.path(), morning(), &written));
    EXPECT_EQ(written.filename(), "20260307_090503_Passport");

    const auto bytes = fileBytes(written);
    // Length word, record, the 0xEE byte, then two pixels of three bytes each. This is asserted,
    // not just expected, because the slices below would run past the end of a shorter file.
    ASSERT_EQ(bytes.size(), 4u + kPrintInfoLength + 1u + 6u);
    const unsigned char type = static_cast<unsigned char>(GetParam().printerType);
    const std::vector<unsigned char> start = {
        0x00, 0x00, 0x2E, 0x74, // header length 11892
        0xA3, 0x15,             // mark
        0x00, 0x02, 0x00, 0x01, // width 2, height 1
        0x00, type, 0x01, 0x2C, // printer type, 300 dpi
        0x01, 0x00, 0x01, 0x00, // mirror and colour flags: value first
        0x01, 0x02, 0x03, 0x00, // preference word, variant byte first
        0x00, 0x02, 0x00, 0x01, // quantity, dual option
        0x00, 0x00,             // spare
        0x00, 0x00, 0x00, 0x06, // image data length
    };
    // These 32 bytes are the length word and record bytes 0 to 27; the form, at record byte 28,
    // follows directly. Offsets into the record are 4 higher in the file because of the length
    // word.
    EXPECT_EQ(slice(bytes, 0, start.size()), start);
    EXPECT_EQ(slice(bytes, 4 + 28, 4), GetParam().formBytes);
    EXPECT_EQ(slice(bytes, 4 + 11508, 9), (std::vector<unsigned char>{'P', 'a', 's', 's', 'p', 'o', 'r', 't', 0}));
    EXPECT_EQ(bytes[4 + kPrintInfoLength], 0xEE);
    EXPECT_EQ(slice(bytes, 4 + kPrintInfoLength + 1, 6), GetParam().imageData);
    // The finished file must stand alone: a temporary still beside it would show, since only "._"
    // names are passed over.
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"20260307_090503_Passport"});
}

// The same two pixels go out in three orders. In planes a whole colour comes at a time, so blue,
// green, red gives 30 60, 20 50, 10 40; interleaved gives 10 20 30, then 40 50 60. The last
// argument names each case, and the test framework accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(
    ByPrinterType, PrinterDataFileGolden,
    ::testing::Values(tGoldenCase{"KodakPlanesBlueGreenRed", 5, {0x20, 0, 0, 0}, {30, 60, 20, 50, 10, 40}},
                      tGoldenCase{"MitsubishiPlanesRedGreenBlue", 23, {0x04, 0, 0, 0}, {10, 40, 20, 50, 30, 60}},
                      tGoldenCase{"OtherInterleaved", 12, {0x02, 0, 0, 0}, {10, 20, 30, 40, 50, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterImageData, InvertedPlaneForms) {
    auto page = twoPixelPage();
    // Each value is 255 less the colour: red 10 and 40 become cyan 245 and 215. YMC sends the same
    // planes in reverse order, starting from blue.
    EXPECT_EQ(printerImageData(page.get(), kImageDataPlanesCMY),
              (std::vector<unsigned char>{245, 215, 235, 205, 225, 195}));
    EXPECT_EQ(printerImageData(page.get(), kImageDataPlanesYMC),
              (std::vector<unsigned char>{225, 195, 235, 205, 245, 215}));
    // An unknown form gives no data, which the file writer in turn reports as an error.
    EXPECT_TRUE(printerImageData(page.get(), 3).empty());
}

TEST(PrinterDataFile, JPEGFormCarriesTheWholeJPEGFile) {
    TempDir dir;
    auto page = twoPixelPage();
    // Type 30 selects form 1, where the image data is a complete JPEG.
    tPrintInfoStruct info = jobHeader(30);
    fs::path written;
    ASSERT_TRUE(WriteStructureAndOffscreenToFile(&info, page.get(), dir.path(), morning(), &written));
    const auto bytes = fileBytes(written);
    const size_t dataStart = 4 + kPrintInfoLength + 1;
    ASSERT_GT(bytes.size(), dataStart + 2);
    // The size of a JPEG is not known beforehand, so the length the writer put back into the
    // record is compared with what follows the 0xEE byte.
    EXPECT_EQ(info.imageDataLength, bytes.size() - dataStart);
    EXPECT_EQ(slice(bytes, 4 + 28, 4), (std::vector<unsigned char>{1, 0, 0, 0}));
    // 0xFF 0xD8 is the marker that opens a JPEG, so the data starts right at the file's beginning.
    EXPECT_EQ(slice(bytes, dataStart, 2), (std::vector<unsigned char>{0xFF, 0xD8}));
    EXPECT_EQ(folderNames(dir.path()).size(), 1u) << "no scratch JPEG or temporary file left";
}

TEST(PrinterDataFile, SecondFileOfTheSameSecondGetsACountedName) {
    TempDir dir;
    auto page = twoPixelPage();
    tPrintInfoStruct info = jobHeader(12);
    setPrintInfoText(info.canvasName, "Class photo 20x30 glossy");
    fs::path first, second;
    ASSERT_TRUE(WriteStructureAndOffscreenToFile(&info, page.get(), dir.path(), morning(), &first));
    ASSERT_TRUE(WriteStructureAndOffscreenToFile(&info, page.get(), dir.path(), morning(), &second));
    // The date and time with their underscores take 16 characters, and 15 of the canvas name fit,
    // 31 in all. For the second file the name is cut to 25 characters, ending in "Class pho", to
    // make room for _0001.
    EXPECT_EQ(first.filename(), "20260307_090503_Class photo 20x");
    EXPECT_EQ(second.filename(), "20260307_090503_Class pho_0001");
    // Both calls use the same record, page and time, so the contents must match. Values filled in
    // by the first call must not change what the second one writes.
    EXPECT_EQ(fileBytes(first), fileBytes(second)) << "the first file is never replaced";
}

TEST(PrinterDataFile, FinalNameIsOneSafeComponentWithSixDigitTime) {
    DateTimeRec when = morning();
    when.hour = 0;
    // Hour 0 is written as 00, so the time keeps six digits. An empty canvas name becomes a single
    // underscore, which gives the double one at the end of the next name.
    EXPECT_EQ(printerDataFileName(when, "../etc/passwd"), "20260307_000503__.-etc-passwd");
    EXPECT_EQ(printerDataFileName(when, ""), "20260307_000503__");
}

TEST(PrinterDataFile, FailureLeavesNoFileAndReportsAnError) {
    TempDir dir;
    auto page = twoPixelPage();
    tPrintInfoStruct info = jobHeader(12);
    // The writer does not create a missing folder; it fails and leaves the path absent.
    EXPECT_NE(WriteDataToFile(&info, page.get(), dir / "gone", morning()), noErr);
    EXPECT_FALSE(fs::exists(dir / "gone"));

    info.imageDataForm = 3; // no such form
    EXPECT_NE(WriteDataToFile(&info, page.get(), dir.path(), morning()), noErr);
    EXPECT_NE(WriteDataToFile(&info, nullptr, dir.path(), morning()), noErr);
    EXPECT_TRUE(folderNames(dir.path()).empty());
}

// A processed-jobs folder that is full or read-only is the machine's trouble: the writer leaves
// nothing behind, answers the system's code and leaves the telling to the job loop.
TEST(PrinterDataFile, AFolderThatRefusesTheFileIsNotedWithItsReason) {
    TempDir dir;
    auto page = twoPixelPage();
    // A full disk must come back as dskFulErr and a read-only one as wPrErr, so the two causes
    // stay apart for the caller.
    const struct {
        const char* name;
        int error;
        std::initializer_list<vorn::tFileStep> steps;
        OSErr code;
    } cases[] = {
        {"full while writing", ENOSPC, {vorn::tFileStep::write}, dskFulErr},
        {"read-only", EROFS, {}, wPrErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownMessages messages;
        (void)vorn::takeFileTrouble();
        tPrintInfoStruct info = jobHeader(12);
        info.imageDataForm = kImageDataInterleavedRGB;
        // Declared inside the loop, so each case has its own fault, and it is in place before the
        // write starts.
        const vorn::CFolderFault fault(dir.path(), c.error, c.steps);
        EXPECT_EQ(WriteDataToFile(&info, page.get(), dir.path(), morning()), c.code);
        EXPECT_TRUE(messages.texts().empty()) << "no \"Something's wrong\": the loop says it with the reason";
        // The note must carry the system's own error number and the folder, as the returned code
        // alone does not say where the write failed.
        const auto trouble = vorn::takeFileTrouble();
        ASSERT_TRUE(trouble);
        EXPECT_EQ(trouble->folder, dir.path());
        EXPECT_EQ(trouble->error, c.error);
        EXPECT_TRUE(folderNames(dir.path()).empty());
    }
}

} // namespace
