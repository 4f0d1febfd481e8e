// From the photo station's job writer to the spooler's print to file: jobs written as Vorn-X
// writes them are printed in process by the job loop, and by the built program run headless.

#include "spooler/app/SpoolerStartup.h"

#include "../../printing/jobs/JobWriterFixture.h"
#include "../loop/PrintToFileFolderSetting.h"
#include "BuiltProcessor.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/ImageCodecs.h"
#include "preferences/general/ResizeSettings.h"
#include "printing/counts/PrintCounts.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/loop/PrintLogFile.h"
#include "utilities/operator/LogFile.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct tPixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const tPixelSize&) const = default;
};

std::vector<fs::path> visibleFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

tPixelSize pixelSizeOf(const fs::path& file) {
    vorn::tImageInfo info;
    if (!vorn::readImageInfo(file, info))
        return {};
    return {info.width, info.height};
}

} // namespace

class EndToEndPrintTest : public JobWriterTest {
protected:
    void SetUp() override {
        JobWriterTest::SetUp();
        fOldCounting = setCountingProgram(tCountingProgram::spooler);
        fOldRecords = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
        // The sitting's images as real pictures, each of its own colour.
        const RGBColor colours[] = {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}};
        for (size_t i = 0; i < fImages.fFiles.size(); ++i) {
            const Rect bounds{0, 0, 300, 400};
            vorn::tOwnedOffscreen picture(myNewColoredGWorld(&bounds, colours[i]));
            FSSpec file{};
            ASSERT_EQ(myMakeFSSpecFromPath(fImages.fFiles[i], &file), noErr);
            ASSERT_EQ(writeGWorldToImageFile(picture.get(), &file, kFileTypeJPEG, 72), noErr);
        }
        fs::create_directories(prints());
    }
    void TearDown() override {
        setCountingProgram(fOldCounting);
        setPerImageRecordPolicy(fOldRecords);
        JobWriterTest::TearDown();
    }

    fs::path prints() const { return disk() / "Prints"; }
    fs::path spoolFolder() const { return disk() / "Spool"; }

    // A print-to-file page of 2 × 3 inches at 100 dpi with two image slots, as Vorn-X writes it:
    // plain print to file names no folder of its own, the spooler's settings do.
    tJobWriteResult writeJob(short quantity, std::vector<long> images, SInt16 printerType = 17) {
        tLayoutObjectList objects;
        objects.push_back(TImageObject::New(CLongRect_AC{0, 0, IntToFixed(100), IntToFixed(144)}));
        objects.push_back(TImageObject::New(CLongRect_AC{IntToFixed(110), 0, IntToFixed(216), IntToFixed(144)}));
        tJobPage job = page(objects, std::move(images));
        tJobFileHeader& header = job.header;
        header.printerType = printerType;
        header.canvasName = Str31::fromUtf8("Wallet");
        header.quantity = quantity;
        header.resolution = 100;
        header.pageWidth = 144;
        header.pageHeight = 216;
        header.inchWidth = 2;
        header.inchHeight = 3;
        header.inColor = 1;
        // The resizing settings' factory filters, as the header values take them.
        header.resizeWord1 = kResampleBoxOrLinear;
        header.resizeWord2 = kResampleBoxOrLinear;
        header.printToFile.method = 1;
        header.printToFile.fileType = 3;
        header.printToFile.baseName.assign("Order");
        header.printToFile.extension.assign(".jpg");
        header.jobInfo.jobName = Str31::fromUtf8("Current");
        return CreateJobFile4BackgroundPrinting(job, fImages);
    }

    tCountingProgram fOldCounting{};
    PerImageRecordPolicy fOldRecords{};
};

TEST_F(EndToEndPrintTest, JobsOfThePhotoStationArePrintedToFilesByTheJobLoop) {
    const CPrintToFileFolderSetting setting(prints());
    ASSERT_TRUE(writeJob(2, {1, 2}).ok());
    ASSERT_TRUE(writeJob(1, {3, 3}).ok());
    // A quantity below 1 prints one copy, as the print request makes of it.
    ASSERT_TRUE(writeJob(0, {1, 3}).ok());
    ASSERT_EQ(namesIn(jobsFolder()).size(), 3u);

    tSpoolerSession session;
    ASSERT_EQ(openSpoolFolder(spoolFolder(), session), tStartupResult::ready);
    const tOnceRunResult run = runJobsOnce(session, 10000);
    EXPECT_EQ(run.printed, 3);
    EXPECT_EQ(run.bad, 0) << readFileText(vorn::logFilePath(vorn::LogKind::main));

    // Two copies of the first page and one of each other, each the page at 100 dpi.
    const std::vector<fs::path> files = visibleFilesIn(prints());
    ASSERT_EQ(files.size(), 4u);
    for (const fs::path& file : files)
        EXPECT_EQ(pixelSizeOf(file), (tPixelSize{200, 300})) << file;
    EXPECT_TRUE(namesIn(unknownFolder()).empty());

    DateTimeRec now;
    GetTime(&now);
    const std::string log = readFileText(printLogFilePath(now));
    size_t lines = 0;
    for (char c : log)
        lines += c == '\r';
    EXPECT_EQ(lines, 3u) << log;
    EXPECT_NE(log.find("\tPrinter: Print To File\tTemplate: Wallet\tCurrent\t"), std::string::npos) << log;
}

TEST_F(EndToEndPrintTest, TheBuiltSpoolerPrintsThemHeadless) {
    const fs::path program = builtProcessor();
    if (program.empty())
        GTEST_SKIP() << "vorn-processor is not built";
    // Print-to-file set 1: its folder is the spooler's own, made by the program's start in its
    // data folder (folder ids of this test's volumes would mean nothing to another process).
    ASSERT_TRUE(writeJob(3, {1, 2}, 25).ok());
    const fs::path home = disk() / "Home";
    fs::create_directories(home);
    EXPECT_EQ(runProcessor(program, home, {"--headless", "--once", "--spool-folder", spoolFolder().string()}), 0);
    const std::vector<fs::path> files = visibleFilesIn(home / "vorn" / "PRINT TO FILE FOLDER SET A\u0192");
    ASSERT_EQ(files.size(), 3u);
    for (const fs::path& file : files)
        EXPECT_EQ(pixelSizeOf(file), (tPixelSize{200, 300})) << file;
    EXPECT_TRUE(fs::is_directory(home / "vorn" / "Vorn-PrintCenter Folder" / "Jobs To Be Printed"));
    EXPECT_TRUE(namesIn(unknownFolder()).empty());
    // The spooler counted in the folder it served.
    EXPECT_TRUE(fs::exists(spoolFolder() / printCountBaseName(true)));
}
