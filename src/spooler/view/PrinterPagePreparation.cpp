/*
 * Turns and resizes a finished page, mirrors and stretches it for one printer type, and hands it
 * to the data file writer. Each stage takes over the page and gives back the same offscreen or a
 * replacement; a null from a stage ends the chain before anything is written.
 */
#include "spooler/view/PrinterPagePreparation.h"

#include "imaging/LockedPixels.h"
#include "imaging/Rotation.h"
#include "spooler/output/PrinterDataFile.h"
#include "spooler/view/SpoolerPrintView.h"

namespace {

constexpr short kMitsubishi3800 = 44;
constexpr SInt16 kDoublePrintMode = 2;
constexpr short kQuarterTurn = 2;
constexpr short kFitKeepingProportions = 2;

Rect boundsOf(GWorldPtr page) {
    Rect r;
    vorn::CLockedPixels pixels(page);
    SetRect(r, 0, 0, SInt16(pixels.view().width), SInt16(pixels.view().height));
    return r;
}

// A square is not landscape, so a square page is turned when the output rectangle is wider than
// high.
bool landscape(const Rect& r) { return r.right - r.left > r.bottom - r.top; }

} // namespace

vorn::tOwnedOffscreen fitPageToOutputRect(vorn::tOwnedOffscreen page, const Rect& outputRect) {
    if (!page)
        return nullptr;
    if (landscape(boundsOf(page.get())) != landscape(outputRect)) {
        // The turned copy is made before reset releases the old page, so the source still exists
        // while it is read.
        page.reset(rotateGWorld90DegreesDoNotDispose(kQuarterTurn, page.get()));
        if (!page)
            return nullptr;
    }
    const Rect bounds = boundsOf(page.get());
    // The page's bounds start at 0,0, so right and bottom are its width and height. The output
    // rectangle may start elsewhere: left 100 and right 1300 count as 1200.
    if (bounds.right == outputRect.right - outputRect.left && bounds.bottom == outputRect.bottom - outputRect.top)
        return page;
    // A failed crop leaves the page with this function, which releases it on return.
    return TSpoolerPrintView::CropGWorldToNewSize(page, outputRect, kFitKeepingProportions);
}

vorn::tOwnedOffscreen preparePageForPrinter(vorn::tOwnedOffscreen page, const Rect& outputRect, short printerType,
                                            SInt16 mitsubishiPrintMode) {
    page = fitPageToOutputRect(std::move(page), outputRect);
    if (!page)
        return nullptr;
    const SInt16 outWidth = SInt16(outputRect.right - outputRect.left);
    const SInt16 outHeight = SInt16(outputRect.bottom - outputRect.top);
    if (printerType == kMitsubishi3800) {
        if (!doMirrorTheImageInGWorld(page.get()))
            return nullptr;
        // Only the height grows: a page fitted to 1200 x 1800 ends as 1200 x 3600.
        if (mitsubishiPrintMode == kDoublePrintMode) {
            Rect doubled;
            SetRect(doubled, 0, 0, outWidth, SInt16(outHeight * 2));
            vorn::tOwnedOffscreen stretched(myNewGWorld(&doubled));
            const Rect source = boundsOf(page.get());
            if (!stretched || !copyGWorldToGWorld(page.get(), stretched.get(), &source, &doubled))
                return nullptr;
            page = std::move(stretched);
        }
    }
    return page;
}

bool ProcessOffscreenAndWriteToFile(tPrintInfoStruct* info, vorn::tOwnedOffscreen page, const Rect& outputRect,
                                    const std::filesystem::path& folder, const DateTimeRec& when,
                                    std::filesystem::path* written, MOutputJournal* journal) {
    if (!info)
        return false;
    // Word 5 of the Mitsubishi settings is its print mode.
    const vorn::tOwnedOffscreen prepared =
        preparePageForPrinter(std::move(page), outputRect, info->printerType, info->mitsubishi.printModeChoice);
    return prepared && WriteDataToFile(info, prepared.get(), folder, when, written, journal) == noErr;
}
