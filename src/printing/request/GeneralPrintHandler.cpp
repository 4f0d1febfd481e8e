// The print request: construction, setters, Print and the runners of canvases, packages and
// orders.
#include "printing/request/GeneralPrintHandler.h"

#include "imaging/ImageCache.h"
#include "layout/drawing/ImageCacheWatch.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/framework/Alerts.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/SaveFileSettings.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/OSPrintingSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/counts/PrintCounts.h"
#include "printing/handlers/PrintHandlerFactory.h"
#include "printing/handlers/PrintQuantities.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/log/PrintLog.h"
#include "printing/output/FileOutput.h"
#include "printing/request/SittingMarks.h"
#include "printing/view/PrintRunPages.h"
#include "printing/view/SittingImages.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Not owned: the constructor registers the newest request, and a destructor clears the pointer if
// it still names that request.
TGeneralPrintHandler* gCurrentPrintHandler = nullptr;

constexpr short kPackageCanvasFailedAlert = 1034;
constexpr short kOrderPackageFailedAlert = 1044;
constexpr short kStopItem = 2;

bool isPackageKind(short what) { return what == cPrint_Package || what == cPrint_SessionPackage; }
bool isCanvasKind(short what) { return what == cPrint_Canvas || what == cPrint_SessionCanvas; }

// Values beyond the range stop at its ends: 40000 becomes 32767, where a plain cast would give
// -25536, and negative ones become 0.
SInt16 clampedShort(long value) { return SInt16(std::clamp<long>(value, 0, SHRT_MAX)); }

// The current canvas (which record, and its number) and printer type, given back at the end of a
// scope. The graphics category the operator answered before printing stays current, as the page
// shows it.
class CPrintStateGuard {
public:
    // Keeps the pointer to the canvas record, not its contents, so changes made inside that record
    // are not undone.
    CPrintStateGuard()
        : fCanvas(getCurrentCanvas()), fCanvasNumber(getCurrentCanvasNumber()), fPrinterType(getMyPrinterType()) {}
    ~CPrintStateGuard() {
        SetCurrentCanvas(fCanvas);
        setCurrentCanvasNumber(fCanvasNumber);
        setMyPrinterType(fPrinterType);
    }
    CPrintStateGuard(const CPrintStateGuard&) = delete;
    CPrintStateGuard& operator=(const CPrintStateGuard&) = delete;

private:
    tNewCanvasSizesVersion14* fCanvas;
    SInt16 fCanvasNumber;
    SInt16 fPrinterType;
};

// Watches the sitting while a print runs: a picture cached for a file that leaves or changes
// is dropped, so no slot prints a stale picture.
class CImageCacheWatchScope {
public:
    // The list is found once and kept, so the watch is removed from the list it was added to even
    // if the current sitting changes meanwhile. That list must outlive this scope.
    CImageCacheWatchScope() : fList(getCurrentInputHandler() ? getCurrentInputHandler()->GetFileList() : nullptr) {
        if (fList)
            fList->AddDependent(&fWatch);
    }
    ~CImageCacheWatchScope() {
        if (fList)
            fList->RemoveDependent(&fWatch);
        DisposeCurrentImageGWorldPtr();
    }
    CImageCacheWatchScope(const CImageCacheWatchScope&) = delete;
    CImageCacheWatchScope& operator=(const CImageCacheWatchScope&) = delete;

private:
    TImageFileList* fList;
    TImageCacheWatch fWatch;
};

// The quantity the prints of one canvas carry; refused beyond what one job holds.
bool printQuantityFits(SInt32 quantity) {
    if (quantity <= kMaxJobQuantity)
        return true;
    const std::string text = "The print quantity " + std::to_string(quantity) + " is more than one print can carry (" +
                             std::to_string(kMaxJobQuantity) + "). Please print it in several parts.";
    DisplayFailureMessage(text.c_str());
    return false;
}

} // namespace

TGeneralPrintHandler* getCurrentPrintHandler() { return gCurrentPrintHandler; }

