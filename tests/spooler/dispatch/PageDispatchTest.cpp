/*
 * Checks what becomes of a finished page: which output its printer type selects, which files
 * appear, and that the quantity is counted and logged after a success and not after a failure. The
 * base fixture builds one job, one set record and a context whose counting and logging callbacks
 * store their calls; dispatch() passes a fresh two-pixel page through, and the tests compare the
 * result, the folders and the stored calls. Derived fixtures swap one part each: the real count
 * files and print log, a chosen ColorSync profile, or a private CUPS server. Settings shared by
 * the whole process are changed in SetUp and put back in TearDown.
 */
#include "spooler/dispatch/PageDispatch.h"

#include "../files/JobToningSupport.h"
#include "../output/TwoPixelPage.h"
#include "imaging/ColorSyncMatching.h"
#include "imaging/LockedPixels.h"
#include "platform/color/ColorProfiles.h"
#include "platform/color/ProfileSearch.h"
#include "platform/color/TestProfiles.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/LogFileSettings.h"
#include "printing/counts/PrintCounts.h"
#include "printing/log/PrintLog.h"
#include "settings/PrinterTypes.h"
#include "support/PrivateCups.h"
#include "support/TempDir.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Holds one call of either callback. Logging has no kind, so its entries carry a fixed 1 there.
// The defaulted comparison lets a whole vector of calls be checked at once, which also checks how
// many calls were made.
struct tCountCall {
    short quantity, kind, printerType, canvasSlot;
    bool operator==(const tCountCall&) const = default;
};

// A red pixel left, a blue pixel right.
vorn::tOwnedOffscreen redBluePage() { return twoPixelPage({200, 0, 0}, {0, 0, 200}); }

// A root that does not exist gives an empty list, because the directory iterator would throw on
// it. Names starting with "._" are passed over: macOS can put such companion files beside real
// ones, and they would spoil a check that nothing was written.
std::vector<fs::path> filesBelow(const fs::path& root) {
    std::vector<fs::path> files;
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("._"))
                files.push_back(entry.path());
    return files;
}

class PageDispatch : public testing::Test {
protected:
    PageDispatch() {
        for (const fs::path& folder : {fProcessed, fSetFolder, fPrintToFile, fDesktop})
            fs::create_directories(folder);
        fContext.processedJobsFolder = fProcessed;
        // The context carries its own time, fixed here at 7 March 2026, 9 o'clock, so that what is
        // derived from it does not change from run to run.
        fContext.now.year = 2026, fContext.now.month = 3, fContext.now.day = 7, fContext.now.hour = 9;
        fContext.yearbookRun = &fYearbookRun;
        // The callbacks capture the fixture, which owns both the context and the vectors, so the
        // pointer stays good for as long as the context can call them.
        fContext.addCount = [this](short quantity, short kind, short type, short slot) {
            fCounts.push_back({quantity, kind, type, slot});
            return short(0);
        };
        // The arguments arrive as type, slot, quantity and are stored in the struct's order,
        // quantity first.
        fContext.logPrint = [this](short type, short slot, short quantity) {
            fLogged.push_back({quantity, 1, type, slot});
        };

        fRecord.fileType = 3;
        fRecord.extension.assign(".jpg");
        fRecord.baseName.assign("Order");
        fRecord.method = 1;
        fJob.canvasSlot = 2;
        fJob.quantity = 2;
        fJob.canvas.color = 1;
        // The set job and the plain job below point to the same record, so a test that alters
        // fRecord alters both routes. The job does not own it; the fixture does.
        fJob.setJob.set = &fRecord;
        fJob.setJob.baseName = "Portrait";
        fJob.setFolder = fSetFolder;
        fJob.plainJob.record = &fRecord;
        fJob.printToFileFolder = fPrintToFile;
        fJob.desktop = fDesktop;
        // SetRect takes left, top, right, bottom: this is 2 wide and 1 high, the size of the
        // two-pixel page.
        SetRect(fJob.outputRect, 0, 0, 2, 1);
    }
    // The destructor's body runs before the members are destroyed, so the log files are closed
    // while the temporary folder still exists.
    ~PageDispatch() override { vorn::closeLogFiles(); }

