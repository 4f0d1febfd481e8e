// The drop page printed through the spooler: a job whose slots, and the images of its node
// objects, name the images the operator put there.
#include "droppage/DropPage.h"
#include "droppage/DropSlotLook.h"
#include "imaging/ImageFileSettings.h"

#include "layout/objects/ImageObject.h"
#include "platform/print/PrintRecord.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/SpoolerStart.h"
#include "printing/handlers/PrintHandler.h"
#include "printing/handlers/PrintHandlerFactory.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/jobs/JobHeaderValues.h"
#include "printing/request/GeneralPrintHandler.h"
#include "droppage/OrientationTemplates.h"
#include "preferences/general/ChromaKeyModeSettings.h"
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
#include <memory>
#include <optional>
#include <set>

namespace vorn {

namespace {

// Answers 0 when the review window is closed, and the callers below turn that 0 into the drop
// page's mode before they use it.
short reviewMode() {
    MPrintRequestHost& host = printRequestHost();
    return host.IsReviewWindowOpen() ? host.ReviewWindowMode() : 0;
}

// Limits before narrowing, so that a count of 40000 becomes 32767 and does not wrap round to a
// negative number.
SInt16 clampedShort(long value) { return SInt16(std::clamp<long>(value, SHRT_MIN, SHRT_MAX)); }

} // namespace

// Finds the page by identity: a subview made for the node leads to one of its slots, and the node
// page holding that very slot object is the answer.
tLayoutObjectList* TDropPage::NodePageOf(const TLayoutObject& node) const {
    for (const tDropSubview& subview : fSubviews) {
        // A plain image object is its own slot, so it has no page of its own and is passed over
        // here.
        if (subview.object != &node || !subview.node || subview.node->Slot() == &node)
            continue;
        const TLayoutObject* slot = subview.node->Slot();
        for (const std::unique_ptr<tLayoutObjectList>& page : fNodePages)
            if (std::any_of(page->begin(), page->end(), [slot](const auto& object) { return object.get() == slot; }))
                return page.get();
    }
    return nullptr;
}

// The first subview whose slot is the given object decides. The tests run in order, so the
// rotation is looked up only for an image of at least 1 that this node is showing.
bool TDropPage::GiveSlotItsNodeLook(const TLayoutObject& slot, long image, TImageObject& copy, const FSSpec& file,
                                    short resolution) const {
    for (const tDropSubview& subview : fSubviews)
        if (subview.node && subview.node->Slot() == &slot)
            return image >= 1 && subview.node->ImagePosition() == image &&
                   giveSlotTheNodeLook(copy, *subview.node, fSitting.Rotation(short(image)), naturalSizeOf(file),
                                       resolution);
    return false;
}

long TDropPage::SlotImageOf(const TLayoutObject& slot) const {
    for (const tDropSubview& subview : fSubviews)
        if (subview.node && subview.node->Slot() == &slot)
            return subview.node->HasImage() ? subview.node->ImagePosition() : -1;
    return -1;
}

// On the drop page the carried image does not matter. In a composed-page mode without orientation
// templates, under a fill mode other than 1, only an object reached with 0 carried takes its own
// image; once an image is carried, the objects after it take that one.
bool dropJobTakesOwnImage(const tDropJobChoice& choice, long carried) {
    if (choice.printKind >= cPrint_PackageForAllImages || choice.printAllOrders)
        return false;
    const bool dropPage = choice.windowMode == kDropPageReviewMode;
    const bool ownChoice = dropPage || (isComposedPageReviewMode(choice.windowMode) && !choice.orientationTemplates);
    return ownChoice && (carried == 0 || dropPage || choice.fillMode == kFillChosenImage);
}

// The order of the tests matters: a run over every order has already been refused its own images
// above, so it arrives at the request's image here and not at the carried one.
long dropJobImage(const tDropJobChoice& choice, long carried, long own) {
    if (dropJobTakesOwnImage(choice, carried))
        return own;
    if (choice.printKind < cPrint_PackageForAllImages && choice.printAllOrders)
        return choice.requestImage;
    return carried;
}

long dropJobStartImage(const tDropJobChoice& choice) {
    return choice.printKind >= cPrint_PackageForAllImages ? choice.requestImage : 0;
}

// Without a current print request the kind stays 0 and the request image 0, which are the defaults
// of the structure.
tDropJobChoice currentDropJobChoice(short fillMode) {
    tDropJobChoice choice;
    choice.fillMode = fillMode;
    choice.windowMode = reviewMode();
    if (choice.windowMode == 0)
        choice.windowMode = kDropPageReviewMode;
    choice.orientationTemplates = getMyNewOneUpPrefs()->useOrientationTemplates != 0;
    if (const TGeneralPrintHandler* request = getCurrentPrintHandler()) {
        choice.printKind = request->WhatIsBeingPrinted();
        choice.printAllOrders = request->PrintsAllOrders();
        choice.requestImage = request->GetImageNumberToPrint2();
    }
    return choice;
}

// The callbacks keep a pointer to this page and the job points at its objects and name counter, so
// the page has to outlive the job. The callbacks also share state: nextImage has to be asked about
// a node before nodeObjects is, because it records which nodes take the carried image.
tJobPage TDropPage::JobPage(const tDropJobChoice& choice, long imagePosition) {
    tJobPage job;
    job.objects = &fObjects;
    // The nodes that show the carried image in every slot, not their own images.
    auto carriedNodes = std::make_shared<std::set<const TLayoutObject*>>();
    // Held by shared pointer, as the set of nodes above is, so that copies of the callbacks go on
    // from the same position after this method has returned.
    auto carried = std::make_shared<long>(imagePosition);
    job.nextImage = [this, choice, carried, carriedNodes](const TLayoutObject& object) -> long {
        long own = JobImageOf(object);
        // A node with an empty image is left out whole, as the page prints it directly: it
        // names no image, so none of its images is copied or counted as printed.
        if (const tLayoutObjectList* nodePage = NodePageOf(object))
            for (const auto& inner : *nodePage)
                if (inner->GetTypeCode() == fourCC("imag") && SlotImageOf(*inner) < 1)
                    own = -1;
        // Has to be decided before the carried image changes below, so that it rests on the same
        // value dropJobImage uses for this object.
        if (!dropJobTakesOwnImage(choice, *carried))
            carriedNodes->insert(&object);
        // With a canvas print, take three slots showing image 4, nothing and image 7. On the drop
        // page they give 4, -1 and 7. In mode 5 under fill mode 2, without orientation templates
        // and starting from 0, the first gives 4 and the other two repeat it.
        const long image = dropJobImage(choice, *carried, own);
        *carried = image;
        return image;
    };
    // A node that takes the carried image gets an empty answer, without objects or an image
    // callback. Any other node gets its own page and a callback naming the image of each slot.
    job.nodeObjects = [this, carriedNodes](const TLayoutObject& node) {
        tJobNodeObjects own;
        if (carriedNodes->count(&node))
            return own;
        own.objects = NodePageOf(node);
        own.imageOf = [this](const TLayoutObject& slot) { return SlotImageOf(slot); };
        return own;
    };
    job.stampsFollowImages = true;
    // The size of the image is read from the file named in the written copy, so that name has to
    // be filled in before this runs. The resolution is that of the canvas current at the time of
    // the call.
    job.slotLook = [this](const TImageObject& slot, long image, TImageObject& written) {
        return GiveSlotItsNodeLook(slot, image, written, written.fImageFSSpec, currentCanvasResolution());
    };
    job.fillMode = fCanvas.fillMode;
    job.jobNameCounter = &fJobNameCounter;
    return job;
}

namespace {

// A sub-job with the page it was taken from when that is a variant read for it.
struct tDropSubJob : tComposedSubJob {
    // The page pointer stays null until SubJob has settled on a page. When it points at the
    // variant, the variant is owned here, which keeps the objects and callbacks of the job valid
    // as long as the job lives.
    GWorldPtr Render(short resolution) override { return page ? page->DrawAsSubJob(resolution) : nullptr; }
    std::unique_ptr<TDropPage> variant;
    TDropPage* page = nullptr; // the variant or the page itself
};

// The canvas being printed decides; the page's own fill mode counts only when there is no current
// canvas.
short fillModeBeingPrinted(short pageFillMode) {
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    return canvas ? templateInfoOf(*canvas).fillMode : pageFillMode;
}

} // namespace

// Settles the starting image first, then the page (this one or an orientation variant), and only
// then takes the objects and callbacks from that page. The result borrows from this page unless a
// variant was read, so this page must outlive it.
std::unique_ptr<tComposedSubJob> TDropPage::SubJob(long requestImage, const std::function<long()>& nextChromaKeyImage) {
    const tNewOneUpPrefStruct& chromaKey = *getMyNewOneUpPrefs();
    const tDropJobChoice choice = currentDropJobChoice(fillModeBeingPrinted(fCanvas.fillMode));
    long imageNumber = 0;
    // Prints of many images start from the request's image. Otherwise the callback is asked, but
    // not under fill mode 1, where the start stays 0 and the nodes' own images can be taken.
    if (choice.printKind >= cPrint_PackageForAllImages && choice.printKind <= cPrint_SessionCanvas)
        imageNumber = requestImage;
    else if (choice.fillMode != kFillChosenImage && nextChromaKeyImage)
        imageNumber = nextChromaKeyImage();
    auto job = std::make_unique<tDropSubJob>();
    TDropPage* page = this;
    if (choice.orientationTemplates) {
        // The image the variant is chosen by: the first node's under fill mode 1 for a canvas,
        // package or order, else the one the sub-job starts from.
        long image = imageNumber;
        if (choice.printKind < cPrint_PackageForAllImages && choice.fillMode == kFillChosenImage)
            image = GetFirstImageFile();
        // The range is checked before narrowing to a short; outside it the orientation is given as
        // 0.
        const short orientation = image >= 1 && image <= SHRT_MAX ? fSitting.Orientation(short(image)) : 0;
        const std::optional<std::string> name = orientationTemplateName(std::string(fTemplateFile.name.text()), orientation);
        // Works on a copy because LocateTemplate changes the specification it is given, and this
        // page's template has to stay as it was found.
        FSSpec variant = fTemplateFile;
        if (name)
            variant.name.assign(*name);
        if (name && LocateTemplate(&variant, true)) {
            job->variant = std::make_unique<TDropPage>(fSitting, fPictures);
            job->variant->SetCanvas(fCanvas);
            job->variant->SetWindowMode(fWindowMode);
            // When the variant cannot be read, the sub-job falls back to this page.
            if (job->variant->DrawViews(variant, true) == noErr)
                page = job->variant.get();
        }
    }
    if (page->fObjects.empty())
        return nullptr;
    job->page = page;
    // Points become inches, and converting to float before dividing keeps the fraction: 540 points
    // give 7.5.
    job->block.width = float(page->fPageWidthPoints) / 72;
    job->block.height = float(page->fPageHeightPoints) / 72;
    job->block.oneUpFlag = UInt8(chromaKey.ckMatchOrientation & 0xFF);
    job->block.oneUpWord = chromaKey.ckMatchRotation;
    job->block.resizeMode = chromaKey.ckResizeMode;
    // Only the objects and callbacks are copied below. The callbacks must come from the chosen
    // page, since they look up slots among that page's own subviews.
    tJobPage objects = page->JobPage(choice, imageNumber);
    job->objects.objects = objects.objects;
    job->objects.nextImage = objects.nextImage;
    job->objects.nodeObjects = objects.nodeObjects;
    job->objects.stampsFollowImages = objects.stampsFollowImages;
    job->objects.slotLook = objects.slotLook;
    return job;
}

// The fill mode comes from the canvas passed in, not from the page's canvas values, and it is used
// for the page count, the job information, the choice of images and the job itself.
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
    // Printed without the review window, the page is still the drop page: its slots print as
    // their nodes show them, never turned to the slot's orientation.
    inputs.reviewMode = reviewMode() != 0 ? reviewMode() : kDropPageReviewMode;
    if (const TVORNFileHandler* handler = getCurrentInputHandler())
        handler->GetPackageName(inputs.packageName);
    long totalPages = 0;
    if (const long nodes = GetNumberNodes(); nodes > 0) {
        const long available = fillMode == kFillMarkedImages ? fSitting.MarkedCount() : fSitting.ImageCount();
        // Rounds up so that a partly filled last page counts: 10 images on 4 nodes give 13 / 4,
        // which is 3 pages. A page without nodes keeps the total at 0 and avoids dividing by zero.
        totalPages = (available + nodes - 1) / nodes;
    }
    inputs.jobInfo = makeJobInfo(fillMode, inputs.reviewMode, clampedShort(fCurrentPage), clampedShort(totalPages));

