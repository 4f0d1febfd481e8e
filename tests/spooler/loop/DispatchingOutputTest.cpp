/*
 * Sends small grey pages through TDispatchingOutput and checks the files left on disk, the result
 * code and the reason text. The base fixture sets up one job that is written as a printer data
 * file into the Processed folder, and the tests change single header fields before they call
 * OutputPage(). The derived fixture turns the same job into plain print to file and moves the
 * working folder elsewhere, so that a page written to a relative path would be noticed. Counting
 * program, count folder and working folder belong to the whole process, so SetUp() saves them and
 * TearDown() puts them back.
 */
#include "spooler/loop/DispatchingOutput.h"

#include "../jobs/SpoolTreeFixture.h"
#include "PrintToFileFolderSetting.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "printing/counts/PrintCounts.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/view/SpoolerPrintView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderStart = 4;
// From here to the end of the file there is nothing but pixels of three bytes each; the expected
// file size and the pixel offsets both build on that.
constexpr size_t kImageStart = 11897;

class DispatchingOutputTest : public SpoolTree {
protected:
    void SetUp() override {
        SpoolTree::SetUp();
        // The call returns the program set before, which TearDown() needs to restore it.
        fOldCounting = setCountingProgram(tCountingProgram::spooler);
        // written() uses the throwing directory iterator, so the folder has to exist even in tests
        // that expect no file.
        fs::create_directories(processed());
        tJobFileHeader& h = fJob.file.header;
        h.printerType = 9; // Sony UP-DR150: fixed sizes by media type
        h.resolution = 100;
        h.quantity = 1;
        h.inColor = 1;
        h.canvasName = Str31::fromUtf8("Wallet");
        h.media.media.mediaType = 4; // 1728 × 1210
        // Red alone is raised, so an adjusted pixel can be told from an untouched one by comparing
        // its red and green bytes.
        h.color.sony.colorAdjust.values[kUpdRedSlot].value = 20;
        fView.SetCurrentImageName("IMG_0007", "JPG");
        fOutput.SetPrintView(&fView);
    }
    void TearDown() override {
        setCountingProgram(fOldCounting);
        SpoolTree::TearDown();
    }
    fs::path processed() const { return fDir / "Processed"; }

    // The printer data files; their side files (type and creator) are hidden.
    std::vector<fs::path> written() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(processed()))
            if (entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
        return files;
    }
    static std::vector<unsigned char> bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened gives an empty vector, which the size check catches before
        // a byte is indexed.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static unsigned wordAt(const std::vector<unsigned char>& bytes, size_t offset) {
        // Big-endian: the bytes 0x06 and 0xC0 give 0x0600 + 0xC0 = 1728. The offset is not
        // checked, so the size of the file has to be asserted first.
        return unsigned(bytes[offset] << 8 | bytes[offset + 1]);
    }

    tSpoolerJob fJob;
    // Declared before fOutput and therefore destroyed after it, so the pointer handed over in
    // SetUp() outlives its user.
    TSpoolerPrintView fView{images()};
    TDispatchingOutput fOutput{tDispatchFolders{processed(), {}, {}}, false};
    CUnrecordedOutput fJournal;
    tCountingProgram fOldCounting{};
};