    // The page is handed over as a temporary, so each call makes a new one. The job and context
    // stay in the fixture, and whatever a test set in them beforehand takes effect here.
    tDispatchResult dispatch(short printerType) {
        fJob.printerType = printerType;
        return dispatchFinishedPage(redBluePage(), fJob, fContext);
    }

    // Must stay the first member: the paths below are built from it in declaration order, and it
    // is destroyed after them.
    TempDir fDir;
    fs::path fProcessed = fDir / "Processed Jobs";
    fs::path fSetFolder = fDir / "Set 1";
    fs::path fPrintToFile = fDir / "Print To File";
    fs::path fDesktop = fDir / "Desktop";
    CYearbookRun fYearbookRun;
    tSpecialPrintToFilePref fRecord;
    tDispatchJob fJob;
    tDispatchContext fContext;
    std::vector<tCountCall> fCounts;
    std::vector<tCountCall> fLogged;
    ShownMessages fMessages;
};

// Output and count kind are separate answers: types 17 and 25 go to different outputs but share
// the print-to-file kind. Both functions need the printer type alone, so this test has no fixture.
TEST(PageDispatchKinds, OutputAndCountKindByPrinterType) {
    const struct {
        short printerType;
        tSpoolerOutput output;
        short kind;
    } cases[] = {
        {8, tSpoolerOutput::systemPrinting, kCountSystemPrint},
        {17, tSpoolerOutput::printToFile, kCountPrintToFile},
        {25, tSpoolerOutput::printToFileSet, kCountPrintToFile},
        {28, tSpoolerOutput::printToFileSet, kCountPrintToFile},
        {24, tSpoolerOutput::printerDataFile, kCountSpoolerOutput},
        {29, tSpoolerOutput::printerDataFile, kCountSpoolerOutput},
        {9, tSpoolerOutput::printerDataFile, kCountSpoolerOutput},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spoolerOutputFor(c.printerType), c.output) << c.printerType;
        EXPECT_EQ(printCountKindFor(c.printerType), c.kind) << c.printerType;
    }
}

// The record's method matters as well as the printer type: type 17 writes to the print-to-file
// folder with method 1 and to the desktop with method 2. With the fixture's quantity of 2 the
// first three rows expect two files, the printer data file one.
TEST_F(PageDispatch, EachOutputWritesItsFilesThenCountsAndLogsTheQuantityOnce) {
    const struct {
        const char* name;
        short printerType;
        short method;
        fs::path folder;
        size_t files;
    } cases[] = {
        {"print-to-file set", 26, 1, fSetFolder, 2},
        {"plain print to file", 17, 1, fPrintToFile, 2},
        {"yearbook", 17, 2, fDesktop, 2},
        {"printer data file", 9, 1, fProcessed, 1},
    };
    for (const auto& c : cases) {
        // One fixture serves all the rows, so without clearing, the second row would also find the
        // first row's call and the one-entry comparison would fail.
        fCounts.clear();
        fLogged.clear();
        fRecord.method = c.method;
        const tDispatchResult result = dispatch(c.printerType);
        ASSERT_EQ(result.outcome, tDispatchOutcome::done) << c.name << ": " << result.reason;
        EXPECT_EQ(result.code, noErr) << c.name;
        ASSERT_EQ(result.written.size(), c.files) << c.name;
        for (const fs::path& file : result.written) {
            // Searching backwards from position 0 can match at the very start and nowhere else, so
            // this asks whether the file's path begins with the folder.
            EXPECT_EQ(file.string().rfind(c.folder.string(), 0), 0u) << c.name << ": " << file;
            EXPECT_GT(fs::file_size(file), 0u) << c.name << ": " << file;
        }
        // The first 2 is the quantity, the last the canvas slot. A single entry of quantity 2
        // tells one call for the whole job from two calls of 1, which would give the same total.
        const tCountCall expected{2, printCountKindFor(c.printerType), c.printerType, 2};
        EXPECT_EQ(fCounts, std::vector<tCountCall>{expected}) << c.name;
        EXPECT_EQ(fLogged, std::vector<tCountCall>({{2, 1, c.printerType, 2}})) << c.name;
    }
}

