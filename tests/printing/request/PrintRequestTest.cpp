/*
 * Runs whole canvas prints against a sitting on disk and checks the result code together with what
 * was left behind: job files, image copies, marks, messages and spooler starts. Each test writes
 * the template its canvas names, marks images and calls printCanvas, which builds a fresh request
 * for every print. Tests that loop over cases empty the spool folder or reset the counters they
 * compare, because the fixture's state lasts for the whole test. The last two tests check the
 * current request and the canvas lookup for packages without printing.
 */
#include "printing/request/GeneralPrintHandler.h"
#include "printing/request/PackageCanvases.h"

#include "printing/request/PrintSittingFixture.h"

#include "layout/objects/OverlayObjects.h"
#include "platform/toolbox/Installed.h"
#include "support/RecordingAlerts.h"

#include <limits>

namespace {

class PrintRequestTest : public PrintSittingTest {
protected:
    // The request lives only for this call, so whatever a test hands to it through set must
    // outlast the call. The set function runs last, just before Print, and can add a quantity or a
    // drop page to the finished canvas request.
    short printCanvas(const std::function<void(TGeneralPrintHandler&)>& set = {}) {
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_Canvas, true, false);
        request.SetCanvasToPrint(&fCanvas, 1);
        // Calling an empty std::function throws, and the default argument is an empty one.
        if (set)
            set(request);
        return request.Print();
    }
    static bool anyBeginsWith(const std::vector<std::string>& names, const std::string& prefix) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.starts_with(prefix); });
    }
};

TEST_F(PrintRequestTest, ACanvasBecomesOneJobPerPageWithEachImageCopiedOnce) {
    struct tCase {
        const char* name;
        int slots;
        bool nodeAndStamp;
        std::vector<std::string> prefixes;
        size_t copies; // each job owns one copy of each image it shows
    };
    for (const tCase& c :
         {tCase{"two slots, a node and a stamp hold the three", 2, true, {"001_"}, 3},
          tCase{"two slots take two pages, the second starting again", 2, false, {"001_", "002_"}, 4}}) {
        SCOPED_TRACE(c.name);
        // A new spool folder for each case, so the job numbers start at 001 and the copies counted
        // are this case's own.
        std::filesystem::remove_all(disk() / "Spool");
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
        writeTemplate("Two Slots", c.slots, c.nodeAndStamp);
        // All three images are marked. The first template shows them on one page, which makes one
        // job with three copies; with two bare slots the second page holds image 3 and begins
        // again with image 1, so two jobs own two copies each, four in all.
        fSitting.MarkAllImages(true, false);
        fSpoolerStarts = 0;

        EXPECT_EQ(printCanvas(), kPrintDone);
        const std::vector<std::string> jobs = jobNames();
        // Checked as an assertion, since the loop below uses the same index for both lists.
        ASSERT_EQ(jobs.size(), c.prefixes.size());
        for (size_t i = 0; i < jobs.size(); ++i) {
            EXPECT_TRUE(jobs[i].starts_with(c.prefixes[i])) << jobs[i];
            EXPECT_TRUE(jobs[i].ends_with("_Wallet")) << jobs[i];
        }
        EXPECT_FALSE(anyBeginsWith(jobs, "TempFile"));
        EXPECT_EQ(spooledImages().size(), c.copies);
        // The spooler is started once per print, not per job: the second case writes two jobs and
        // still expects 1.
        EXPECT_EQ(fSpoolerStarts, 1);
    }
}

// A job that cannot be completed is a failed print: nothing gets a final name and the sitting
// does not treat its images as printed (they stay in the list and keep their marks), while the
// same print that succeeds does.
TEST_F(PrintRequestTest, AFailedJobLeavesTheImagesUnprinted) {
    writeTemplate("Two Slots", 2, true);
    // Both settings are on, so a failed print that wrongly counted its images as printed would
    // show up in the marks and in the list.
    getMyPrintingPrefs()->unmarkPrintedImages = 1;
    getMyPrintingPrefs()->removePrintedImages = 1;
    fSitting.MarkAllImages(true, false);
    // Only the file goes; the sitting still lists and marks the image, so the print finds out
    // while it copies the images.
    std::filesystem::remove(disk() / "Sitting" / "IMG_0002.jpg");

    EXPECT_EQ(printCanvas(), kPrintFailed);
    // Finished jobs begin with their number, such as 001_, so no name may begin with 0.
    EXPECT_FALSE(anyBeginsWith(jobNames(), "0"));
    EXPECT_FALSE(anyBeginsWith(jobNames(), "Job_"));
    EXPECT_EQ(fSitting.GetFileList()->GetSize(), 3);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(fSitting.GetRemoveList().empty());

    // The file returns under its old name and the sitting has kept its entry and mark, so the same
    // print can be repeated without loading anything.
    addImage("IMG_0002.jpg");
    EXPECT_EQ(printCanvas(), kPrintDone);
    EXPECT_EQ(fSitting.GetFileList()->GetSize(), 0) << "printed images are removed as the settings ask";
}

