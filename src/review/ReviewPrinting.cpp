/*
 * Turns a print command from the review window into a print job. reviewPrintFor translates the
 * command into flags and reviewImageToPrint picks the image; runReviewPrint puts both into a
 * general print request, and the two package functions fill the same kind of request for packages.
 * renderReviewPage and runChooserPrint work a level lower, with a print handler made for a printer
 * type and a canvas. The current canvas, the chooser canvas and the printer type are shared
 * settings read at the time of the call, so the chooser canvas has to be set before a page is
 * rendered for the system printer.
 */
#include "review/ReviewPrinting.h"

#include "imaging/Offscreen.h"
#include "printing/handlers/PrintHandler.h"
#include "printing/handlers/PrintHandlerFactory.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/request/GeneralPrintHandler.h"
#include "printing/view/SittingImages.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "settings/ReviewWindowModes.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

std::optional<tReviewPrint> reviewPrintFor(long command, SInt16 mode, bool printThroughSpooler) {
    tReviewPrint print;
    print.mode = mode;
    switch (command) {
    case cPrintNow:
        // Only this command follows the caller's spooler setting; the two below spool regardless
        // of it.
        print.spool = printThroughSpooler;
        return print;
    case cPrintThroughSpooler:
        print.spool = true;
        return print;
    case cPrintThroughSpoolerFirst:
        print.spool = true;
        print.priority = true;
        return print;
    case cPreviewAtScreenResolution:
    case cPreviewAtPrintResolution:
        print.preview = true;
        print.highResolutionPreview = SInt16(command == cPreviewAtPrintResolution ? 1 : 0);
        return print;
    case cPrintToFile:
        print.toFile = true;
        return print;
    default:
        return std::nullopt;
    }
}

short reviewImageToPrint(const tImageToPrintState& state) {
    // Unless the canvas is ignored, a fill mode other than 1 settles the answer as image 1,
    // whatever the window shows.
    if (!state.ignoreCanvas && state.canvasFillMode != 1)
        return 1;
    // Position 0, no image shown, becomes -1, which runReviewPrint takes as no number to set.
    const auto positionOrNone = [](long position) { return position > 0 ? short(position) : short(-1); };
    switch (state.mode) {
    case kSingleImageReviewMode:
    case kOneUpReviewMode:
        return positionOrNone(state.shownPosition);
    case kTwoImagesReviewMode:
        return positionOrNone(state.leftPairPosition);
    case kNewOneUpReviewMode:
    case kChromaKeyTemplateReviewMode:
        return 1;
    default:
        return -1;
    }
}

short runReviewPrint(const tReviewPrint& print, short imageToPrint, MDropPagePrinter* dropPage) {
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Canvas, print.spool, print.priority);
    request.SetCanvasToPrint(getCurrentCanvas(), getMyPrinterType());
    request.SetSaveToFile(print.toFile);
    request.SetPrintPreview(print.preview);
    // Without a positive number the request keeps the image number it started with.
    if (imageToPrint > 0)
        request.SetImageNumberToPrint(imageToPrint);
    request.SetDragAndDropView(dropPage);
    return request.Print();
}

short runPackagePrint(const tPackagePrint& print) {
    // A package number below 1 ends here as cancelled, before any request is made.
    if (print.package < 1)
        return kPrintCancelled;
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Package, print.spool, print.priority);
    request.SetPrintPreview(print.preview);
    request.SetPackageNumberToPrint(print.package);
    if (print.sessionImage > 0)
        request.SetImageNumberToPrint(print.sessionImage);
    request.SetDragAndDropView(print.dropPage);
    return request.Print();
}

short runPackageForEveryImage(bool markedOnly, short package, MDropPagePrinter* dropPage) {
    // Nothing marked would print nothing, after the quantity was asked and a disc prepared.
    if (markedOnly && vorn::sittingMarkedImageCount() < 1) {
        DisplayFailureMessage("Please mark at least one image!");
        return kPrintCancelled;
    }
    TGeneralPrintHandler request;
    // These runs go through the spooler, without priority.
    request.PrintWhat(markedOnly ? cPrint_PackageForMarkedImages : cPrint_PackageForAllImages, true, false);
    request.SetPrintPreview(false);
    request.SetPackageNumberToPrint(package);
    request.SetDragAndDropView(dropPage);
    return request.Print();
}

GWorldPtr renderReviewPage(short imageToPrint, bool toFile, bool preview, bool systemPrinter) {
    // Printer type and canvas are switched together: the system printer goes with the chooser
    // canvas, the set-up printer with the current one.
    const short printerType = systemPrinter ? kSystemPrintingPrinterType : getMyPrinterType();
    tNewCanvasSizesVersion14* canvas = systemPrinter ? getChooserCanvas() : getCurrentCanvas();
    if (!canvas)
        return nullptr;
    std::unique_ptr<TVornPrintHandler> handler = CreatePrintHandler(printerType, canvas);
    if (!handler)
        return nullptr;
    handler->SetSaveToFile(toFile);
    // Numbers below 1 are raised to 1, so the -1 of reviewImageToPrint renders the first image
    // here.
    return handler->PrepareForPrint(std::max<short>(imageToPrint, 1), preview);
}

bool runChooserPrint(bool preview, bool toFile, short imageToPrint, MDropPagePrinter* dropPage) {
    tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    if (!canvas) {
        DisplayFailureMessage("There is no current canvas to print.");
        return false;
    }
    // Must come before the rendering below, because renderReviewPage reads the chooser canvas for
    // the system printer.
    setChooserCanvas(canvas);
    // The drop page draws itself at the canvas's resolution, whichever printer takes it.
    const auto render = [dropPage, imageToPrint](bool forFile, bool forPreview, bool systemPrinter) {
        // The order of the flags differs: Draw4Printing takes the preview flag first, this lambda
        // the file flag. With a drop page, the image number and the system printer flag have no
        // effect.
        return dropPage ? dropPage->Draw4Printing(forPreview, forFile)
                        : renderReviewPage(imageToPrint, forFile, forPreview, systemPrinter);
    };
    MPrintRequestHost& host = printRequestHost();
    // With neither a preview nor a file asked for, the page goes to the system printer, and no
    // handler is made outside the rendering.
    if (!preview && !toFile) {
        GWorldPtr page = render(false, false, true);
        const bool printed = page && host.PrintThroughSystem(page, SystemPrintKind::canvas);
        myDisposeGWorld(page);
        return printed;
    }
    std::unique_ptr<TVornPrintHandler> handler = CreatePrintHandler(getMyPrinterType(), canvas);
    if (!handler)
        return false;
    handler->SetSaveToFile(true);
    bool output = true;
    if (toFile) {
        FSSpec file;
        // The order matters: CanPrintToFile supplies the file, and when it refuses, the page is
        // not rendered at all.
        output = handler->CanPrintToFile(&file) && handler->PrintToFile(render(true, false, false), file) == noErr;
    }
    // Runs even when writing the file failed. With both asked for, the result is true only if both
    // succeeded.
    if (preview) {
        GWorldPtr page = render(false, true, false);
        // ShowPreview answers 0 for success, unlike PrintThroughSystem, whose result is used
        // directly as the success flag.
        const bool shown = page && host.ShowPreview(page) == 0;
        output = output && shown;
    }
    // Reached whether the output succeeded or failed, so the indicator does not stay up after a
    // failed file or preview.
    getTMyProgressIndicator()->Stop();
    return output;
}