// Clears the package number and quantity an earlier request may have left in the sitting.
TGeneralPrintHandler::TGeneralPrintHandler() {
    if (TVORNFileHandler* handler = getCurrentInputHandler()) {
        handler->SetPackageNoToPrint(0);
        handler->SetPackageQuantity(0);
    }
    resetPrintRunPages();
    gCurrentPrintHandler = this;
}

TGeneralPrintHandler::~TGeneralPrintHandler() {
    if (gCurrentPrintHandler == this)
        gCurrentPrintHandler = nullptr;
}

// Also forgets the drop view, so a view has to be set after this call. Canvas, image number and
// quantities are left as they are.
void TGeneralPrintHandler::PrintWhat(short what, bool spool, bool rush) {
    fPrintWhat = what;
    fSpool = spool;
    fRush = rush;
    fDropView = nullptr;
}

void TGeneralPrintHandler::SetPackageNumberToPrint(short number) {
    if (getMyPrintingPrefs()->askPackageNumber == 0) {
        fPackageNumber = number;
        return;
    }
    SInt32 asked = number;
    // A cancelled question gives 0, the number Print refuses for cPrint_Package.
    fPackageNumber = printRequestHost().AskNumber("Enter Package Number", asked) ? clampedShort(asked) : 0;
}

// The three flags are worked out anew at each call, so those of one package item do not carry over
// to the next. Two of them depend on the current canvas number, which must therefore be set first.
// A null canvas keeps the earlier one and changes the printer type and flags.
void TGeneralPrintHandler::SetCanvasToPrint(const tNewCanvasSizesVersion14* canvas, short printerType) {
    if (canvas)
        fCanvas = *canvas;
    fPrinterType = printerType;
    const short canvasNumber = std::clamp<short>(getCurrentCanvasNumber(), 0, kSaveFileEntryCount - 1);
    fOrderToFile = printerType == kPrintToFilePrinterType &&
                   getMyPrintToFilePrefs()->namingMethod == kPrintToFileNameCanvasCounterImage;
    fCDOriginals = printerType == kCDWritePrinterType &&
                   getMyCDWritePrefs()->entries[canvasNumber].fileType == kCopyImageFilesFileType;
    fDiskOriginals = printerType == kRemovableDiskPrinterType &&
                     getMyFloppyWritePrefs()->entries[canvasNumber].fileType == kCopyImageFilesFileType;
}

void TGeneralPrintHandler::SetCanvasQuantity(short quantity) {
    fCanvasQuantity = quantity;
    // Marks the question as settled: askQuantities then neither prompts nor reads the preferences
    // for a canvas.
    fQuantityAsked = true;
}

void TGeneralPrintHandler::SetPackageQuantity(short quantity) {
    fPackageQuantity = quantity;
    // Weaker than the canvas setter: it replaces the preferences lookup, but when asking is on the
    // prompt still appears, starting from this quantity.
    fPackageQuantityPreset = true;
}

// Settles the quantity of a package or canvas before anything is printed; orders and runs over
// many images pass through as done. Quantities stay SInt32 until printQuantityFits has accepted
// them, because the fields are SInt16.
short TGeneralPrintHandler::askQuantities(bool ask) {
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (isPackageKind(fPrintWhat)) {
        SInt32 quantity = fPackageQuantity;
        if (ask) {
            if (!DoPromptForPrintQuantity(fPrinterType, quantity))
                return kPrintCancelled;
        } else if (!fPackageQuantityPreset) {
            GetPrintQuantityFromPrefs(fPrinterType, quantity);
        }
        if (!printQuantityFits(quantity))
            return kPrintFailed;
        fPackageQuantity = SInt16(quantity);
        // Items times packages: 3 items in 4 packages are 12 sheets. The product is clamped, since
        // it can exceed what a short holds although the quantity alone fits.
        if (sitting)
            sitting->SetTotalNumberOfSheets(clampedShort(SInt32(getNumberOfItemsInPackage(fPackageNumber)) * quantity));
    } else if (isCanvasKind(fPrintWhat)) {
        SInt32 quantity = fCanvasQuantity;
        if (ask && !fQuantityAsked) {
            if (!DoPromptForPrintQuantity(fPrinterType, quantity))
                return kPrintCancelled;
        } else if (!ask && !fQuantityAsked) {
            GetPrintQuantityFromPrefs(fPrinterType, quantity);
        }
        if (!printQuantityFits(quantity))
            return kPrintFailed;
        fCanvasQuantity = SInt16(quantity);
        fQuantityAsked = true;
        if (sitting)
            sitting->SetTotalNumberOfSheets(fCanvasQuantity);
    }
    return kPrintDone;
}