TEST_F(DispatchingOutputTest, PrinterDataFileHasThePrintersSizeRecordsAndColour) {
    struct Case {
        const char* name;
        SInt16 width, height;
    };
    // A landscape page is centred as it is; a portrait one is turned first.
    for (const Case c : {Case{"landscape", 300, 200}, Case{"portrait", 200, 300}}) {
        // Both cases share the folder; what the first one wrote, side files included, has to go
        // before exactly one file can be expected again.
        for (const auto& old : fs::directory_iterator(processed()))
            fs::remove(old.path());
        // A Rect lists top, left, bottom, right, so the height comes before the width.
        const Rect bounds{0, 0, c.height, c.width};
        vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0x8080, 0x8080, 0x8080}));
        ASSERT_EQ(fOutput.OutputPage(page.get(), fJob, fJournal), kJobStepOK)
            << c.name << ": " << fOutput.LastResult().reason;
        const std::vector<fs::path> files = written();
        ASSERT_EQ(files.size(), 1u) << c.name;
        const std::vector<unsigned char> bytes = bytesOf(files[0]);
        // 1728 × 1210 × 3 = 6,272,640 bytes of pixels, in both cases, because the media type sets
        // the size and not the drawn page. It is an assertion because the reads below index
        // straight into the bytes.
        ASSERT_EQ(bytes.size(), kImageStart + 1728u * 1210u * 3u) << c.name;
        EXPECT_EQ(wordAt(bytes, kHeaderStart + 2), 1728u) << c.name;
        EXPECT_EQ(wordAt(bytes, kHeaderStart + 4), 1210u) << c.name;
        EXPECT_EQ(wordAt(bytes, kHeaderStart + 6), 9u) << c.name;
        EXPECT_EQ(wordAt(bytes, kHeaderStart + 698 + 2), 4u) << c.name << ": the job's media type";
        // A string built from a bare pointer ends at the first zero byte, so this also requires
        // the name to be terminated right after its last digit.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[kHeaderStart + 11636])), "IMG_0007") << c.name;
        // The page's middle carries the Sony record's extra red; green is untouched.
        const size_t middle = kImageStart + (605u * 1728u + 864u) * 3u;
        // Row 605, column 864 is the centre of a 1728 × 1210 page, which lies inside the drawn
        // page in both orientations.
        EXPECT_GT(bytes[middle], 0x80) << c.name;
        EXPECT_EQ(bytes[middle + 1], 0x80) << c.name;
        // The border outside the centred page is white.
        EXPECT_EQ(bytes[kImageStart + 1], 0xFF) << c.name;
    }
}

TEST_F(DispatchingOutputTest, RefusedColourSettingsLeaveNoFileAndFailTheJob) {
    fJob.file.header.color.sony.colorAdjust.values[kUpdGammaSlot].value = 40;
    const Rect bounds{0, 0, 200, 300};
    vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0x8080, 0x8080, 0x8080}));
    EXPECT_EQ(fOutput.OutputPage(page.get(), fJob, fJournal), kPrinterFileNotWritten);
    EXPECT_TRUE(written().empty());
}

// The window says what the output does while it applies the printer's colour settings.
TEST_F(DispatchingOutputTest, ColourSettingsAreAnnouncedAndFinishingOnlyWhenTheyWereApplied) {
    // Keeps the texts in order of arrival. The whole list is compared, so a repeated or extra text
    // fails too.
    struct tTexts : MJobProgress {
        std::vector<std::string> said;
        void ProgressText(std::string_view text) override { said.emplace_back(text); }
    } texts;
    fView.SetJobProgress(&texts);
    const std::string applying(kApplyingColorProgressText), finishing(kFinishingProgressText);
    struct tCase {
        const char* name;
        SInt32 gamma; // 40 is refused
        std::vector<std::string> said;
    };
    // With gamma 0 the settings go through and both texts appear; with 40 the output stops after
    // announcing the first.
    const tCase cases[] = {{"applied", 0, {applying, finishing}}, {"refused", 40, {applying}}};
    for (const tCase& c : cases) {
        texts.said.clear();
        fJob.file.header.color.sony.colorAdjust.values[kUpdGammaSlot].value = c.gamma;
        const Rect bounds{0, 0, 200, 300};
        vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0x8080, 0x8080, 0x8080}));
        (void)fOutput.OutputPage(page.get(), fJob, fJournal);
        EXPECT_EQ(texts.said, c.said) << c.name;
    }
    // fView outlives the local texts object, so the pointer is taken back before the test body
    // ends.
    fView.SetJobProgress(nullptr);
}

TEST_F(DispatchingOutputTest, PageThatCannotBeFittedLeavesNoFileAndFailsTheJob) {
    const Rect bounds{0, 0, 200, 300};
    vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0x8080, 0x8080, 0x8080}));
    // Room for the page's copy, none for the printer-sized page.
    setGWorldMemoryLimit(1024 * 1024);
    // The result is stored first so that the limit, which holds beyond this test, is reset before
    // anything is checked. Counted at three bytes a pixel, the 300 × 200 page takes 180,000 bytes
    // and fits in 1,048,576, while the printer's page needs 6,272,640.
    const short result = fOutput.OutputPage(page.get(), fJob, fJournal);
    setGWorldMemoryLimit(0);
    EXPECT_EQ(result, kPrinterFileNotWritten);
    EXPECT_TRUE(written().empty());
    EXPECT_NE(fOutput.LastResult().reason.find("output size"), std::string::npos) << fOutput.LastResult().reason;
}

