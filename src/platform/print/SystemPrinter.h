#pragma once
// Printing one picture on one page through the system's printing: Qt Print Support lays the page
// out and renders it (QPrinter, QPainter), and CUPS, asked through libcups, takes the job and is
// watched until it has printed it. A job counts as printed only when CUPS says it completed; a
// printer that is missing, stopped or refusing jobs, and a job that CUPS loses, give a code of
// their own and leave nothing that could count.

#include "platform/graphics/QuickDraw.h"
#include "platform/print/PrintRecord.h"
#include "platform/toolbox/ResultCodes.h"

#include <chrono>
#include <functional>
#include <string>

class QPrinter;

inline constexpr OSErr kSystemPrinterNotFound = -30900;   // no such printer, or no default one
inline constexpr OSErr kSystemPrinterRefused = -30901;    // stopped or not accepting jobs
inline constexpr OSErr kSystemPrintLost = -30902;         // CUPS aborted or dropped the job
inline constexpr OSErr kSystemPrintNotRendered = -30903;  // no picture, or the page could not be made
inline constexpr OSErr kSystemPrintTimedOut = -30904;     // not finished in time; cancelled at CUPS
inline constexpr OSErr kSystemPrintUnknownPaper = -30905; // a paper name Qt does not know

// The printable part of the paper, what the printer reports through CUPS that it can print on,
// in the settings' orientation, in pixels at the settings' resolution, from (0, 0); `left` and
// `top` place it on the sheet. A printer or paper CUPS tells no margins of prints the whole sheet.
struct tSystemPrintPage {
    Rect page{};
    short left = 0, top = 0;
    Rect sheet{}; // the whole paper, from (0, 0)
    short resolution = 0;
    std::string printer; // the queue, the default one's name when the settings named none
    std::string paper;   // the paper, the printer's default when the settings named none
};

struct tSystemPrintResult {
    OSErr code = noErr;
    std::string reason; // for the log when code is not noErr
    int cupsJob = 0;
};

struct tSystemPrintWaiting {
    std::chrono::milliseconds limit{std::chrono::minutes(10)};
    std::function<bool()> stop; // asked while waiting; true cancels the job
};

// The page the settings print on; the code is noErr, kSystemPrinterNotFound or
// kSystemPrintUnknownPaper (with the reason).
tSystemPrintResult systemPrintPage(const tSystemPrintSettings& settings, tSystemPrintPage& page);

// Prints `picture` scaled into `place` (pixels of the printable page systemPrintPage gave; what
// lies outside that page is cut off) as one job of the settings' copies, and waits for CUPS to
// finish it.
tSystemPrintResult printOnSystemPrinter(const tSystemPrintSettings& settings, GWorldPtr picture, const Rect& place,
                                        const tSystemPrintWaiting& waiting = {});

// The print dialog's side: a printer object set up with the settings' printer, paper,
// orientation and copies, and the settings the operator left in it (printer, paper, orientation
// and copies; the resolution and job name stay those of `base`; a paper Qt knows no name for
// keeps the paper of `base`).
void applyPrintSettings(const tSystemPrintSettings& settings, QPrinter& printer);
tSystemPrintSettings printSettingsOf(const QPrinter& printer, const tSystemPrintSettings& base);