    fFirstImageNumber = GetFirstImageFile();
    if (fFirstImageNumber > 0)
        setCurrentSittingImage(fFirstImageNumber);

    const tDropJobChoice choice = currentDropJobChoice(fillMode);
    tJobPage job = JobPage(choice, dropJobStartImage(choice));
    job.header = makeJobHeader(inputs);
    // Replaces the page's own fill mode, which JobPage has put in.
    job.fillMode = fillMode;
    job.backDate = printFirst;
    // The station's print settings are encoded into the job only for the system printing type.
    if (job.header.printerType == kSystemPrintingPrinterType)
        job.printRecord = encodePrintRecord(stationPrintSettings());
    // The leading colons reach the job writer; without them the name would find this method
    // itself.
    return ::FillInImageFSSpec4BGPrinting(job, images);
}

// Once the progress indicator is started, every way out stops it, including the one through an
// exception. The folder check comes before the start and can return directly.
bool TDropPage::CreateJobFile4BackgroundPrinting(bool printFirst) {
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    try {
        if (!spoolFoldersReady())
            return false;
        progress->Start(-1, 9002, Str255("Preparing For Background Printing"), 0);
        progress->SetStatus(Str255("Writing Object"));
        tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
        // Without a current canvas there is no handler either, so the test below covers both
        // cases.
        std::unique_ptr<TVornPrintHandler> handler = canvas ? CreatePrintHandler(getMyPrinterType(), canvas) : nullptr;
        if (!handler) {
            progress->Stop();
            return false;
        }
        // Read before the job: printing may unmark the images it printed.
        const bool pageOfMarkedImages = getMyPrintingPrefs()->unmarkPrintedImages != 0 && fSitting.MarkedCount() > 0 &&
                                        templateInfoOf(*canvas).fillMode == kFillMarkedImages;
        // Copied by value, so the settings do not depend on the handler, which is released before
        // the spooler starts.
        const tPrintSettings settings = *handler->GetPrintSettings();
        TInputHandlerJobImages images(getCurrentInputHandler());
        const bool written = FillInImageFSSpec4BGPrinting(*canvas, settings, printFirst, images).ok();
        handler.reset();
        progress->Stop();
        // A job that was not written is not printing: the writer has said why.
        if (!written)
            return false;
        LaunchSpoolerApp(true);
        // Announced only after the job is written, with this page as the data, by which DoUpdate
        // can tell that the change is its own.
        if (pageOfMarkedImages)
            if (TVORNFileHandler* sitting = getCurrentInputHandler(); sitting && sitting->GetFileList())
                sitting->GetFileList()->Changed(cDropPagePrintJobWritten, this);
        return true;
    } catch (const std::exception&) {
        progress->Stop();
        DisplayFailureMessage(kDropPrintingFailedMessage);
        return false;
    }
}

} // namespace vorn