// Every row breaks one thing that a successful output needs, dispatches, and then mends it for the
// next row. A code of 0 in the table stands for "some error, whichever it is".
TEST_F(PageDispatch, AFailedOutputMakesTheJobBadAndCountsNothing) {
    const struct {
        const char* name;
        short printerType;
        std::function<void()> spoil;
        short code;
        const char* reasonStart;
    } cases[] = {
        {"set folder missing", 27, [this] { fs::remove(fSetFolder); }, kPrintToFileFolderMissing,
         "Print to File Set Folder could not be found!"},
        {"set format unknown", 27, [this] { fRecord.fileType = 99; }, 0, "Print to file set"},
        {"print-to-file folder missing", 17, [this] { fs::remove(fPrintToFile); }, kPrintToFileFolderUnresolved,
         "Print to file"},
        {"print-to-file format unknown", 17, [this] { fRecord.fileType = 99; }, 0, "Print to file"},
        {"processed folder missing", 9, [this] { fs::remove(fProcessed); }, kSpoolerPrinterFileError,
         "Could not write printer file!"},
        {"system printing with a damaged print record", 8, [this] { fJob.printRecordDamaged = true; },
         kSpoolerSystemPrintingError, "The job's print record is damaged"},
    };
    for (const auto& c : cases) {
        // Copied before the row does its damage, because two rows overwrite the file type in the
        // shared record.
        tSpecialPrintToFilePref saved = fRecord;
        // fs::remove deletes a folder only when it is empty and throws otherwise, so these rows
        // depend on no earlier row having left a file behind. The check for files further down
        // holds that.
        c.spoil();
        const tDispatchResult result = dispatch(c.printerType);
        EXPECT_EQ(result.outcome, tDispatchOutcome::badJob) << c.name;
        if (c.code != 0)
            EXPECT_EQ(result.code, c.code) << c.name;
        else
            EXPECT_NE(result.code, noErr) << c.name;
        EXPECT_TRUE(result.reason.starts_with(c.reasonStart)) << c.name << ": " << result.reason;
        // The message after the check is evaluated only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(filesBelow(fDir.path()).empty()) << c.name << ": " << filesBelow(fDir.path()).front();
        EXPECT_TRUE(fCounts.empty()) << c.name;
        EXPECT_TRUE(fLogged.empty()) << c.name;
        fRecord = saved;
        fJob.printRecordDamaged = false;
        // Creating a folder that is already there does nothing, so the list need not know which
        // one the row removed. No row removes the desktop folder.
        for (const fs::path& folder : {fProcessed, fSetFolder, fPrintToFile})
            fs::create_directories(folder);
    }
}

// Type 26 succeeds with this fixture when nothing is cancelled, so the callback that answers true
// is the sole reason for the outcome. The outcome is its own value, not a bad job.
TEST_F(PageDispatch, ACancelledJobOutputsAndCountsNothing) {
    fContext.cancelRequested = [] { return true; };
    const tDispatchResult result = dispatch(26);
    EXPECT_EQ(result.outcome, tDispatchOutcome::cancelled);
    EXPECT_TRUE(filesBelow(fDir.path()).empty());
    EXPECT_TRUE(fCounts.empty());
    EXPECT_TRUE(fLogged.empty());
}

// Calls dispatchFinishedPage directly, because dispatch() supplies a page. The rest of the job is
// complete, so the empty page is what makes it fail.
TEST_F(PageDispatch, NoPageIsABadJob) {
    fJob.printerType = 26;
    const tDispatchResult result = dispatchFinishedPage(vorn::tOwnedOffscreen(), fJob, fContext);
    EXPECT_EQ(result.outcome, tDispatchOutcome::badJob);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_TRUE(fCounts.empty());
}

