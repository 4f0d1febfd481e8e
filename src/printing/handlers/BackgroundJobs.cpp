// Writing a canvas's job files for the spooler: the print view reads the template, each page of
// the run becomes one job, and the spooler is started once they are written.
#include "printing/handlers/PrintHandler.h"

#include "printing/handlers/ComposedPageChoice.h"

#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/NodeCache.h"
#include "layout/drawing/SlotPictureSource.h"
#include "layout/objects/NodeViewObject.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/jobs/ComposedSubJob.h"
#include "printing/jobs/JobFileWriter.h"
#include "printing/jobs/JobHeaderValues.h"
#include "printing/output/SystemPagePrint.h"
#include "printing/view/PrintRunPages.h"
#include "printing/view/PrintView.h"
#include "printing/view/SittingImages.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

constexpr OSType kNodeType = fourCC("node");

// Page numbers are counted as long and the job header takes SInt16, so 40000 goes out as 32767
// instead of wrapping to -25536.
SInt16 clampedShort(long value) { return SInt16(std::clamp<long>(value, SHRT_MIN, SHRT_MAX)); }

// One page of the view as the job writer takes it, from `imageNumber` on.
tJobPage jobPageOfView(TPrintView& view, const templateInfo& info, short imageNumber,
                       const tNewCanvasSizesVersion14& canvas, short printerType, const tPrintSettings& settings,
                       bool rush, const tComposedChoice& choice, std::unique_ptr<tComposedSubJob>& subJob) {
    // The cursors are set first: the calls below that ask the view for its first and next images
    // pass no image number, so the page's start has to be in the view already.
    view.SetImageCursors(imageNumber);
    view.SetTemplateInfo(&info);
    // The page size is kept in points, 72 to the inch: 252 points give 3.5.
    view.fPageWidth = float(view.fPageWidthPoints) / 72;
    view.fPageHeight = float(view.fPageHeightPoints) / 72;
    const short mode = choice.reviewMode;
    const bool composed = choice.composed;

    tJobHeaderInputs inputs;
    inputs.canvas = &canvas;
    inputs.printerType = printerType;
    inputs.canvasNumber = getCurrentCanvasNumber();
    inputs.variantFlag = settings.variant;
    inputs.pageHeight = view.fPageHeightPoints;
    inputs.pageWidth = view.fPageWidthPoints;
    inputs.reviewMode = mode;
    if (const TVORNFileHandler* handler = getCurrentInputHandler()) {
        handler->GetPackageName(inputs.packageName);
        if (isComposedPageReviewMode(mode))
            inputs.graphicsName = handler->GetGraphicsName();
    }
    view.fFirstImageNumber = view.GetFirstImageFile();
    // A first image number of 0 or less leaves the sitting's current image as it was.
    if (view.fFirstImageNumber > 0)
        vorn::setCurrentSittingImage(view.fFirstImageNumber);

    tPrintRunPages& run = printRunPages();
    long pageNumber = 0;
    long totalPages = 0;
    // Pages are numbered only in these two fill modes; in the others the header gets page 0 of 0.
    if (info.fillMode == kFillMarkedImages || info.fillMode == kFillAllImages) {
        // The run record is shared and outlasts this call. The total is counted while it is still
        // 0 and then reused for each later page, so a new run gets a fresh total only if the
        // record was reset before it.
        if (run.total == 0)
            run.total = view.GetTotalNumberOfPagesNew();
        pageNumber = run.current++;
        totalPages = run.total;
    }
    inputs.jobInfo = makeJobInfo(info.fillMode, mode, clampedShort(pageNumber), clampedShort(totalPages));

    tJobPage page;
    page.header = makeJobHeader(inputs);
    // The page points at the view's objects and job name counter, and its nextImage callback holds
    // the view and the template info by reference. It must be written before any of them goes
    // away.
    page.objects = &view.Objects();
    page.composedPage = composed;
    // The slots of a composed page show the page the sub-job draws.
    if (composed && (subJob = composedSubJob(choice.source, view, imageNumber))) {
        // Without a sub-job the page still goes out marked as composed, with these two fields left
        // at their defaults.
        page.subJob = subJob->block;
        page.subJobObjects = subJob->objects;
    }
    // Each slot goes out with what the operator gave its image (turn, colour, one-up framing),
    // as the station's own print of the slot draws it.
    if (!composed)
        page.slotLook = [](const TImageObject&, long, TImageObject& written) {
            // The source is looked up when a slot is written, not when the page is built; with
            // none installed the slot gets no look.
            MSlotPictureSource* source = gSlotPictureSource.get();
            return source && giveSlotTheCurrentImageLook(written, *source);
        };
    page.fillMode = info.fillMode;
    page.jobNameCounter = &view.fJobNameCounter;
    page.backDate = rush;
    // The spooler prints a system printer's job with the printer, paper and copies chosen here.
    if (page.header.printerType == kSystemPrintingPrinterType)
        page.printRecord = encodePrintRecord(stationPrintSettings());
    page.nextImage = [&view, &info, composed](const TLayoutObject& object) -> long {
        if (composed)
            return 1;
        // The view is asked for its next image before the node check, so a node whose own marked
        // image replaces the result has still made that request.
        long image = view.GetNextImageFile();
        // A node that places the n-th marked image of its page takes that image of this page.
        if (info.fillMode == kFillMarkedImages && object.GetTypeCode() == kNodeType)
            if (const auto* node = dynamic_cast<const TNodeViewObject*>(&object); node && node->fImagePosition != 0) {
                // With 3 special slots to a page, position 1 on page 2 gives (2 - 1) * 3 + 1 = 4,
                // the fourth marked image. The range is checked before the cast to short, and a
                // number outside it gives -1.
                const long k = (view.fPageNumber - 1) * view.SpecialCountImageObjects() + node->fImagePosition;
                image = k >= 1 && k <= SHRT_MAX ? vorn::markedSittingImage(short(k)) : -1;
            }
        return image;
    };
    return page;
}

} // namespace

