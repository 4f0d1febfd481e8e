// The drop page printed through the spooler: a page the operator filled by drags is written as
// a job by the page itself, and the spooler's job loop, in this process, prints it to a file in
// which each slot shows the picture dragged onto it.

#include "droppage/DropPage.h"

#include "DropPagePrintFixture.h"
#include "droppage/DropPagePrinter.h"
#include "platform/framework/Dependencies.h"
#include "layout/drawing/PrintSituation.h"
#include "platform/streams/CBufferStream_AC.h"
#include "printing/handlers/PrintHandlerFactory.h"
#include "printing/jobs/ComposedSubJob.h"
#include "printing/jobs/JobFileReader.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "printing/request/GeneralPrintHandler.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ChangeCodes.h"
#include "sittings/PerImageRecordFiles.h"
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

    TPrintedPage printedPage;
    printWaitingJobInSpooler(disk() / "Spool", prints, printedPage);
    if (HasFatalFailure())
        return;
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
    EXPECT_EQ(imagesIn(printedPageOf(world.get()), kSlots), (std::vector<int>{1, 2, 0, 0}));

    TInputHandlerJobImages images(&fSitting);
    const tJobWriteResult written = page.FillInImageFSSpec4BGPrinting(fCanvas, tPrintSettings{}, false, images);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(spooledImages().size(), 2u) << "image 3, shown only in the node, is not copied";
    tJobFile read;
    ASSERT_EQ(readJobFile(written.job, read), kJobReadOK);
    ASSERT_EQ(read.objects.size(), 3u);
    EXPECT_TRUE(read.objects[2].nodeObjects.empty());
}

// In the job as on the printed page, a file-name stamp names the image written before it:
// nothing before the first image, and nothing after an empty slot, whatever came earlier.
TEST_F(DropPagePrintTest, AFileNameStampInTheJobNamesTheImageBeforeIt) {
    struct tCase {
        const char* layout; // 'S' a file-name stamp, a digit a slot with that image (0 empty)
        std::vector<std::string> stamps;
    };
    const tCase cases[] = {
        {"S2S", {"", "IMG_0002"}},
        {"02S", {"IMG_0002"}},
        {"20S", {""}},
        {"2S0S3S", {"IMG_0002", "", "IMG_0003"}},
    };
    // The stamps read the sitting's current image.
    class TCurrentImageSituation : public MPrintSituation {
    public:
        explicit TCurrentImageSituation(TVORNFileHandler& sitting) : fSitting(sitting) {}
        Str255 CurrentImageFileName() const override { return fSitting.GetFileName(); }

    private:
        TVORNFileHandler& fSitting;
    } situation(fSitting);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.layout);
        vorn::CCurrentDropSitting sitting;
        TCountingPictures pictures;
        TTestDropPage page(sitting, pictures);
        page.fPageWidthPoints = page.fPageHeightPoints = 200;
        std::vector<short> slotImages;
        for (const char* at = c.layout; *at; ++at) {
            if (*at != 'S') {
                page.AddObject(TImageObject::New(pointsRect(0, 0, 100, 100)));
                slotImages.push_back(short(*at - '0'));
                continue;
            }
            auto stamp = TStampObject::New(pointsRect(150, 0, 170, 200));
            stamp->fKind = kFileNameStampKind;
            page.AddObject(std::move(stamp));
        }
        page.BuildSubviews();
        for (size_t i = 0; i < slotImages.size(); ++i)
            if (slotImages[i])
                page.Node(short(i))->PreviewImage(slotImages[i], pictures);

        const auto previous = gPrintSituation.install(&situation);
        TInputHandlerJobImages images(&fSitting);
        const tJobWriteResult written = page.FillInImageFSSpec4BGPrinting(fCanvas, tPrintSettings{}, false, images);
        gPrintSituation.install(previous);
        ASSERT_TRUE(written.ok());
        tJobFile read;
        ASSERT_EQ(readJobFile(written.job, read), kJobReadOK);
        std::filesystem::remove(written.job);
        std::vector<std::string> stamps;
        for (const auto& record : read.objects)
            if (record.object->GetTypeCode() == fourCC("stmp")) {
                const std::string text = static_cast<const TStampObject&>(*record.object).fText.toUtf8();
                stamps.push_back(text.substr(0, text.find('.')));
            }
        EXPECT_EQ(stamps, c.stamps);
    }
}

