/*
 * Runs a companion program on the CD output folder and turns the outcome into a numbered report.
 * Each report overwrites one shared record, which goes to the burned-disc window when one is
 * installed and can otherwise be read back later. A disc is counted just before the success
 * report, once the program has returned noErr; showing a report never touches the counts.
 */
#include "printing/output/DiscBurning.h"

#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/SaveFileSettings.h"
#include "printing/counts/PrintCounts.h"
#include "printing/output/FileOutput.h"
#include "settings/CanvasModel.h"
#include "sittings/CompanionPrograms.h"

namespace {

tBurnedCDReport gReport;

} // namespace

constinit vorn::Installed<MBurnedDiscWindow*> gBurnedDiscWindow;

bool burnReportStatusText(long code, Str255& text) {
    switch (code) {
    case 1801:
        text = Str255("Your CD For This Image is READY!");
        return true;
    case 1802:
        text = Str255("CD Burn FAILED!!\rPlease Discard this BAD CD\xC9\r\rTo Burn a CD of this image, click on 'Try "
                      "Again'\rOtherwise, click on 'Abort'");
        return true;
    case 1803:
        text = Str255("This Disc Is NOT Blank!\r\rTo Burn a CD of this image, click on 'Try Again'\rOtherwise, click "
                      "on 'Abort'");
        return true;
    case 1804:
        text = Str255("CD Burn - In Progress\xC9");
        return true;
    case 1805:
        text = Str255("Please Insert A NEW BLANK Disc!!!");
        return true;
    case 1806:
        text = Str255("The RazaDava.app Has Quit Normally...");
        return true;
    case 1807:
        text = Str255("Are Your Sure You Do NOT Want to make a CD???");
        return true;
    case 1808:
        text = Str255("A CD-Burner Was NOT Found!!!\rPlease Check Your Device or Connections!!!");
        return true;
    default:
        return false;
    }
}

void showCDImageThatWasBurned(long code) {
    gReport.code = code;
    // True for every code that has a text except 1801 and 1806; a code without a text gives false.
    gReport.failFirst = code == 1802 || code == 1803 || code == 1804 || code == 1805 || code == 1807 || code == 1808;
    // The answer is ignored because an unlisted code leaves the text untouched: report 1809
    // changes the code and the group order but keeps the earlier status.
    burnReportStatusText(code, gReport.status);
    if (MBurnedDiscWindow* window = gBurnedDiscWindow.get())
        window->ShowReport(gReport);
}

// Hands out a reference to the shared record, so the next report changes what a holder of it sees;
// copy it to keep one report.
const tBurnedCDReport& currentBurnedCDReport() { return gReport; }

OSErr burnCDFolder(SInt16 canvasSlot) {
    const std::optional<std::filesystem::path> folder = getCDOutputFolder();
    if (!folder) {
        showCDImageThatWasBurned(1802);
        return fnfErr;
    }
    const OSErr result = runCompanionProgramWithProgress(kDiscBurningProgramName, {folder->string()});
    // A burner missing or refused never touched the disc: why it was not run has been said, and
    // the disc is not called bad. One that ran and failed, or was stopped, may have spoilt it.
    if (result == fnfErr || result == permErr)
        return result;
    if (result != noErr) {
        showCDImageThatWasBurned(1802);
        return result;
    }
    addToPrintCount(1, kCountBurnedDisc, kCDWritePrinterType, canvasSlot);
    showCDImageThatWasBurned(1801);
    return noErr;
}

// The slot is looked up afresh, so the disc is counted for the canvas current at the time of the
// repeat, which need not be that of the first burn.
OSErr burnAgain() { return burnCDFolder(slotOfCanvasNumber(kCDWritePrinterType, getCurrentCanvasNumber())); }
