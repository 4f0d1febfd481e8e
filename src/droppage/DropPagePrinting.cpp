// The drop page printed through the spooler: a job whose slots, and the images of its node
// objects, name the images the operator put there.
#include "droppage/DropPage.h"

#include "layout/objects/ImageObject.h"
#include "platform/print/PrintRecord.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/handlers/PrintHandler.h"
#include "printing/handlers/PrintHandlerFactory.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/jobs/JobHeaderValues.h"
#include "printing/output/SystemPagePrint.h"
#include "printing/view/SittingImages.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <climits>

namespace vorn {

namespace {

short reviewMode() {
    MPrintRequestHost& host = printRequestHost();
    return host.IsReviewWindowOpen() ? host.ReviewWindowMode() : 0;
}

SInt16 clampedShort(long value) { return SInt16(std::clamp<long>(value, SHRT_MIN, SHRT_MAX)); }

} // namespace

tLayoutObjectList* TDropPage::NodePageOf(const TLayoutObject& node) const {
    for (const tDropSubview& subview : fSubviews) {
        if (subview.object != &node || !subview.node || subview.node->Slot() == &node)
            continue;
        const TLayoutObject* slot = subview.node->Slot();
        for (const std::unique_ptr<tLayoutObjectList>& page : fNodePages)
            if (std::any_of(page->begin(), page->end(), [slot](const auto& object) { return object.get() == slot; }))
                return page.get();
    }
    return nullptr;
}

long TDropPage::SlotImageOf(const TLayoutObject& slot) const {
    for (const tDropSubview& subview : fSubviews)
        if (subview.node && subview.node->Slot() == &slot)
            return subview.node->HasImage() ? subview.node->ImagePosition() : -1;
    return -1;
}

tJobPage TDropPage::JobPage() {
    tJobPage job;
    job.objects = &fObjects;
    // A node with an empty image is left out whole, as the page prints it directly: it names no
    // image, so none of its images is copied or counted as printed.
    job.nextImage = [this](const TLayoutObject& object) -> long {
        if (const tLayoutObjectList* own = NodePageOf(object))
            for (const auto& inner : *own)
                if (inner->GetTypeCode() == fourCC("imag") && SlotImageOf(*inner) < 1)
                    return -1;
        return JobImageOf(object);
    };
    job.nodeObjects = [this](const TLayoutObject& node) {
        tJobNodeObjects own;
        own.objects = NodePageOf(node);
        own.imageOf = [this](const TLayoutObject& slot) { return SlotImageOf(slot); };
        return own;
    };
    job.stampsFollowImages = true;
    job.fillMode = fCanvas.fillMode;
    job.jobNameCounter = &fJobNameCounter;
    return job;
}

tJobWriteResult TDropPage::FillInImageFSSpec4BGPrinting(const tNewCanvasSizesVersion14& canvas,
                                                        const tPrintSettings& settings, bool printFirst,
                                                        MJobImageSource& images) {
    const short fillMode = templateInfoOf(canvas).fillMode;
    tJobHeaderInputs inputs;
    inputs.canvas = &canvas;
    inputs.printerType = getMyPrinterType();
    inputs.canvasNumber = getCurrentCanvasNumber();
    inputs.variantFlag = settings.variant;
    inputs.pageHeight = fPageHeightPoints;
    inputs.pageWidth = fPageWidthPoints;
    inputs.reviewMode = reviewMode();
    if (const TVORNFileHandler* handler = getCurrentInputHandler())
        handler->GetPackageName(inputs.packageName);
    long totalPages = 0;
    if (const long nodes = GetNumberNodes(); nodes > 0) {
        const long available = fillMode == kFillMarkedImages ? fSitting.MarkedCount() : fSitting.ImageCount();
        totalPages = (available + nodes - 1) / nodes;
    }
    inputs.jobInfo = makeJobInfo(fillMode, inputs.reviewMode, clampedShort(fCurrentPage), clampedShort(totalPages));

    fFirstImageNumber = GetFirstImageFile();
    if (fFirstImageNumber > 0)
        setCurrentSittingImage(fFirstImageNumber);

    tJobPage job = JobPage();
    job.header = makeJobHeader(inputs);
    job.fillMode = fillMode;
    job.backDate = printFirst;
    if (job.header.printerType == kSystemPrintingPrinterType)
        job.printRecord = encodePrintRecord(stationPrintSettings());
    return ::FillInImageFSSpec4BGPrinting(job, images);
}

bool TDropPage::CreateJobFile4BackgroundPrinting(bool printFirst) {
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    try {
        if (!spoolFoldersReady())
            return false;
        progress->Start(-1, 9002, Str255("Preparing For Background Printing"), 0);
        progress->SetStatus(Str255("Writing Object"));
        tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
        std::unique_ptr<TVornPrintHandler> handler = canvas ? CreatePrintHandler(getMyPrinterType(), canvas) : nullptr;
        if (!handler) {
            progress->Stop();
            return false;
        }
        // Read before the job: printing may unmark the images it printed.
        const bool pageOfMarkedImages = getMyPrintingPrefs()->unmarkPrintedImages != 0 && fSitting.MarkedCount() > 0 &&
                                        templateInfoOf(*canvas).fillMode == kFillMarkedImages;
        const tPrintSettings settings = *handler->GetPrintSettings();
        TInputHandlerJobImages images(getCurrentInputHandler());
        const bool written = FillInImageFSSpec4BGPrinting(*canvas, settings, printFirst, images).ok();
        handler.reset();
        progress->Stop();
        // A job that was not written is not printing: the writer has said why.
        if (!written)
            return false;
        LaunchSpoolerApp(true);
        if (pageOfMarkedImages)
            if (TVORNFileHandler* sitting = getCurrentInputHandler(); sitting && sitting->GetFileList())
                sitting->GetFileList()->Changed(cDropPagePrintJobWritten, this);
        return true;
    } catch (const std::exception&) {
        progress->Stop();
        DisplayNormalMessage(kDropPrintingFailedMessage);
        return false;
    }
}

} // namespace vorn