// Which image a job's slot or node goes out with, carried from the object before it.
TEST(DropJobImage, FollowsThePrintTheModeAndTheOrientationTemplates) {
    struct tCase {
        const char* name;
        vorn::tDropJobChoice choice;
        long carried, own, expected;
    };
    const tCase cases[] = {
        {"drop page canvas: own image", {cPrint_Canvas, kDropPageReviewMode, false, kFillMarkedImages}, 5, 2, 2},
        {"drop page, empty slot", {cPrint_Package, kDropPageReviewMode, false, kFillAllImages}, 5, -1, -1},
        {"mode 5, nothing carried: own", {cPrint_Canvas, kNewOneUpReviewMode, false, kFillMarkedImages}, 0, 2, 2},
        {"mode 5, carried, fill mode 2: carried", {cPrint_Canvas, kNewOneUpReviewMode, false, kFillMarkedImages}, 5, 2, 5},
        {"mode 6, carried, fill mode 1: own", {cPrint_Order, kChromaKeyTemplateReviewMode, false, kFillChosenImage}, 5, 2, 2},
        {"mode 6 with orientation templates: carried", {cPrint_Canvas, kChromaKeyTemplateReviewMode, true, kFillChosenImage}, 5, 2, 5},
        {"package for all images: carried", {cPrint_PackageForAllImages, kDropPageReviewMode, false, kFillChosenImage}, 4, 2, 4},
        {"one of all orders: the request's image", {cPrint_Order, kDropPageReviewMode, false, kFillChosenImage, true, 7}, 0, 2, 7},
        {"all orders in mode 5 with templates", {cPrint_Order, kNewOneUpReviewMode, true, kFillMarkedImages, true, 7}, 5, 2, 7},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(vorn::dropJobImage(c.choice, c.carried, c.own), c.expected) << c.name;
}

// One order of a run over every order prints the order's image in every slot of the drop page,
// the node's images too; the same order printed by itself, and the page's own print, keep the
// images the operator put there. The run is told by the print request, not by a setting left
// behind: once the request is gone the page prints its own images again.
TEST_F(DropPagePrintTest, AnOrderOfPrintAllOrdersPrintsTheOrdersImageInEverySlot) {
    vorn::CCurrentDropSitting sitting;
    TCountingPictures pictures;
    vorn::TDropPage page(sitting, pictures);
    buildAndDrag(page, pictures);
    const auto imagesOfJob = [&]() {
        TInputHandlerJobImages images(&fSitting);
        const tJobWriteResult written = page.FillInImageFSSpec4BGPrinting(fCanvas, tPrintSettings{}, false, images);
        std::vector<std::string> names;
        tJobFile read;
        if (!written.ok() || readJobFile(written.job, read) != kJobReadOK)
            return names;
        const auto nameOf = [](const tJobObject& entry) {
            const std::string name(static_cast<const TImageObject&>(*entry.object).fImageFSSpec.name.text());
            return name.size() >= 8 ? name.substr(0, 8) : name;
        };
        for (const tJobObject& entry : read.objects) {
            if (entry.object->GetTypeCode() != fourCC("node")) {
                names.push_back(nameOf(entry));
                continue;
            }
            for (const tJobObject& inner : entry.nodeObjects)
                names.push_back(nameOf(inner));
            if (entry.nodeObjects.empty())
                names.push_back("node " + nameOf(entry));
        }
        return names;
    };
    const std::vector<std::string> own{"IMG_0001", "IMG_0002", "IMG_0003", "IMG_0001"};
    {
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_Order, true, false);
        request.SetImageNumberToPrint(3);
        request.SetPrintsAllOrders(true);
        EXPECT_EQ(imagesOfJob(), (std::vector<std::string>{"IMG_0003", "IMG_0003", "IMG_0003", "IMG_0003"}));
    }
    {
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_Order, true, false);
        request.SetImageNumberToPrint(3);
        EXPECT_EQ(imagesOfJob(), own);
    }
    EXPECT_EQ(imagesOfJob(), own);
}

// The review window shows a composed page (mode 5).
class TComposedPageHost : public TScriptedPrintHost {
public:
    bool IsReviewWindowOpen() override { return true; }
    short ReviewWindowMode() override { return kNewOneUpReviewMode; }
};