TEST_F(DispatchingOutputTest, SetBaseNameTakesTheImageDrawnLast) {
    fJob.file.header.printerType = 25; // the first print-to-file set
    tSpecialPrintToFilePref* set = getMyPrintToFileSetPrefs(1);
    ASSERT_NE(set, nullptr);
    // The set is reached through a pointer and is not the test's own, so its method is changed
    // just for the one call and then put back.
    const SInt16 oldMethod = set->method;
    set->method = 4; // canvas "_" image
    const tDispatchJob job = dispatchJobFor(fJob, tDispatchFolders{}, fView.CurrentImageName());
    set->method = oldMethod;
    EXPECT_EQ(job.setJob.baseName, "Wallet_IMG_0007");
}

// A job of plain print to file as the station writes it: its own folder record left unset.
class PlainPrintToFileTest : public DispatchingOutputTest {
protected:
    // The base SetUp() has to run first: it fills the same header for the printer data file, and
    // the fields below overwrite its printer type and resolution.
    void SetUp() override {
        DispatchingOutputTest::SetUp();
        tJobFileHeader& h = fJob.file.header;
        h.printerType = 17;
        h.resolution = 72;
        h.printToFile.method = 1;
        h.printToFile.fileType = 3;
        h.printToFile.baseName.assign("Order");
        h.printToFile.extension.assign(".jpg");
        // The counts go where the spooler keeps them; its working folder is where a relative
        // folder would put the pages.
        fOldCountFolder = setPrintCountFolder(fRoot);
        ASSERT_NE(getcwd(fOwnFolder, sizeof fOwnFolder), nullptr);
        ASSERT_EQ(chdir(outside().c_str()), 0);
    }
    void TearDown() override {
        // Done before the base class tears down, so that the process no longer stands in outside()
        // at that point.
        EXPECT_EQ(chdir(fOwnFolder), 0);
        setPrintCountFolder(fOldCountFolder);
        DispatchingOutputTest::TearDown();
    }
    static std::vector<fs::path> visibleFilesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
        return files;
    }
    short outputPage() {
        const Rect bounds{0, 0, 20, 30};
        vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0x8080, 0x8080, 0x8080}));
        // Unlike fOutput, this one is given no folders at all, so the destination has to come from
        // the spooler's setting. It is local, which is why its last result is copied to fResult
        // before returning.
        TDispatchingOutput output(tDispatchFolders{}, false);
        const short result = output.OutputPage(page.get(), fJob, fJournal);
        fResult = output.LastResult();
        return result;
    }

    char fOwnFolder[4096] = {};
    fs::path fOldCountFolder;
    tDispatchResult fResult;
};

TEST_F(PlainPrintToFileTest, PagesGoIntoThePrintToFileFolderOfTheSpoolersSettings) {
    const fs::path prints = fDir / "PRINT TO FILE FOLDER";
    fs::create_directories(prints);
    // A named object, so that it is still alive while outputPage() runs.
    const CPrintToFileFolderSetting setting(prints);
    ASSERT_EQ(outputPage(), kJobStepOK) << fResult.reason;
    const std::vector<fs::path> pages = visibleFilesIn(prints);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].filename(), "Order_0001.jpg");
    EXPECT_TRUE(visibleFilesIn(outside()).empty()) << "nothing lands in the working folder";
}

TEST_F(PlainPrintToFileTest, AnUnresolvedFolderMakesTheJobBadAndWritesNothing) {
    const fs::path gone = fDir / "Gone";
    struct Case {
        const char* name;
        fs::path folder;
        bool removeIt;
    };
    for (const Case& c : {Case{"never set", {}, false}, Case{"deleted since", gone, true}}) {
        if (c.removeIt)
            fs::create_directories(gone);
        // Made after the folder is created and before it is removed, so in the second case the
        // setting names a folder that was real when it was chosen.
        const CPrintToFileFolderSetting setting(c.folder);
        if (c.removeIt)
            fs::remove_all(gone);
        EXPECT_EQ(outputPage(), kPrintToFileFolderUnresolved) << c.name;
        EXPECT_EQ(fResult.outcome, tDispatchOutcome::badJob) << c.name;
        EXPECT_NE(fResult.reason.find("print-to-file folder"), std::string::npos) << c.name << ": " << fResult.reason;
        EXPECT_TRUE(visibleFilesIn(outside()).empty()) << c.name << ": nothing lands in the working folder";
        EXPECT_FALSE(fs::exists(gone)) << c.name << ": no folder is made for the job";
    }
}

} // namespace