// A drop page that draws nothing: it notes how many images are marked at the moment the job is to
// be written and answers with fResult. It keeps a reference to the sitting, which must outlive it.
class TRecordingDropPage : public MDropPagePrinter {
public:
    explicit TRecordingDropPage(TVORNFileHandler& sitting) : fSitting(sitting) {}
    short CreateJobFile4BackgroundPrinting(bool) override {
        fMarkedWhilePrinting = fSitting.GetNumberOfMarkedImages();
        return fResult;
    }
    GWorldPtr Draw4Printing(bool, bool) override { return nullptr; }
    short FirstImageToPrint() override { return 1; }
    void RestartChromaKeyCursor() override { ++fRestarts; }

    TVORNFileHandler& fSitting;
    short fResult = 0;
    // Starts at -1 so that a writer that was not called differs from one that saw no marks.
    short fMarkedWhilePrinting = -1;
    int fRestarts = 0;
};

TEST_F(PrintRequestTest, TheDropPageOfAllImagesGivesTheOperatorsMarksBack) {
    writeTemplate("Two Slots", 2, false);
    fCanvas.imageSource = 3;
    for (const short writerResult : {short(0), short(-1)}) {
        SCOPED_TRACE(writerResult);
        // The operator's mark is set afresh for each result, so the second pass does not lean on
        // the first one having restored it.
        fSitting.MarkAllImages(false, false);
        mark({2});
        TRecordingDropPage dropPage(fSitting);
        dropPage.fResult = writerResult;
        const short result = printCanvas([&](TGeneralPrintHandler& request) { request.SetDragAndDropView(&dropPage); });
        // Any failure of the writer must still give the marks back: during the print all three are
        // marked, afterwards only image 2, whether the writer answered 0 or -1.
        EXPECT_EQ(result, writerResult == 0 ? kPrintDone : kPrintFailed);
        EXPECT_EQ(dropPage.fMarkedWhilePrinting, 3) << "every image is printed";
        EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(dropPage.fRestarts, 1);
    }
}