// Checks come first, then the questions, then disc and spooler preparation, and last the run
// itself. So a bad package, a cancelled prompt or a missing spool folder returns before a page is
// made.
short TGeneralPrintHandler::Print() {
    MPrintRequestHost& host = printRequestHost();
    if (fPrintWhat == cPrint_Package) {
        if (fPackageNumber == 0)
            return kPrintFailed;
        // cPrint_SessionPackage does not come through here: it goes on and prints, while
        // cPrint_Package is merely queued during a session and reported as done.
        if (host.IsSessionPrinting()) {
            // A package that does not exist is refused here as when it prints: queued, it would be
            // a blank row dropped at the release.
            if (!packageExistsOrSay(fPackageNumber))
                return kPrintFailed;
            host.AddToSessionQueue(fImageNumber, fPackageNumber);
            return kPrintDone;
        }
    }
    if (isPackageKind(fPrintWhat)) {
        // Image 1 is used because the image is not chosen yet; PrintPackage validates again with
        // the real number. An empty package is done without printing.
        const short valid = validatePackage(fPackageNumber, 1);
        if (valid == kPackageIsEmpty)
            return kPrintDone;
        if (valid != 1)
            return kPrintFailed;
    }
    if (fPrintWhat == cPrint_Order) {
        if (!fOrderData)
            return kPrintFailed;
        // The whole order is checked before its first package prints, so a bad third entry does
        // not leave two printed. Empty packages are let through here.
        for (const auto& entry : fOrderData->entries) {
            if (entry.quantity <= 0)
                continue;
            const short valid = validatePackage(entry.packageNumber, 1);
            if (valid != 1 && valid != kPackageIsEmpty)
                return kPrintFailed;
        }
    }

    // Whatever the run changes of the current canvas and overlay category is given back.
    CPrintStateGuard state;
    // Declared after the state guard and so destroyed before it, on each of the returns below.
    CImageCacheWatchScope cacheWatch;
    if (ValidateAllTemplatesForGroupPhoto() < 0 || ValidateAllTemplatesForEditableText() < 0 ||
        ValidateAllTemplatesForFileOverlay() < 0)
        return kPrintCancelled;
    if (fPrinterType == kPrintToFilePrinterType && !promptForBaseName())
        return kPrintCancelled;

    const bool ask = getMyPrintingPrefs()->askQuantity != 0 && !fPreview && !fSaveToFile;
    if (!fQuantityAsked) {
        fCanvasQuantity = 1;
        if (!fPackageQuantityPreset)
            fPackageQuantity = 1;
    }
    bool cdOutput = false;
    bool diskOutput = false;
    if (isPackageKind(fPrintWhat)) {
        cdOutput = CheckForPrinterItemInPackage(kCDWritePrinterType);
        diskOutput = CheckForPrinterItemInPackage(kRemovableDiskPrinterType);
    } else if (isCanvasKind(fPrintWhat)) {
        cdOutput = fPrinterType == kCDWritePrinterType;
        diskOutput = fPrinterType == kRemovableDiskPrinterType;
    }
    if (const short asked = askQuantities(ask); asked != kPrintDone)
        return asked;

    if (cdOutput) {
        if (host.IsDiscBurnerRunning()) {
            DisplayFailureMessage("A CD is Currently Being Burned!\rPlease Wait for Existing CD to be done...");
            return kPrintFailed;
        }
        if (Prepare4WriteCD() != kPrintDone)
            return kPrintFailed;
    }
    if (diskOutput && Prepare4WriteFloppy() != kPrintDone)
        return kPrintFailed;
    if (!fPreview && !fSaveToFile && !validateSpoolerFolder()) {
        DisplayFailureMessage("Could not locate SPOOLER FOLDER!!!");
        return kPrintFailed;
    }

    // Stays failed for a kind the switch does not know.
    short result = kPrintFailed;
    switch (fPrintWhat) {
    case cPrint_Canvas:
    case cPrint_SessionCanvas:
        result = PrintCanvas();
        break;
    case cPrint_Package:
    case cPrint_SessionPackage:
        result = PrintPackage();
        break;
    case cPrint_Order:
        result = PrintOrder();
        break;
    case cPrint_PackageForAllImages:
        result = PrintPackageForAllImages(false);
        break;
    case cPrint_PackageForMarkedImages:
        result = PrintPackageForAllImages(true);
        break;
    default:
        break;
    }
    // A disc is finished after a fully done run, and the outcome replaces the result: a failed CD
    // makes the whole print failed and leaves the removable disk unfinished.
    if (result == kPrintDone && !fPreview && !fSaveToFile) {
        if (cdOutput)
            result = FinishWriteCD();
        if (result == kPrintDone && diskOutput)
            result = FinishWriteFloppy();
    }
    // Only a print that was done treats its images as printed; otherwise the queue of printed
    // images is dropped, so that no image of a failed job is deleted, removed or unmarked.
    if (TVORNFileHandler* sitting = getCurrentInputHandler())
        sitting->SavePrintedFiles(result == kPrintDone ? fPreview : true);
    if (fDropView)
        fDropView->RestartChromaKeyCursor();
    return result;
}

