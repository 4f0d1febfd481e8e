/*
 * Reads a few drawing switches from the job header and the view, without changing either.
 */
#include "spooler/drawing/SpoolerImageJobSettings.h"

#include "spooler/drawing/BGPrintView.h"

tSpoolerFilters spoolerJobFilters(const TBGPrintView& view) {
    const tJobFileHeader& header = view.Header();
    return {header.resizeWord1, header.resizeWord2};
}

bool spoolerAlphaSwitch(const TBGPrintView& view) {
    const tJobFileHeader& header = view.Header();
    // The printer type is tested first, as it decides whether the media record is a print-to-file
    // item at all.
    return jobPrinterBlocks(header.printerType).media == EJobMediaRecord::printToFileItem &&
           header.media.printToFile.keepAlpha != 0;
}

bool spoolerPlacesSubJob(const TBGPrintView& view) {
    return view.Job() && view.Job()->file.hasSubJob && !view.IsDrawingSubJob();
}