TEST_F(PrintRequestTest, QuantitiesArePresetAskedOrRefusedButNeverCapped) {
    struct tCase {
        const char* name;
        short askSwitch;
        std::optional<short> preset;
        // Left empty, the host answers as if the question were cancelled.
        std::optional<SInt32> answer;
        short result;
        SInt16 quantity; // of the print settings after the print; 0: not checked
        size_t prompts;
    };
    writeTemplate("Two Slots", 2, true);
    // The asking setting is on in every case, so the first one shows that a preset quantity
    // suppresses the question. The last answer, 40000, is above 32767, the most a signed 16-bit
    // quantity holds, and must be refused rather than wrap to a negative number.
    for (const tCase& c : {tCase{"a preset quantity is printed as given", 1, short(250), {}, kPrintDone, 250, 0},
                           tCase{"the operator's answer is not capped at 200", 1, {}, 450, kPrintDone, 450, 1},
                           tCase{"a cancelled question prints nothing", 1, {}, {}, kPrintCancelled, 0, 1},
                           tCase{"beyond what a job holds is refused", 1, {}, 40000, kPrintFailed, 0, 1}}) {
        SCOPED_TRACE(c.name);
        getMyPrintingPrefs()->askQuantity = c.askSwitch;
        fHost.fPrompts.clear();
        fHost.fNumberAnswer = c.answer;
        fSitting.MarkAllImages(true, false);
        // Reset to 0, so a quantity left by the case before cannot pass for this one's.
        setPrintImageInfoDoPrintQuantity(0);
        const short result = printCanvas([&](TGeneralPrintHandler& request) {
            if (c.preset)
                request.SetCanvasQuantity(*c.preset);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(fHost.fPrompts.size(), c.prompts);
        if (c.quantity) {
            SInt16 quantity = 0;
            getPrintImageInfoDoPrintQuantity(&quantity);
            EXPECT_EQ(quantity, c.quantity);
        }
    }
}

TEST_F(PrintRequestTest, APrintWithoutSpoolFolderFailsAndSaysSo) {
    writeTemplate("Two Slots", 2, true);
    fSitting.MarkAllImages(true, false);
    // Removed after SetUp chose it, so the setting still names a folder that is no longer there.
    std::filesystem::remove_all(disk() / "Spool");
    EXPECT_EQ(printCanvas(), kPrintFailed);
    EXPECT_EQ(fMessages.texts().back(), "Could not locate SPOOLER FOLDER!!!");
}

// A template whose page no printer could take is refused when the print reads it: the operator
// is told which template and why, and no job is written.
TEST_F(PrintRequestTest, ATemplateOfAnAbsurdSizeIsRefusedByNameAndWritesNoJob) {
    struct tCase {
        const char* name;
        SInt32 widthPoints;
        float widthInches; // 0: from the points
        const char* why;
    };
    // Each case spoils one measure. 2147483647 is the largest 32-bit width; 612 points are an
    // ordinary letter width, so in the last two cases only the inches are at fault.
    for (const tCase& c : {
             tCase{"a page of 2^31 points", 2147483647, 0, "larger than a page can be"},
             tCase{"a page without width", 0, 0, "has no size"},
             tCase{"a page that fits in points but not in pixels", 612, 3000.0f, "more than a page can hold"},
             tCase{"endless inches", 612, std::numeric_limits<float>::infinity(), "no usable size in inches"},
         }) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(disk() / "Spool");
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
        tTemplateLayout layout = letterPage();
        layout.pageWidth = c.widthPoints;
        layout.inchWidth = c.widthInches;
        layout.objects.push_back(TImageObject::New(pointsRect(10, 10, 100, 100)));
        // Written by the regular template writer, so the file is well formed and only its page
        // size can be the reason for the refusal.
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/Two Slots", std::string(bytes.begin(), bytes.end()));
        fSitting.MarkAllImages(true, false);
        fSpoolerStarts = 0;

        EXPECT_EQ(printCanvas(), kPrintFailed);
        EXPECT_EQ(jobNames(), std::vector<std::string>{}) << "no job, not even a temporary one";
        EXPECT_EQ(spooledImages().size(), 0u);
        EXPECT_EQ(fSpoolerStarts, 0);
        // An assertion, because back() on an empty list is undefined.
        ASSERT_FALSE(fMessages.texts().empty());
        const std::string said = fMessages.texts().back();
        EXPECT_TRUE(said.starts_with("The template \"Two Slots\" cannot be used: ")) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
    }
}

// A print on a canvas whose template is not there, or is damaged, says so once, by the check
// that knows what is wrong, and writes no job.
TEST_F(PrintRequestTest, AMissingOrDamagedTemplateIsSaidOnce) {
    struct tCase {
        const char* name;
        const char* contents; // null: no file
        const char* said;
    };
    for (const tCase& c : {
             tCase{"a template that is not there", nullptr, "The layout file could not be found."},
             tCase{"a file that is no template", "no template at all",
                   "The template \"Two Slots\" cannot be used: it is damaged, or not a template of this program."},
         }) {
        SCOPED_TRACE(c.name);
        // Removing a file that does not exist is no error, so the first case works without a
        // template ever having been written.
        std::filesystem::remove(disk() / "App/Templates/Two Slots");
        if (c.contents)
            writeFile("App/Templates/Two Slots", c.contents);
        fSitting.MarkAllImages(true, false);
        // Messages pile up over the cases; remembering the count lets the comparison see only
        // those of this print, and so notice one said twice.
        const size_t before = fMessages.texts().size();

        EXPECT_EQ(printCanvas(), kPrintFailed);
        const std::vector<std::string> all = fMessages.texts();
        const std::vector<std::string> said(all.begin() + long(before), all.end());
        EXPECT_EQ(said, std::vector<std::string>{c.said});
        EXPECT_EQ(jobNames(), std::vector<std::string>{});
    }
}

// A group photo slot stores its picture's whole name, as the designer saves it: a picture the
// sitting lacks is said by name before the print, and Stop writes no job; once the picture is
// there the print goes, and the job carries its copy.
TEST_F(PrintRequestTest, AMissingGroupPhotoIsSaidByNameBeforeThePrint) {
    tTemplateLayout layout = letterPage();
    layout.objects.push_back(TImageObject::New(pointsRect(10, 10, 100, 100)));
    auto group = TGroupPhotoObject::New(pointsRect(10, 120, 100, 210));
    group->fPictureFile.name.assign("Group Photo 1.jpg");
    layout.objects.push_back(std::move(group));
    const tBytes bytes = writtenTemplate(layout);
    writeFile("App/Templates/Two Slots", std::string(bytes.begin(), bytes.end()));
    vorn::CInstallations installations;
    const FSSpec sitting = fSittingFolder;
    // The folder is captured by value, so the installed function does not depend on the fixture
    // object.
    installations.Install(gSittingFolderSource,
                          tSittingFolderSource([sitting] { return std::optional<FSSpec>(sitting); }));
    fSitting.MarkAllImages(true, false);
    {
        CRecordingAlerts alerts;
        alerts.fAnswer = 2; // Stop
        EXPECT_NE(printCanvas(), kPrintDone);
        EXPECT_EQ(alerts.fAlertIDs, std::vector<short>{1074});
        // The name is told in capitals and without its extension, while the slot stores "Group
        // Photo 1.jpg".
        EXPECT_EQ(alerts.fMessages, std::vector<std::string>{"GROUP PHOTO 1"});
        EXPECT_EQ(jobNames(), std::vector<std::string>{});
    }
    // This writes the file into the sitting's folder but does not add it to the list of images;
    // the group photo is found by its name in the folder.
    addImage("Group Photo 1.jpg");
    {
        // A new recorder begins with empty lists, so the alert of the stopped print is not counted
        // again.
        CRecordingAlerts alerts;
        EXPECT_EQ(printCanvas(), kPrintDone);
        EXPECT_EQ(alerts.fAlertIDs, std::vector<short>{});
        EXPECT_FALSE(jobNames().empty());
        EXPECT_TRUE(std::filesystem::exists(disk() / "Spool" / kSpoolGraphicsFolderName / "GROUP PHOTO FILES" /
                                            "Group Photo 1.jpg"));
    }
}

TEST_F(PrintRequestTest, TheRequestIsCurrentWhileItLives) {
    {
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_SessionCanvas, false, false);
        EXPECT_EQ(getCurrentPrintHandler(), &request);
        EXPECT_EQ(getCurrentPrintHandler()->WhatIsBeingPrinted(), cPrint_SessionCanvas);
    }
    // The end of the scope destroys the request, which must withdraw itself; otherwise later code
    // would reach a dead object.
    EXPECT_EQ(getCurrentPrintHandler(), nullptr);
}