// Prints fCanvas for a single canvas, for each item of a package and for the queue. Quantities
// below 1 are raised to 1 and multiplied: an item of 2 in 3 packages gives 6. The product is
// checked again, since two quantities that fit alone may not fit together.
short TGeneralPrintHandler::PrintCanvas() {
    fCanvasQuantity = std::max<short>(fCanvasQuantity, 1);
    fPackageQuantity = std::max<short>(fPackageQuantity, 1);
    const SInt32 quantity = SInt32(fCanvasQuantity) * fPackageQuantity;
    if (!printQuantityFits(quantity))
        return kPrintFailed;
    setPrintImageInfoDoPrintQuantity(SInt16(quantity));

    if ((fPreview || fSaveToFile) && fOrderToFile) {
        DisplayFailureMessage("This print to file canvas is used to send an order");
        return kPrintFailed;
    }
    if ((fPreview || fSaveToFile) && fCDOriginals) {
        DisplayFailureMessage("Preview not supported for CD-Write with Save As Original setting");
        return kPrintFailed;
    }
    GetImageNumberToPrint(false);
    if (!ValidateCanvas())
        return kPrintFailed;
    if (TVORNFileHandler* sitting = getCurrentInputHandler())
        sitting->SetPackageQuantity(isCanvasKind(fPrintWhat) ? 0 : fPackageQuantity);
    // The system printer prints at once, unless its settings send such prints to the spooler.
    if (fPrinterType == kSystemPrintingPrinterType && !fPreview && !fSaveToFile &&
        getMyChooserPrefs()->alwaysPrintThroughProcessor == 0) {
        const bool printed = DoChooserPrint4Canvas();
        getTMyProgressIndicator()->Stop();
        return printed ? kPrintDone : kPrintFailed;
    }
    if (!fPreview && !fSaveToFile)
        fSpool = true;

    // A drop page printing all images marks them all for this print; the operator's own marks
    // come back afterwards, whatever the outcome.
    std::optional<CSittingMarks> savedMarks;
    const SInt16 fillMode = fCanvas.imageSource;
    if (fDropView && fillMode == kFillAllImages) {
        savedMarks.emplace();
        if (TVORNFileHandler* sitting = getCurrentInputHandler())
            sitting->MarkAllImages(true, false);
        // fCanvas is the request's own copy, so the stored canvas keeps its fill mode. The value
        // is put back below because a request may print this canvas again.
        fCanvas.imageSource = kFillMarkedImages;
    }
    const short result = printOneCanvas(quantity);
    fCanvas.imageSource = fillMode;
    return result;
}

