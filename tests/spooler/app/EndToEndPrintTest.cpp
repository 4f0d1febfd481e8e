// From the photo station's job writer to the spooler's print to file: jobs written as Vorn-X
// writes them are printed in process by the job loop, and by the built program run headless.

#include "spooler/app/SpoolerStartup.h"

#include "../../printing/jobs/JobWriterFixture.h"
#include "../loop/PrintToFileFolderSetting.h"
#include "BuiltProcessor.h"
#include "layout/drawing/PageCheckSupport.h"
#include "layout/drawing/PrintSituation.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/codecs/ImageCodecs.h"
#include "preferences/general/ResizeSettings.h"
#include "printing/counts/PrintCounts.h"
#include "settings/PredefinedTexts.h"
#include "spooler/drawing/SpoolerPageObjectDrawing.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/loop/PrintLogFile.h"
#include "spooler/loop/SpoolerErrorLog.h"
#include "support/PrintedPage.h"
#include "utilities/operator/LogFile.h"

#include <gtest/gtest.h>

#include <set>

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
        return writeJob(objects, quantity, std::move(images), printerType);
    }
    tJobWriteResult writeJob(tLayoutObjectList& objects, short quantity, std::vector<long> images,
                             SInt16 printerType = 17) {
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
        header.printToFile.fileType = fLossless ? 9 : 3;
        header.printToFile.baseName.assign("Order");
        header.printToFile.extension.assign(fLossless ? ".png" : ".jpg");
        header.jobInfo.jobName = Str31::fromUtf8("Current");
        return CreateJobFile4BackgroundPrinting(job, fImages);
    }

    // Pages to PNG rather than JPEG, for tests that compare them pixel for pixel.
    bool fLossless = false;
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

namespace {

// What the station knows while it writes the job: the customer's record and the package.
class CStationSituation : public MPrintSituation {
public:
    Str255 PackageName() const override { return Str255("Spring Package"); }
    bool DatabaseField(const Str255&, short field, Str255& result) const override {
        if (field == 2)
            result = Str255("Ada Lovelace");
        return true;
    }
};

// A page of the printed file's size with the texts drawn as the spooler lays a text out.
TPrintedPage expectedTextPage(const TPrintedPage& printed, const std::vector<TBaseTextObject*>& texts) {
    vorn::tOwnedOffscreen page = pagecheck::whitePage(printed.fWidth, printed.fHeight);
    for (TBaseTextObject* text : texts)
        EXPECT_TRUE(spoolerDrawText(*text, page.get(), 100));
    TPrintedPage expected;
    expected.beginImage(printed.fWidth, printed.fHeight);
    for (int y = 0; y < printed.fHeight; ++y)
        for (int x = 0; x < printed.fWidth; ++x)
            expected.fPixels[size_t(y) * size_t(printed.fWidth) + size_t(x)] = pagecheck::rgbAt(page.get(), x, y);
    return expected;
}

} // namespace

TEST_F(EndToEndPrintTest, TheJobsOwnTextsArePrintedNotTheSpoolersStrings) {
    // The station resolves an editable, a database and a stamp text into the job; the spooler
    // runs with other predefined strings and knows no customer nor package.
    const CPrintToFileFolderSetting setting(prints());
    tLayoutObjectList objects;
    const auto box = [](int top) { return CLongRect_AC{IntToFixed(top), IntToFixed(4), IntToFixed(top + 30), IntToFixed(140)}; };
    auto edit = TEditTextObject::New(box(10));
    auto database = TDatabaseObject::New(box(60));
    database->fFieldNumber = 2;
    auto stamp = TStampObject::New(box(110));
    stamp->fKind = 5;
    objects.push_back(std::move(edit));
    objects.push_back(std::move(database));
    objects.push_back(std::move(stamp));
    for (auto& object : objects)
        object->SetConstants();
    {
        vorn::CInstallations station;
        CStationSituation situation;
        station.Install(gPrintSituation, &situation);
        setPredefinedString(1, Str255("Class of 2026"));
        fLossless = true;
        ASSERT_TRUE(writeJob(objects, 1, {}).ok());
    }
    setPredefinedString(1, Str255("String 1"));
    // The job's words, as the station put them in, at the places the job gives them.
    std::vector<std::unique_ptr<TTextObject>> job, own;
    const auto words = [&](std::vector<std::unique_ptr<TTextObject>>& page, const char* text) {
        auto& object = page.emplace_back(TTextObject::New(box(10 + 50 * int(page.size()))));
        object->SetConstants();
        object->fText = Str255(text);
    };
    for (const char* text : {"Class of 2026", "Ada Lovelace", "Spring Package"})
        words(job, text);
    // What the spooler would make of them itself.
    for (const char* text : {"String 1", "", ""})
        words(own, text);

    tSpoolerSession session;
    ASSERT_EQ(openSpoolFolder(spoolFolder(), session), tStartupResult::ready);
    const tOnceRunResult run = runJobsOnce(session, 10000);
    ASSERT_EQ(run.printed, 1) << readFileText(vorn::logFilePath(vorn::LogKind::main));
    const std::vector<fs::path> files = visibleFilesIn(prints());
    ASSERT_EQ(files.size(), 1u);
    TPrintedPage printed;
    ASSERT_TRUE(printed.Read(files[0])) << files[0];
    ASSERT_EQ(printed.fWidth, 200);
    const TPrintedPage expected = expectedTextPage(printed, {job[0].get(), job[1].get(), job[2].get()});
    const TPrintedPage spoolers = expectedTextPage(printed, {own[0].get(), own[1].get(), own[2].get()});
    const char* what[] = {"editable text", "database text", "stamp"};
    for (int i = 0; i < 3; ++i) {
        const int top = (10 + 50 * i) * 100 / 72, bottom = (40 + 50 * i) * 100 / 72 + 1;
        const double offJob = meanDifference(printed, expected, top, 0, bottom, 200);
        const double offOwn = meanDifference(printed, spoolers, top, 0, bottom, 200);
        EXPECT_LT(offJob, 2.0) << what[i];
        EXPECT_LT(offJob * 4, offOwn) << what[i] << ": the page shows the spooler's own words";
    }
}