TEST_F(PageDispatch, AMirroredGreyCanvasIsMirroredAndGreyedBeforeOutput) {
    fJob.canvas.mirror = 1;
    fJob.canvas.color = 0;
    auto page = redBluePage();
    ASSERT_TRUE(treatFinishedPage(page.get(), fJob));
    vorn::CLockedPixels pixels(page.get());
    // pixel() takes the row first and then the column, so (0, 1) is the second pixel of the top
    // row.
    const UInt8* left = pixels.view().pixel(0, 0);
    const UInt8* right = pixels.view().pixel(0, 1);
    for (const UInt8* p : {left, right}) {
        EXPECT_EQ(p[vorn::kRedByte], p[vorn::kGreenByte]);
        EXPECT_EQ(p[vorn::kGreenByte], p[vorn::kBlueByte]);
    }
    // Red is lighter than blue in greys: after mirroring the lighter pixel is on the right.
    EXPECT_LT(left[vorn::kRedByte], right[vorn::kRedByte]);
}

TEST_F(PageDispatch, SepiaAndOldTimeToneThePageWithTheJobsValues) {
    // The spooler's own toning values are set to differ from the job's, so that a page toned with
    // the wrong ones would show it.
    const jobtoning::CSpoolerToningSettings spoolerOwn(jobtoning::spoolerValues());
    fJob.toning = {jobtoning::jobValues().sepia, jobtoning::jobValues().oldTime};
    for (const short mode : jobtoning::kToningModes) {
        fJob.canvas.layoutCode = mode;
        auto page = redBluePage();
        // Both reference copies are made before treatFinishedPage, which changes the page in
        // place; made afterwards they would be toned twice.
        const auto byJob = jobtoning::tonedCopy(page.get(), mode, jobtoning::jobValues());
        const auto bySpooler = jobtoning::tonedCopy(page.get(), mode, jobtoning::spoolerValues());
        ASSERT_TRUE(byJob && bySpooler) << mode;
        ASSERT_TRUE(treatFinishedPage(page.get(), fJob)) << mode;
        for (const int x : {0, 1}) {
            // Guards the comparison below: if both sets of values gave the same colour, a match
            // would not tell which set had been used.
            ASSERT_NE(jobtoning::colourAt(byJob.get(), x, 0), jobtoning::colourAt(bySpooler.get(), x, 0)) << mode;
            EXPECT_EQ(jobtoning::colourAt(page.get(), x, 0), jobtoning::colourAt(byJob.get(), x, 0))
                << "mode " << mode << ", pixel " << x;
        }
    }
}

// The default counting and logging: the spooler's own count files and today's print log.
class PageDispatchRecords : public PageDispatch {
protected:
    // Clears the recording callbacks so that the default counting and logging run, and points both
    // at folders inside the temporary folder. The setters return the former value, which is kept
    // for TearDown.
    void SetUp() override {
        fs::create_directories(fCountFolder);
        fs::create_directories(fLogFolder);
        fCountsBefore = setPrintCountFolder(fCountFolder);
        fProgramBefore = setCountingProgram(tCountingProgram::spooler);
        // The function returns a pointer to the live settings, so they are copied by value here
        // before the lines below change them through the same pointer.
        fLogPrefsBefore = *getMyLogFilePrefs();
        FSSpec spec;
        ASSERT_EQ(myMakeFSSpecFromPath(fLogFolder, &spec), noErr);
        tLogFilePrefs& prefs = *getMyLogFilePrefs();
        prefs.logFolder.volume = spec.vRefNum;
        prefs.logFolder.parent = spec.parID;
        prefs.logFolder.name = spec.name;
        prefs.logFolder.aliasID = 0;
        prefs.locationName = Str31("Studio");
        prefs.keepPrintLog = 1;
        fContext.addCount = nullptr;
        fContext.logPrint = nullptr;
    }
    void TearDown() override {
        setPrintCountFolder(fCountsBefore);
        setCountingProgram(fProgramBefore);
        *getMyLogFilePrefs() = fLogPrefsBefore;
    }
    fs::path fCountFolder = fDir / "Spool";
    fs::path fLogFolder = fDir / "Logs";
    fs::path fCountsBefore;
    tCountingProgram fProgramBefore = tCountingProgram::photoStation;
    tLogFilePrefs fLogPrefsBefore;
};