// The review window does the printing, so without one there is nothing to print from and the
// canvas fails. It runs under the current printer type, which is switched to the request's for the
// call and put back whatever the outcome.
bool TGeneralPrintHandler::DoChooserPrint4Canvas() {
    MPrintRequestHost& host = printRequestHost();
    if (!host.IsReviewWindowOpen())
        return false;
    gChooserCanvasNumber = getCurrentCanvasNumber();
    const SInt16 printerType = getMyPrinterType();
    setMyPrinterType(fPrinterType);
    const bool printed = host.ReviewWindowPrintsThroughSystem();
    setMyPrinterType(printerType);
    return printed;
}

// One of three routes is taken: copying originals or sending an order, writing a job file, or
// drawing a page for preview, file or direct printing. The handler is given the address of
// fCanvas, not a copy, so fCanvas must stay unchanged until this returns.
short TGeneralPrintHandler::printOneCanvas(SInt32 quantity) {
    std::unique_ptr<TVornPrintHandler> handler = CreatePrintHandler(fPrinterType, &fCanvas);
    if (!handler)
        return kPrintFailed;
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    const char* text = fPreview      ? "Preparing For Preview"
                       : fSaveToFile ? "Preparing For File Output"
                                     : "Preparing For Print";
    progress->Start(-1, 9001, Str255(text), 0);

    MPrintRequestHost& host = printRequestHost();
    // Without the review window the preview settings' mode says whether the page is composed.
    const short mode = host.IsReviewWindowOpen() ? host.ReviewWindowMode() : getMyPreviewPrefs()->previewMode;
    // A drop view draws its own page unless the mode composes pages; then the handler does the
    // work, for a job file with the view's sub-job source.
    const bool dropDraws = fDropView && !isComposedPageReviewMode(mode);
    short result = kPrintDone;
    if (fCDOriginals || fOrderToFile || fDiskOriginals) {
        if (GWorldPtr page = handler->PrepareForPrint(fImageNumber, fPreview))
            handler->DoPrint(page, false);
        result = handler->GetOutputResult() == 0 ? kPrintDone : kPrintFailed;
    } else if (fPrinterType != kCDWritePrinterType && fPrinterType != kRemovableDiskPrinterType && fSpool) {
        // The two writers report success differently, the view with 0 and the handler with
        // EPrintOutcome::done; both are brought to one flag.
        const bool written = dropDraws ? fDropView->CreateJobFile4BackgroundPrinting(fRush) == 0
                                       : handler->CreateJobFile4BackgroundPrinting(
                                             fImageNumber, fRush, true, fDropView ? fDropView->SubJobSource() : nullptr) ==
                                             EPrintOutcome::done;
        result = written ? kPrintDone : kPrintFailed;
    } else {
        FSSpec file;
        // Asked before the page is drawn, so a refusal costs no drawing; it also supplies the file
        // for PrintToFile.
        if (fSaveToFile && !handler->CanPrintToFile(&file)) {
            result = kPrintCancelled;
        } else {
            handler->SetSaveToFile(fSaveToFile);
            GWorldPtr page = dropDraws ? fDropView->Draw4Printing(fPreview, fSaveToFile)
                                       : handler->PrepareForPrint(fImageNumber, fPreview);
            if (!page)
                result = kPrintFailed;
            else if (fSaveToFile)
                result = handler->PrintToFile(page, file) == noErr ? kPrintDone : kPrintFailed;
            else if (fPreview) {
                progress->Stop();
                result = host.ShowPreview(page);
            } else
                result = handler->DoPrint(page, false);
        }
    }
    // Only what was printed goes into the log.
    if (result == kPrintDone)
        writeLog(1, getMyPrinterType(), slotOfCanvasNumber(getMyPrinterType(), getCurrentCanvasNumber()), 0,
                 clampedShort(quantity));
    progress->Stop();
    return result;
}

