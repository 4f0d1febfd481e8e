/*
 * Sends a canvas to a CD folder, a removable disk or print to file, either by copying the
 * sitting's image files or by saving a rendered page. The settings pick the way: PrepareForPrint
 * does a copy at once, leaves its result in fOutputResult and returns null, or else renders
 * through the base class. DoPrint then saves the rendered page and disposes of it. A null page
 * alone therefore does not mean failure; the caller has to read the output result as well.
 */
#include "printing/handlers/OutputHandlers.h"

#include "imaging/Offscreen.h"
#include "preferences/general/SaveFileSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "printing/output/FileOutput.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "sittings/VORNFileHandler.h"

#include <algorithm>

namespace {

// A canvas number outside the table is pulled to its nearest end: -1 uses the first entry, a
// number past the end the last.
const tSaveFilePref& entryOf(const tSaveFilePref* entries) {
    return entries[std::clamp<int>(getCurrentCanvasNumber(), 0, kSaveFileEntryCount - 1)];
}

tOutputRequest outputRequest(const TVornPrintHandler& handler, short imageNumber, bool preview) {
    tOutputRequest request;
    request.sitting = getCurrentInputHandler();
    request.canvas = handler.GetCanvas();
    request.canvasSlot = slotOfCanvasNumber(handler.GetPrinterType(), getCurrentCanvasNumber());
    request.imageNumber = imageNumber;
    // The quantity starts at 1 in case the call leaves it alone, and 0 or less is raised to 1.
    SInt16 quantity = 1;
    getPrintImageInfoDoPrintQuantity(&quantity);
    request.quantity = std::max<SInt16>(quantity, 1);
    request.preview = preview;
    return request;
}

// The page is the handler's to dispose of once it is output.
short savedPage(const tOutputResult& result, GWorldPtr page) {
    myDisposeGWorld(page);
    return result.printResult();
}

} // namespace

const tSaveFilePref& cdWriteEntryOfCurrentCanvas() { return entryOf(getMyCDWritePrefs()->entries); }
const tSaveFilePref& floppyWriteEntryOfCurrentCanvas() { return entryOf(getMyFloppyWritePrefs()->entries); }

GWorldPtr TCDPrintHandler::PrepareForPrint(short imageNumber, bool preview) {
    const tSaveFilePref& entry = cdWriteEntryOfCurrentCanvas();
    if (entry.fileType != kCopyImageFilesFileType)
        return TVornPrintHandler::PrepareForPrint(imageNumber, preview);
    fOutputResult = copyImageFilesToCD(outputRequest(*this, imageNumber, preview), entry).printResult();
    return nullptr;
}

short TCDPrintHandler::DoPrint(GWorldPtr page, bool preview) {
    const tSaveFilePref& entry = cdWriteEntryOfCurrentCanvas();
    // The copy was already made in PrepareForPrint, so a page that arrives here is dropped and
    // reported as done.
    if (entry.fileType == kCopyImageFilesFileType) {
        myDisposeGWorld(page);
        return 0;
    }
    // The CD keeps the first page for its window; savePageToCD takes it over or leaves it.
    GWorldPtr kept = page;
    const tOutputResult result = savePageToCD(outputRequest(*this, 0, preview), entry, kept);
    // When the CD has taken the page over it must not be disposed of here, or the CD would be left
    // holding a dead offscreen.
    if (kept == getCDOffscreen())
        return result.printResult();
    return savedPage(result, kept);
}

GWorldPtr TFloppyPrintHandler::PrepareForPrint(short imageNumber, bool preview) {
    const tSaveFilePref& entry = floppyWriteEntryOfCurrentCanvas();
    if (entry.fileType != kCopyImageFilesFileType)
        return TVornPrintHandler::PrepareForPrint(imageNumber, preview);
    fOutputResult = copyImageFileToFloppy(outputRequest(*this, imageNumber, preview), entry).printResult();
    return nullptr;
}

short TFloppyPrintHandler::DoPrint(GWorldPtr page, bool preview) {
    const tSaveFilePref& entry = floppyWriteEntryOfCurrentCanvas();
    if (entry.fileType == kCopyImageFilesFileType) {
        myDisposeGWorld(page);
        return 0;
    }
    GWorldPtr kept = page;
    const tOutputResult result = savePageToFloppy(outputRequest(*this, 0, preview), entry, kept);
    return savedPage(result, kept);
}

GWorldPtr TPrintToFileHandler::PrepareForPrint(short imageNumber, bool preview) {
    // Here the naming method decides, not a file type: one method sends the order's images
    // directly, the others render a page.
    if (getMyPrintToFilePrefs()->namingMethod != kPrintToFileNameCanvasCounterImage)
        return TVornPrintHandler::PrepareForPrint(imageNumber, preview);
    fOutputResult = sendOrderToPrintToFile(outputRequest(*this, imageNumber, preview)).printResult();
    return nullptr;
}

short TPrintToFileHandler::DoPrint(GWorldPtr page, bool preview) {
    GWorldPtr kept = page;
    const tOutputResult result = savePageToPrintToFile(outputRequest(*this, 0, preview), kept);
    return savedPage(result, kept);
}