// A canvas printed in mode 5 carries the drop page as its sub-job: the spooler draws the page
// the operator filled and places it into the canvas's slot, each picture where it was dragged.
TEST_F(DropPagePrintTest, ACanvasPrintedInMode5CarriesTheDropPageAsItsSubJob) {
    const fs::path prints = disk() / "Prints";
    fs::create_directories(prints);
    const CPrintToFileFolderSetting output(prints);
    vorn::CCurrentDropSitting sitting;
    TCountingPictures pictures;
    vorn::TDropPage page(sitting, pictures);
    buildAndDrag(page, pictures);
    page.SetWindowMode(kNewOneUpReviewMode);

    // The canvas: one slot of the page's proportions, at half its size.
    constexpr int kTop = 36, kLeft = 72;
    tTemplateLayout canvas = letterPage();
    canvas.objects.push_back(TImageObject::New(pointsRect(kTop, kLeft, kTop + 396, kLeft + 306)));
    const tBytes bytes = writtenTemplate(canvas);
    writeFile("App/Templates/Canvas", std::string(bytes.begin(), bytes.end()));
    fCanvas.templateFileName.assign("Canvas");

    TComposedPageHost host;
    vorn::CInstallations installations;
    installations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
    installations.Install(gComposedSubJobSource, static_cast<MComposedSubJobSource*>(&page));
    const std::unique_ptr<TVornPrintHandler> handler = CreatePrintHandler(kPrintToFilePrinterType, &fCanvas);
    ASSERT_TRUE(handler);
    ASSERT_EQ(handler->CreateJobFile4BackgroundPrinting(1, false, true, nullptr), EPrintOutcome::done)
        << ::testing::PrintToString(fMessages.texts());
    installations.Restore();

    const std::vector<std::string> jobs = jobNames();
    ASSERT_EQ(jobs.size(), 1u);
    tJobFile read;
    ASSERT_EQ(readJobFile(jobsFolder() / jobs[0], read), kJobReadOK);
    ASSERT_TRUE(read.hasSubJob);
    EXPECT_FLOAT_EQ(read.subJob.width, 8.5f);
    EXPECT_FLOAT_EQ(read.subJob.height, 11.0f);
    ASSERT_EQ(read.subJobObjects.size(), 3u);
    ASSERT_EQ(read.objects.size(), 1u);
    // The canvas's slot names the sub-job's first image copy: the spooler places the sub-job
    // only into a slot that names a file.
    EXPECT_EQ(static_cast<const TImageObject&>(*read.objects[0].object).fImageFSSpec.name,
              static_cast<const TImageObject&>(*read.subJobObjects[0].object).fImageFSSpec.name);
    // The sub-job's images are copied once each for the spooler.
    EXPECT_EQ(spooledImages().size(), 3u);

    TPrintedPage printedPage;
    printWaitingJobInSpooler(disk() / "Spool", prints, printedPage);
    if (HasFatalFailure())
        return;
    // The drop page's slots, halved into the canvas's slot.
    std::vector<Rect> placed;
    for (const Rect& r : kSlots)
        placed.push_back(Rect{SInt16(kTop + r.top / 2), SInt16(kLeft + r.left / 2), SInt16(kTop + r.bottom / 2),
                              SInt16(kLeft + r.right / 2)});
    EXPECT_EQ(imagesIn(printedPage, placed), (std::vector<int>{1, 2, 3, 1}));
}

// Without the review window a print request given the page prints it by the preview settings'
// mode: in mode 3 the page writes its own job, in mode 5 it is the sub-job of the canvas's job.
// Either way the spooler prints each picture where it was dragged.
TEST_F(DropPagePrintTest, WithoutTheReviewWindowThePreviewSettingsModeDecidesHowThePageIsPrinted) {
    constexpr int kTop = 36, kLeft = 72;
    tTemplateLayout canvas = letterPage();
    canvas.objects.push_back(TImageObject::New(pointsRect(kTop, kLeft, kTop + 396, kLeft + 306)));
    const tBytes bytes = writtenTemplate(canvas);
    writeFile("App/Templates/Canvas", std::string(bytes.begin(), bytes.end()));
    std::vector<Rect> halved;
    for (const Rect& r : kSlots)
        halved.push_back(Rect{SInt16(kTop + r.top / 2), SInt16(kLeft + r.left / 2), SInt16(kTop + r.bottom / 2),
                              SInt16(kLeft + r.right / 2)});
    struct tCase {
        const char* name;
        SInt16 previewMode;
        const char* canvasTemplate;
        bool subJob;
        std::vector<Rect> slots; // where the page's slots are printed
    };
    const tCase cases[] = {
        {"drop page mode: the page's own job", kDropPageReviewMode, "Drop Page", false, kSlots},
        {"new one-up mode: the canvas with the page as its sub-job", kNewOneUpReviewMode, "Canvas", true, halved},
    };
    const tPreviewPrefStruct savedPreview = *getMyPreviewPrefs();
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path prints = disk() / "Prints" / c.name;
        fs::create_directories(prints);
        const CPrintToFileFolderSetting output(prints);
        getMyPreviewPrefs()->previewMode = c.previewMode;
        fCanvas.templateFileName.assign(c.canvasTemplate);
        vorn::CCurrentDropSitting sitting;
        TCountingPictures pictures;
        vorn::TDropPage page(sitting, pictures);
        buildAndDrag(page, pictures);
        page.SetWindowMode(c.previewMode);

        vorn::CDropPagePrinter printer(page);
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_Canvas, true, false);
        request.SetCanvasToPrint(&fCanvas, kPrintToFilePrinterType);
        request.SetDragAndDropView(&printer);
        EXPECT_EQ(request.Print(), kPrintDone) << ::testing::PrintToString(fMessages.texts());

        // The spooler keeps the jobs it took in its "All Files" folder.
        std::vector<std::string> jobs = jobNames();
        std::erase(jobs, "All Files");
        ASSERT_EQ(jobs.size(), 1u) << ::testing::PrintToString(jobs);
        tJobFile read;
        ASSERT_EQ(readJobFile(jobsFolder() / jobs[0], read), kJobReadOK);
        EXPECT_EQ(read.hasSubJob, c.subJob);
        TPrintedPage printedPage;
        printWaitingJobInSpooler(disk() / "Spool", prints, printedPage);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(imagesIn(printedPage, c.slots), (std::vector<int>{1, 2, 3, 1}));
    }
    *getMyPreviewPrefs() = savedPreview;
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