// The failing dispatch comes first on the same count files. The later total of 3, not 6, then
// shows that the failure added nothing to it.
TEST_F(PageDispatchRecords, CountsRiseByTheQuantityOnlyAfterASuccessfulOutputAndTheLogGetsALine) {
    fJob.quantity = 3;
    fs::remove(fSetFolder);
    ASSERT_EQ(dispatch(26).outcome, tDispatchOutcome::badJob);
    tPrintQuantityInfo record;
    // The first flag chooses the spooler's files (true) or the photo station's (false), the second
    // the day's record instead of the running total.
    ASSERT_EQ(getPrintCount(&record, true, false), 0);
    EXPECT_EQ(getKindTotal(record, kCountPrintToFile), 0u);
    EXPECT_FALSE(fs::exists(fLogFolder / getLogFileName().toUtf8()));

    fs::create_directories(fSetFolder);
    ASSERT_EQ(dispatch(26).outcome, tDispatchOutcome::done);
    for (const bool day : {false, true}) {
        ASSERT_EQ(getPrintCount(&record, true, day), 0);
        EXPECT_EQ(getKindTotal(record, kCountPrintToFile), 3u) << day;
        EXPECT_EQ(getPrinterCanvasCount(record, 26, 2), 3u) << day;
        ASSERT_EQ(getPrintCount(&record, false, day), 0);
        EXPECT_EQ(getKindTotal(record, kCountPrintToFile), 0u) << "the photo station's files stay as they were";
    }

    // Read in binary so that the carriage return ending a log line stays as it is. The fields are
    // separated by tabs and the quantity comes last, hence the final check for a tab, 3 and a
    // return.
    std::ifstream in(fLogFolder / getLogFileName().toUtf8(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(text.starts_with(kPrintLogHeaderLine)) << text;
    EXPECT_NE(text.find("C\t" + getStringFromPrinterType(26).toUtf8() + "\t"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\t3\r")) << text;
}

} // namespace

namespace {

// The installed source is a plain function without captures, so what it shall answer and which
// printer type it was asked about pass through these two globals. SetUp resets both.
tColorSyncChoices gChoices;
SInt16 gAskedPrinterType = -1;

tColorSyncChoices choicesForTest(SInt16 printerType) {
    gAskedPrinterType = printerType;
    return gChoices;
}

class PageDispatchColorSync : public PageDispatch {
protected:
    void SetUp() override {
        testprofiles::writeBytes(fDir / "Printer.icc", testprofiles::rgbProfile("Printer", cmOutputClass, 1.0));
        gChoices = {};
        gChoices.useColorSync = gChoices.usePrinterProfile = true;
        gChoices.inputProfile.name = Str63(kBuiltInSRGBProfileName);
        ASSERT_EQ(myMakeFSSpecFromPath(fDir / "Printer.icc", &gChoices.printerProfile), noErr);
        gAskedPrinterType = -1;
        fPrinterTypeBefore = getMyPrinterType();
        // The current printer type is 7 while the jobs use 43. The difference lets a test see
        // whether the job's own type was asked for and whether the current type is still 7
        // afterwards.
        setMyPrinterType(7);
        gColorSyncChoicesSource.install(choicesForTest);
    }
    void TearDown() override {
        gColorSyncChoicesSource.install(nullptr);
        setMyPrinterType(fPrinterTypeBefore);
    }
    SInt16 fPrinterTypeBefore = 0;
};

// The profile is looked up for type 43, the job's, and the current type reads 7 again once the
// call returns. A successful match also sets the Mitsubishi colour mode in the job's print
// information to 1.
TEST_F(PageDispatchColorSync, TheJobsPrinterProfileIsMatchedAndMarkedForTheMitsubishi) {
    fJob.printerType = 43;
    fJob.colorSyncOn = true;
    auto page = redBluePage();
    bool matched = false;
    ASSERT_TRUE(treatFinishedPage(page.get(), fJob, &matched));
    EXPECT_TRUE(matched);
    EXPECT_EQ(gAskedPrinterType, 43);
    EXPECT_EQ(getMyPrinterType(), 7);
    EXPECT_EQ(fJob.printInfo.mitsubishi.colorModeChoice, 1);
}

// Two ways to have no matching: the job switches it off, or the choices name no use of a printer
// profile. Neither is an error, so the treatment succeeds and the later dispatch is done.
TEST_F(PageDispatchColorSync, WithoutMatchingThePageIsKeptAndTheOutputProceeds) {
    const struct {
        const char* name;
        bool jobSwitch;
        bool printerEntry;
    } cases[] = {{"job switch off", false, true}, {"no printer entry", true, false}};
    for (const auto& c : cases) {
        fJob.colorSyncOn = c.jobSwitch;
        gChoices.usePrinterProfile = c.printerEntry;
        fJob.printInfo.mitsubishi.colorModeChoice = 0;
        fJob.printerType = 43;
        auto page = redBluePage();
        // Starts as true so that the check for false proves the call wrote to it.
        bool matched = true;
        ASSERT_TRUE(treatFinishedPage(page.get(), fJob, &matched)) << c.name;
        EXPECT_FALSE(matched) << c.name;
        EXPECT_EQ(fJob.printInfo.mitsubishi.colorModeChoice, 0) << c.name;
        vorn::CLockedPixels pixels(page.get());
        // The left pixel was made with red 200, and an unmatched page must still hold exactly that
        // value.
        EXPECT_EQ(pixels.view().pixel(0, 0)[vorn::kRedByte], 200) << c.name;
        EXPECT_EQ(dispatch(43).outcome, tDispatchOutcome::done) << c.name;
    }
}

// System printing through a CUPS of the test's own, whose file printer shows what was printed.
class PageDispatchSystemPrinter : public TWithPrivateCups<PageDispatch> {
protected:
    // The printers are set up once for the whole suite, and only if the server came up. One
    // accepts jobs; the other exists but is stopped.
    static void SetUpTestSuite() {
        TWithPrivateCups::SetUpTestSuite();
        if (cups->Running()) {
            cups->AddFilePrinter("photo");
            cups->AddFilePrinter("stopped");
            cups->StopPrinter("stopped");
        }
    }
    void SetUp() override {
        TWithPrivateCups::SetUp();
        fJob.systemPrint.settings.paper = "A6";
        fJob.systemPrint.settings.jobName = "Job 7";
    }
};

TEST_F(PageDispatchSystemPrinter, TheJobsQuantityIsPrintedWithItsRecordAndCountedOnce) {
    fJob.systemPrint.settings.printer = "photo";
    const tDispatchResult result = dispatch(kSystemPrintingPrinterType);
    ASSERT_EQ(result.outcome, tDispatchOutcome::done) << result.reason << cups->Log();
    const tPdfPages pages = pdfPagesOf(cups->Output("photo"));
    // The quantity of 2 reaches the printer as copies, which appear as two pages in the PDF the
    // file printer wrote. It is still one counting call.
    EXPECT_EQ(pages.count, 2) << "the job's quantity as copies";
    // A6 is 105 x 148 mm, which is about 297.6 x 419.5 points; the tolerance takes up the
    // rounding.
    EXPECT_NEAR(pages.width, 298, 1.5) << "A6";
    EXPECT_NEAR(pages.height, 420, 1.5);
    EXPECT_EQ(fCounts, (std::vector<tCountCall>{{2, kCountSystemPrint, kSystemPrintingPrinterType, 2}}));
    EXPECT_EQ(fLogged.size(), 1u);
}

// A printer that does not take the job leaves it to be tried again: nothing counts or is logged.
TEST_F(PageDispatchSystemPrinter, APrinterThatDoesNotTakeTheJobKeepsItForAnotherTry) {
    // "stopped" was added but is halted, "missing" was never added; both give the same outcome,
    // which differs from a bad job. The vectors need no clearing between rounds, since they must
    // stay empty throughout.
    for (const char* printer : {"stopped", "missing"}) {
        fJob.systemPrint.settings.printer = printer;
        const tDispatchResult result = dispatch(kSystemPrintingPrinterType);
        EXPECT_EQ(result.outcome, tDispatchOutcome::printerRefused) << printer << ": " << result.reason;
        EXPECT_FALSE(result.reason.empty()) << printer;
        EXPECT_TRUE(fCounts.empty()) << printer;
        EXPECT_TRUE(fLogged.empty()) << printer;
    }
}

} // namespace