bool spoolFoldersReady() {
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    if (!spool) {
        DisplayFailureMessage("Could not find Printserver Folder");
        return false;
    }
    // Missing folders are made before the check, so a first run passes. The check takes an error
    // code: a file system error counts as a missing folder instead of throwing.
    createImageAndJobFolders();
    std::error_code error;
    if (!std::filesystem::is_directory(*spool / kSpoolImagesFolderName, error)) {
        DisplayFailureMessage("Could not find Images Folder");
        return false;
    }
    return true;
}

// Everything that can refuse the print is checked before the first job is written. Then one view,
// one set of settings and one composed choice serve all pages of the run, and each page goes
// through writeJob.
EPrintOutcome TVornPrintHandler::CreateJobFile4BackgroundPrinting(short imageNumber, bool rush, bool stopProgress,
                                                                  MComposedSubJobSource* dropPage) {
    if (!fCanvas || !spoolFoldersReady())
        return EPrintOutcome::failed;
    const templateInfo info = templateInfoOf(*fCanvas);
    if (!MarkedEnoughImages(&info))
        return EPrintOutcome::failed;
    if (info.fillMode == kFillAllImages)
        imageNumber = 1;
    FSSpec templateFile;
    if (!templateFileOfCanvas(info, &templateFile)) {
        DisplayFailureMessage(4600, 3);
        return EPrintOutcome::failed;
    }
    releaseNodeCache();
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    TPrintView view;
    progress->Continue(0);
    if (view.ReadObjects(templateFile, true) != kPrintViewTemplateRead || view.RefusePageAt(fCanvas->resolution))
        return EPrintOutcome::failed;
    progress->Start(-1, 9002, Str255("Preparing For Background Printing"), 0);
    progress->Continue(0);

    TInputHandlerJobImages images(getCurrentInputHandler());
    // The settings are copied out of the shared record, so all jobs of the run carry the same
    // values. The call also sets the mirror and greyscale switches from the canvas.
    const tPrintSettings settings = *GetPrintSettings();
    const tComposedChoice composed = composedChoice(dropPage, info.fillMode);
    // The sub-job is declared before the page and so is destroyed after it; it stays alive while
    // the job is being written.
    const auto writeJob = [&](short from) {
        std::unique_ptr<tComposedSubJob> subJob;
        tJobPage page = jobPageOfView(view, info, from, *fCanvas, fPrinterType, settings, rush, composed, subJob);
        return FillInImageFSSpec4BGPrinting(page, images).ok();
    };
    bool written = writeJob(imageNumber);

    // The further pages of a run: fill modes 2 and 3 with the repeat flag.
    const bool runOfPages = (info.fillMode == kFillMarkedImages || info.fillMode == kFillAllImages) && info.repeat;
    if (written && runOfPages) {
        // The step is read once, after the first job, because the count of images handed out is
        // known only then. With 10 marked images and 4 to a page, jobs start at images 1, 5 and 9,
        // and the loop ends when next reaches 12.
        const long perPage = info.fillMode == kFillMarkedImages && view.IsSpecialMarkedLayout()
                                 ? view.SpecialCountImageObjects()
                                 : view.fImagesHandedOut;
        const long total =
            info.fillMode == kFillMarkedImages ? vorn::sittingMarkedImageCount() : vorn::sittingNonStaticImageCount();
        // A step of 0 would never reach the total, so a page that took no images ends the run
        // after its first job.
        for (long next = perPage; written && perPage > 0 && next < total; next += perPage) {
            // The page number goes up before the job is built, since nodes work out their marked
            // image from it.
            ++view.fPageNumber;
            // A run of all images goes on from where the view's cursor stopped; there, next only
            // decides how many pages follow.
            const short from = info.fillMode == kFillAllImages ? view.fImageCursor : short(next + 1);
            written = writeJob(from);
        }
    }
    if (stopProgress)
        progress->Stop();
    // One failed page keeps the spooler from being started here, even when earlier jobs of the run
    // were written.
    if (written)
        LaunchSpoolerApp(true);
    return written ? EPrintOutcome::done : EPrintOutcome::failed;
}