// Prints each item as a canvas print by making its canvas number and printer type current. The
// earlier ones are saved here as well as in Print, because orders and image runs call this
// repeatedly and each package has to start from the same state.
short TGeneralPrintHandler::PrintPackage() {
    GetImageNumberToPrint(true);
    const short valid = validatePackage(fPackageNumber, fImageNumber);
    if (valid == kPackageIsEmpty)
        return kPrintDone;
    if (valid != 1)
        return kPrintFailed;
    tPrintPackage package;
    if (!GetPackage(fPackageNumber, &package))
        return kPrintFailed;
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (sitting) {
        sitting->SetPackageName(Str255(package.name.text()));
        sitting->SetPackageNoToPrint(fPackageNumber);
    }
    const SInt16 printerType = getMyPrinterType();
    const SInt16 canvasNumber = getCurrentCanvasNumber();
    writeLog(2, 0, 0, fPackageNumber, fPackageQuantity);

    // A package of which a canvas failed is not done, even when later canvases print.
    short result = kPrintDone;
    // A count outside the array's size is cut to it, so a damaged record cannot lead past the
    // items.
    const short items = std::clamp<short>(package.itemCount, 0, kMaxPackageItems);
    for (short i = 0; i < items; ++i) {
        const tPrintPackageItem& item = package.items[i];
        // Has to come before SetCanvasToPrint, which reads the current number to find the item's
        // CD and removable-disk settings.
        setCurrentCanvasNumber(canvasNumberOfSlot(item.printerType, item.canvasSlot));
        tNewCanvasSizesVersion14 canvas;
        getMyCanvas(item.printerType, item.canvasSlot, &canvas);
        SetCanvasToPrint(&canvas, item.printerType);
        setMyPrinterType(item.printerType);
        fCanvasQuantity = item.quantity;
        if (PrintCanvas() != kPrintDone) {
            result = kPrintPartlyFailed;
            // The question is left out after the last item, where there is nothing more to stop.
            if (i + 1 < items && Alert(kPackageCanvasFailedAlert) == kStopItem)
                break;
        }
    }
    if (result == kPrintDone)
        addToPrintCount(fPackageQuantity, kCountPackagePrinted, fPackageNumber, 0);
    if (sitting)
        sitting->SetPackageName(Str255());
    setMyPrinterType(printerType);
    setCurrentCanvasNumber(canvasNumber);
    return result;
}

short TGeneralPrintHandler::PrintPackageForAllImages(bool marked) {
    // Keeps GetImageNumberToPrint from replacing the position the loop sets. It is not reset here
    // afterwards, so the request stays bound to its last image.
    fImageNumberFixed = true;
    TVORNFileHandler* sitting = getCurrentInputHandler();
    if (!sitting)
        return kPrintDone;
    short result = kPrintDone;
    // Positions are 1-based, and the count is read again at each pass, so a sitting that shrinks
    // during the run ends the loop in time.
    for (short position = 1; position <= vorn::sittingImageCount(); ++position) {
        const TImageFileObject* image = sitting->GetImage(position);
        if (!image || image->IsStaticImage() || (marked && !image->IsImageMarked()))
            continue;
        fImageNumber = position;
        sitting->SetCurrentFile(position);
        const short printed = PrintPackage();
        // The first bad outcome is kept while the later images still print: done, partly failed,
        // failed ends as partly failed.
        if (result == kPrintDone)
            result = printed;
    }
    return result;
}