TEST_F(EndToEndPrintTest, TheGroupPhotoIsTheSittingsPictureOfTheDayNeverALeftoverCopy) {
    // The designer stores the picture's whole name; the spool folder keeps copies between jobs.
    const CPrintToFileFolderSetting setting(prints());
    const FSSpec sitting = folderForm("Sitting");
    vorn::CInstallations station;
    station.Install(gSittingFolderSource, tSittingFolderSource([sitting] { return std::optional<FSSpec>(sitting); }));
    fLossless = true;
    const fs::path picture = disk() / "Sitting" / "Group Photo 1.jpg";
    const auto putPicture = [&](RGBColor colour) {
        const Rect bounds{0, 0, 100, 100};
        vorn::tOwnedOffscreen offscreen(myNewColoredGWorld(&bounds, colour));
        writeFile("Sitting/Group Photo 1.jpg", "");
        FSSpec file{};
        ASSERT_EQ(myMakeFSSpecFromPath(picture, &file), noErr);
        ASSERT_EQ(writeGWorldToImageFile(offscreen.get(), &file, kFileTypeJPEG, 72), noErr);
    };
    tSpoolerSession session;
    ASSERT_EQ(openSpoolFolder(spoolFolder(), session), tStartupResult::ready);
    size_t pages = 0;
    std::set<fs::path> seen;
    // The colour in the middle of the slot of the page printed for a job written now.
    const auto printedSlotColour = [&]() -> UInt32 {
        tLayoutObjectList objects;
        auto slot = TGroupPhotoObject::New(CLongRect_AC{IntToFixed(36), IntToFixed(36), IntToFixed(108), IntToFixed(108)});
        slot->fPictureFile.name.assign("Group Photo 1.jpg");
        slot->SetConstants();
        objects.push_back(std::move(slot));
        EXPECT_TRUE(writeJob(objects, 1, {}).ok());
        EXPECT_EQ(runJobsOnce(session, 10000).printed, 1) << readFileText(vorn::logFilePath(vorn::LogKind::main));
        const std::vector<fs::path> files = visibleFilesIn(prints());
        if (files.size() != ++pages)
            return 0x123456;
        // The page this job added.
        fs::path newest;
        for (const fs::path& file : files)
            if (!seen.contains(file))
                newest = file;
        seen.insert(newest);
        TPrintedPage printed;
        EXPECT_TRUE(printed.Read(newest)) << newest;
        return printed.fPixels[size_t(100) * size_t(printed.fWidth) + size_t(100)];
    };
    const auto near = [](UInt32 colour, UInt32 wanted) {
        for (int shift : {16, 8, 0})
            if (std::abs(int(colour >> shift & 0xFF) - int(wanted >> shift & 0xFF)) > 24)
                return false;
        return true;
    };
    putPicture({0xFFFF, 0, 0});
    UInt32 colour = printedSlotColour();
    EXPECT_TRUE(near(colour, 0xFF0000)) << std::hex << colour << ": the sitting's picture";
    putPicture({0, 0, 0xFFFF});
    colour = printedSlotColour();
    EXPECT_TRUE(near(colour, 0x0000FF)) << std::hex << colour << ": the picture that replaced it";
    fs::remove(picture);
    colour = printedSlotColour();
    EXPECT_TRUE(near(colour, 0xFFFFFF)) << std::hex << colour << ": no leftover copy stands in for a missing picture";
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

// A template's badge follows the current category. Where the category the station printed with
// lacks it, or holds a file that is no picture, the station's screen shows the page without the
// badge: the built spooler prints that page, the rest drawn and the badge's place left blank, and
// names the graphic and the job in its log and, as a warning, in its Errors list.
TEST_F(EndToEndPrintTest, TheBuiltSpoolerPrintsAPageWithoutAGraphicItCannotFindOrRead) {
    const fs::path program = builtProcessor();
    if (program.empty())
        GTEST_SKIP() << "vorn-processor is not built";
    // The station's graphics folder and current category, put back however the test ends.
    struct CStationGraphics {
        FSSpec folder = gOverlayFilesFSSpec;
        Str31 category = getCurrentCategory();
        ~CStationGraphics() {
            gOverlayFilesFSSpec = folder;
            setCurrentCategory(category);
        }
    } kept;
    gOverlayFilesFSSpec = folderForm("Graphics");
    {
        const Rect bounds{0, 0, 50, 50};
        vorn::tOwnedOffscreen badge(myNewColoredGWorld(&bounds, RGBColor{0, 0, 0xFFFF}));
        writeFile("Graphics/Logos/Badge.jpg");
        FSSpec file = specIn("Graphics/Logos", "Badge.jpg");
        ASSERT_EQ(writeGWorldToImageFile(badge.get(), &file, kFileTypeJPEG, 72), noErr);
    }
    writeFile("Graphics/Broken/Badge.jpg", "not a picture");
    (void)folderForm("Graphics/Reds");
    fLossless = true;
    // At 100 dpi: the slot over rows 0 to 138, the badge over rows 166 to 263, columns 50 to 147.
    const Rect slotPixels{3, 3, 136, 197}, badgePixels{169, 53, 261, 145};
    const auto area = [](const Rect& r) { return long(r.bottom - r.top) * long(r.right - r.left); };
    const struct {
        const char* name;
        const char* category; // the current category the job is written with
        const char* leftOut;  // why the badge is left out; null: printed
    } rows[] = {
        {"badge in the category", "Logos", nullptr},
        {"category without the badge", "Reds", "which is not in the spool folder's graphics folder"},
        {"badge that is no picture", "Broken", "which could not be read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        setCurrentCategory(Str31(row.category));
        tLayoutObjectList objects;
        objects.push_back(TImageObject::New(CLongRect_AC{0, 0, IntToFixed(100), IntToFixed(144)}));
        auto badge = TFileOverlayObject::New(CLongRect_AC{IntToFixed(120), IntToFixed(36), IntToFixed(190), IntToFixed(106)});
        badge->SetNewFile(FSSpec{0, 0, Str63("Badge.jpg")}, Str31("Logos"));
        badge->fUseCurrentCategory = true;
        badge->fKind = 2;
        objects.push_back(std::move(badge));
        ASSERT_TRUE(writeJob(objects, 1, {1}, 25).ok());
        std::vector<std::string> jobs;
        for (const std::string& name : namesIn(jobsFolder()))
            if (fs::is_regular_file(jobsFolder() / name))
                jobs.push_back(name);
        ASSERT_EQ(jobs.size(), 1u);

        const fs::path home = disk() / (std::string("Home ") + row.category);
        fs::create_directories(home);
        EXPECT_EQ(runProcessor(program, home, {"--headless", "--once", "--spool-folder", spoolFolder().string()}), 0);
        EXPECT_TRUE(namesIn(unknownFolder()).empty()) << "the job was refused";
        const std::vector<fs::path> files = visibleFilesIn(home / "vorn" / "PRINT TO FILE FOLDER SET A\u0192");
        ASSERT_EQ(files.size(), 1u) << "no page";
        TPrintedPage page;
        ASSERT_TRUE(page.Read(files[0])) << files[0];
        ASSERT_EQ(page.fWidth, 200);
        EXPECT_GT(page.CountNear(0xFF0000, slotPixels.top, slotPixels.left, slotPixels.bottom, slotPixels.right, 40),
                  area(slotPixels) * 9 / 10)
            << "the rest of the page is drawn";
        const long white = page.CountNear(0xFFFFFF, badgePixels.top, badgePixels.left, badgePixels.bottom, badgePixels.right, 8);
        if (row.leftOut)
            EXPECT_EQ(white, area(badgePixels)) << "the badge's place is the page's white";
        else
            EXPECT_GT(page.CountNear(0x0000FF, badgePixels.top, badgePixels.left, badgePixels.bottom, badgePixels.right, 24),
                      area(badgePixels) * 98 / 100)
                << "the badge is printed";

        const std::string log = readFileText(home / "vorn" / vorn::kProcessorLogFileName);
        const std::vector<std::string> errors = readSpoolerErrors(home / "vorn" / kErrorLogFileName).lines;
        if (!row.leftOut) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        const std::string told = "The job \"" + jobs[0] + "\" is printed without the graphic \"Badge.jpg\" of the category \"" +
                                 row.category + "\", " + row.leftOut + ".";
        EXPECT_NE(log.find(told), std::string::npos) << "the log names the graphic and the job:\n" << log;
        EXPECT_EQ(errors, std::vector<std::string>{"Warning: " + told}) << "the Errors list warns of it";
    }
}
