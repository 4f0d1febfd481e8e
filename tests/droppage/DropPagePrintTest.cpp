// The drop page printed through the spooler: a page the operator filled by drags is written as
// a job by the page itself, and the spooler's job loop, in this process, prints it to a file in
// which each slot shows the picture dragged onto it.

#include "droppage/DropPage.h"

#include "DropPagePrintFixture.h"
#include "platform/framework/Dependencies.h"
#include "printing/counts/PrintCounts.h"
#include "layout/drawing/PrintSituation.h"
#include "platform/streams/CBufferStream_AC.h"
#include "printing/jobs/JobFileReader.h"
#include "sittings/ChangeCodes.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/app/SpoolerStartup.h"
#include "spooler/loop/PrintToFileFolderSetting.h"

namespace fs = std::filesystem;

namespace {

// Follows the sitting list's changes as the page's window does.
class TPageWindowStandIn : public MDependent_AC {
public:
    explicit TPageWindowStandIn(vorn::TDropPage& page) : fPage(page) {}
    void DoUpdate(long change, MDependable_AC*, void* object) override {
        fPage.DoUpdate(change, object, 0, vorn::tCaptureSituation{});
    }

private:
    vorn::TDropPage& fPage;
};

using DropPagePrintTest = DropPagePrintFixture;



TEST_F(DropPagePrintTest, APageFilledByDragsIsPrintedByTheSpoolerWithEachPictureInItsSlot) {
    const fs::path prints = disk() / "Prints";
    fs::create_directories(prints);
    const CPrintToFileFolderSetting output(prints);
    vorn::CCurrentDropSitting sitting;
    TCountingPictures pictures;
    vorn::TDropPage page(sitting, pictures);
    buildAndDrag(page, pictures);

    ASSERT_TRUE(page.CreateJobFile4BackgroundPrinting(false)) << ::testing::PrintToString(fMessages.texts());
    EXPECT_EQ(fSpoolerStarts, 1);
    // Image 1 shows twice and is copied once.
    EXPECT_EQ(spooledImages().size(), 3u);
    const std::vector<std::string> jobs = jobNames();
    ASSERT_EQ(jobs.size(), 1u);

    // The keyed slot has no keying settings of its own and there are no saved ones: it goes
    // out unkeyed rather than with a flag the spooler would look for a block after.
    tJobFile read;
    ASSERT_EQ(readJobFile(jobsFolder() / jobs[0], read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 3u);
    EXPECT_FALSE(static_cast<const TImageObject&>(*read.objects[0].object).fComposite);
    std::vector<std::string> nodeNames;
    for (const tJobObject& inner : read.objects[2].nodeObjects)
        nodeNames.emplace_back(static_cast<const TImageObject&>(*inner.object).fImageFSSpec.name.text());
    const std::string first(static_cast<const TImageObject&>(*read.objects[0].object).fImageFSSpec.name.text());
    ASSERT_EQ(nodeNames.size(), 2u);
    EXPECT_NE(nodeNames[0], first);
    EXPECT_EQ(nodeNames[1], first) << "the node's second image is the keyed slot's copy";

    const tCountingProgram counting = setCountingProgram(tCountingProgram::spooler);
    const PerImageRecordPolicy records = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    tSpoolerSession session;
    ASSERT_EQ(openSpoolFolder(disk() / "Spool", session), tStartupResult::ready);
    const tOnceRunResult run = runJobsOnce(session, 100000);
    setPerImageRecordPolicy(records);
    setCountingProgram(counting);
    EXPECT_EQ(run.printed, 1);
    EXPECT_EQ(run.bad, 0);

    const std::vector<fs::path> printed = printedPagesIn(prints);
    ASSERT_EQ(printed.size(), 1u);
    TPrintedPage printedPage;
    ASSERT_TRUE(printedPage.Read(printed[0]));
    EXPECT_EQ(printedPage.fWidth, pixels(612));
    EXPECT_EQ(printedPage.fHeight, pixels(792));
    EXPECT_EQ(imagesIn(printedPage, kSlots), (std::vector<int>{1, 2, 3, 1}));
}

// Each image of a node object goes out with the image it shows, copied once whatever slot
// shows it; a keyed image of a node carries its own keying settings, one without any goes out
// unkeyed.
TEST_F(DropPagePrintTest, EachImageOfANodeGoesOutWithItsOwnImageAndKeying) {
    vorn::CCurrentDropSitting sitting;
    TCountingPictures pictures;
    vorn::TDropPage page(sitting, pictures);
    buildAndDrag(page, pictures);
    tLayoutObjectList* own = page.NodePageOf(*page.Objects()[2]);
    ASSERT_NE(own, nullptr);
    auto& keyed = static_cast<TImageObject&>(*(*own)[0]);
    tChromaKeySettings settings;
    settings.defocusValue = 7;
    CBufferStream_AC block;
    TChromaKeySettings::WriteTo(&block, &settings);
    keyed.fKeyBlock.assign(block.Bytes().begin(), block.Bytes().end());
    keyed.fHasCKSettings = keyed.fComposite = true;
    static_cast<TImageObject&>(*(*own)[1]).fComposite = true;

    TInputHandlerJobImages images(&fSitting);
    const tJobWriteResult written = page.FillInImageFSSpec4BGPrinting(fCanvas, tPrintSettings{}, false, images);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.lastImage, 1);
    EXPECT_EQ(spooledImages().size(), 3u);
    tJobFile read;
    ASSERT_EQ(readJobFile(written.job, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 3u);
    ASSERT_EQ(read.objects[2].nodeObjects.size(), 2u);
    const auto& pageSlot = static_cast<const TImageObject&>(*read.objects[0].object);
    const auto& first = static_cast<const TImageObject&>(*read.objects[2].nodeObjects[0].object);
    const auto& second = static_cast<const TImageObject&>(*read.objects[2].nodeObjects[1].object);
    EXPECT_NE(first.fImageFSSpec.name.text(), pageSlot.fImageFSSpec.name.text());
    EXPECT_EQ(second.fImageFSSpec.name.text(), pageSlot.fImageFSSpec.name.text());
    EXPECT_TRUE(first.fComposite);
    EXPECT_EQ(first.fKeyBlock, keyed.fKeyBlock);
    EXPECT_FALSE(second.fComposite);
}

// A node with an empty image is left out whole, printed directly or through the spooler: its
// record carries no objects and none of its images is copied for it.
TEST_F(DropPagePrintTest, ANodeWithAnEmptyImageIsLeftOutWhole) {
    vorn::CCurrentDropSitting sitting;
    TCountingPictures pictures;
    vorn::TDropPage page(sitting, pictures);
    buildAndDrag(page, pictures);
    page.Node(3)->ResetView();

    const vorn::tOwnedOffscreen world(page.Draw4Printing(false));
    ASSERT_TRUE(world);
    EXPECT_EQ(imagesIn(pageOf(world.get()), kSlots), (std::vector<int>{1, 2, 0, 0}));

    TInputHandlerJobImages images(&fSitting);
    const tJobWriteResult written = page.FillInImageFSSpec4BGPrinting(fCanvas, tPrintSettings{}, false, images);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(spooledImages().size(), 2u) << "image 3, shown only in the node, is not copied";
    tJobFile read;
    ASSERT_EQ(readJobFile(written.job, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 3u);
    EXPECT_TRUE(read.objects[2].nodeObjects.empty());
}

// In the job as on the printed page, a file-name stamp names the image written before it and
// nothing before the first image.
TEST_F(DropPagePrintTest, AFileNameStampInTheJobNamesTheImageBeforeIt) {
    vorn::CCurrentDropSitting sitting;
    TCountingPictures pictures;
    TTestDropPage page(sitting, pictures);
    page.fPageWidthPoints = page.fPageHeightPoints = 200;
    for (const bool slot : {false, true, false}) {
        if (slot) {
            page.AddObject(TImageObject::New(pointsRect(0, 0, 100, 100)));
            continue;
        }
        auto stamp = TStampObject::New(pointsRect(150, 0, 170, 200));
        stamp->fKind = kFileNameStampKind;
        page.AddObject(std::move(stamp));
    }
    page.BuildSubviews();
    page.Node(0)->PreviewImage(2, pictures);

    // The stamps read the sitting's current image.
    class TCurrentImageSituation : public MPrintSituation {
    public:
        explicit TCurrentImageSituation(TVORNFileHandler& sitting) : fSitting(sitting) {}
        Str255 CurrentImageFileName() const override { return fSitting.GetFileName(); }

    private:
        TVORNFileHandler& fSitting;
    } situation(fSitting);
    const auto previous = gPrintSituation.install(&situation);
    TInputHandlerJobImages images(&fSitting);
    const tJobWriteResult written = page.FillInImageFSSpec4BGPrinting(fCanvas, tPrintSettings{}, false, images);
    gPrintSituation.install(previous);
    ASSERT_TRUE(written.ok());
    tJobFile read;
    ASSERT_EQ(readJobFile(written.job, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 3u);
    EXPECT_EQ(static_cast<const TStampObject&>(*read.objects[0].object).fText.toUtf8(), "");
    EXPECT_NE(static_cast<const TStampObject&>(*read.objects[2].object).fText.toUtf8().find("IMG_0002"),
              std::string::npos);
}

// Under 'shst' a printed page of marked images goes back one page, so that the next page
// shows the images that move up once the printed ones are unmarked; otherwise it stays.
TEST_F(DropPagePrintTest, APrintedPageOfMarkedImagesGoesBackAPageUnderTheUnmarkSetting) {
    struct tCase {
        const char* name;
        SInt16 unmark;
        short fillMode;
        bool marked;
        short pageAfter;
    };
    const tCase cases[] = {
        {"unmark, marked images, fill mode 2", 1, kFillMarkedImages, true, 1},
        {"setting off", 0, kFillMarkedImages, true, 2},
        {"fill mode 3", 1, kFillAllImages, true, 2},
        {"nothing marked", 1, kFillMarkedImages, false, 2},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        getMyPrintingPrefs()->unmarkPrintedImages = c.unmark;
        fCanvas.imageSource = c.fillMode;
        for (long i = 1; i <= 3; ++i)
            fSitting.GetImage(i)->MarkImage(c.marked);
        vorn::CCurrentDropSitting sitting;
        TCountingPictures pictures;
        vorn::TDropPage page(sitting, pictures);
        buildAndDrag(page, pictures);
        TPageWindowStandIn window(page);
        fSitting.GetFileList()->AddDependent(&window);
        page.fCurrentPage = 2;
        EXPECT_TRUE(page.CreateJobFile4BackgroundPrinting(false));
        fSitting.GetFileList()->RemoveDependent(&window);
        EXPECT_EQ(page.fCurrentPage, c.pageAfter);
    }
}

// Each way the spooled print fails says so and answers false, with no job left to print.
TEST_F(DropPagePrintTest, AFailedSpooledPrintSaysWhyAndWritesNoJob) {
    const fs::path spool = disk() / "Spool";
    struct tCase {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    const tCase cases[] = {
        {"no spool folder", [&] { fs::remove_all(spool); }, "Could not find Printserver Folder"},
        {"images folder cannot be made",
         [&] {
             fs::remove_all(spool / std::string(kSpoolImagesFolderName));
             writeFile("Spool/" + std::string(kSpoolImagesFolderName), "in the way");
         },
         "Could not find Images Folder"},
        {"jobs folder cannot be made",
         [&] {
             fs::remove_all(spool / std::string(kSpoolJobsFolderName));
             writeFile("Spool/" + std::string(kSpoolJobsFolderName), "in the way");
         },
         "Unable to Create Job File - Please Check Print Spooler Folder!"},
        {"no handler for the printer type", [&] { setMyPrinterType(kNoPrinterType); }, "Printer Currently Not Supported!"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
        setMyPrinterType(kPrintToFilePrinterType);
        vorn::CCurrentDropSitting sitting;
        TCountingPictures pictures;
        vorn::TDropPage page(sitting, pictures);
        buildAndDrag(page, pictures);
        c.arrange();
        const size_t before = fMessages.texts().size();
        EXPECT_FALSE(page.CreateJobFile4BackgroundPrinting(false));
        const std::vector<std::string> told = fMessages.texts();
        ASSERT_GT(told.size(), before);
        EXPECT_EQ(told.back(), c.message);
        EXPECT_EQ(fSpoolerStarts, 0);
        std::error_code ignored;
        EXPECT_FALSE(fs::is_directory(jobsFolder(), ignored) && !jobNames().empty());
        fs::remove_all(spool);
    }
}

} // namespace