SInt32 TGeneralPrintHandler::CalculateNoOfPrints4Order() const {
    SInt32 total = 0;
    if (!fOrderData)
        return 0;
    // Entries with a quantity of 0 or less add nothing: 2 packages of 3 items and 1 of 5 give 11.
    for (const auto& entry : fOrderData->entries)
        if (entry.quantity > 0)
            total += SInt32(entry.quantity) * getNumberOfItemsInPackage(entry.packageNumber);
    return total;
}

short TGeneralPrintHandler::PrintOrder() {
    if (!fOrderData)
        return kPrintFailed;
    tPrintingPrefs* printing = getMyPrintingPrefs();
    const SInt16 askQuantity = printing->askQuantity;
    // The preferences record itself is changed, since the order brings its own quantities. The
    // loop is therefore left by break and not by return, so that the setting is put back.
    printing->askQuantity = 0;
    if (TVORNFileHandler* sitting = getCurrentInputHandler())
        sitting->SetTotalNumberOfSheets(clampedShort(CalculateNoOfPrints4Order()));
    short result = kPrintDone;
    for (const auto& entry : fOrderData->entries) {
        if (entry.quantity <= 0)
            continue;
        fPackageQuantity = entry.quantity;
        SetPackageNumberToPrint(entry.packageNumber);
        const short printed = PrintPackage();
        // A package that could not be printed ends the order unasked; one that partly failed lets
        // the operator decide whether to go on, and marks the order partly failed.
        if (printed == kPrintFailed) {
            result = kPrintFailed;
            break;
        }
        if (printed != kPrintDone) {
            result = kPrintPartlyFailed;
            if (Alert(kOrderPackageFailedAlert) == kStopItem)
                break;
        }
    }
    printing->askQuantity = askQuantity;
    return result;
}

// A shorter way than Print: it poses no quantity question and prepares no disc. PrintWhat and
// SetCanvasToPrint must have been called first, and a canvas quantity set earlier is overwritten
// by copies.
short TGeneralPrintHandler::PrintForQueue(short copies) {
    CPrintStateGuard state;
    if (ValidateAllTemplatesForEditableText() < 0 || ValidateAllTemplatesForFileOverlay() < 0)
        return kPrintCancelled;
    fCanvasQuantity = copies;
    if (fPrinterType == kPrintToFilePrinterType && !getPrintToFileOutputFolder()) {
        DisplayFailureMessage("Please Point to a Valid Print To File Directory!!!");
        return kPrintFailed;
    }
    const short result = PrintCanvas();
    // A failed print passes true, which drops the images noted as printed.
    if (TVORNFileHandler* sitting = getCurrentInputHandler())
        sitting->SavePrintedFiles(result != kPrintDone);
    return result;
}

// Decides which image the page starts from; -1 means none was found. A fixed number, as the image
// runs set it, wins over everything else, and a drop page wins over the review window.
void TGeneralPrintHandler::GetImageNumberToPrint(bool forPackage) {
    if (fImageNumberFixed)
        return;
    const SInt16 fillMode = fCanvas.imageSource;
    if (fDropView) {
        // The image chosen on a page is the one it shows: the chroma-key order window's template
        // takes it, where image 1 took the template of the list's first.
        const short shown = fDropView->FirstImageToPrint();
        fImageNumber = fillMode == kFillChosenImage ? (shown > 0 ? shown : short(-1)) : 1;
        return;
    }
    MPrintRequestHost& host = printRequestHost();
    if (forPackage) {
        if (fImageNumber < 1)
            fImageNumber = host.IsReviewWindowOpen() ? host.ImageToPrintForPackage() : -1;
        return;
    }
    // Fills other than the chosen image start at 1, even when a number was set before.
    if (fillMode != kFillChosenImage)
        fImageNumber = 1;
    else if (fImageNumber < 1)
        fImageNumber = host.IsReviewWindowOpen() ? host.ImageToPrintForCanvas(fCanvas) : -1;
}