TEST_F(PrintRequestTest, APackageItemsCanvasIsThereWithItsTemplateFromTheCanvasTable) {
    tNewCanvasSizesVersion14* table = getThePrinterCanvas(1);
    ASSERT_NE(table, nullptr);
    // The fixture does not restore this shared table, so the test keeps both slots and puts them
    // back itself at the end.
    const tNewCanvasSizesVersion14 saved[2] = {table[0], table[1]};
    writeTemplate("Two Slots", 2, false);
    table[0] = fCanvas;
    table[1] = fCanvas;
    table[1].templateFileName.assign("Gone");
    TPackageCanvases canvases;
    // Canvas numbers count from 1: number 1 is table[0] and number 2 is table[1]. The fill mode 2
    // and minimum 1 expected below are those the fixture gave fCanvas.
    const tPackageItemCanvas there = canvases.canvasOfItem(1, 1);
    EXPECT_TRUE(there.exists);
    EXPECT_TRUE(there.templateFileExists);
    EXPECT_EQ(there.imageSource, 2);
    EXPECT_EQ(there.minimumMarkedImages, 1);
    EXPECT_FALSE(canvases.canvasOfItem(1, 2).templateFileExists) << "its template is not in the folder";
    table[1].inUse = 0;
    EXPECT_FALSE(canvases.canvasOfItem(1, 2).exists) << "a slot not in use";
    // Numbers outside the table, here 0 and 41, must give a canvas that does not exist instead of
    // reading past its ends.
    EXPECT_FALSE(canvases.canvasOfItem(1, 0).exists);
    EXPECT_FALSE(canvases.canvasOfItem(1, 41).exists);
    fSitting.MarkAllImages(false, false);
    mark({1, 2});
    EXPECT_EQ(canvases.numberOfMarkedImages(), 2) << "the current sitting's marks";
    table[0] = saved[0];
    table[1] = saved[1];
}

} // namespace
