#pragma once
// A finished page printed through the system printer (printer type 8), in both programs: the
// page is placed on the paper at its own resolution (centred, shrunk to fit when too large),
// turned by a quarter when it and the paper differ in orientation and turning is allowed, and
// printed through the system printing layer with the print record's printer, paper and copies.
// The station keeps its print record in the system print settings file and hands it to each job
// of the system printer; the spooler prints a job with the record the job carries.

#include "platform/graphics/QuickDraw.h"
#include "platform/print/SystemPrinter.h"
#include "platform/toolbox/Installed.h"
#include "printing/output/SystemPrintCommand.h"

#include <optional>
#include <span>
#include <vector>

// The picture's place on the page: its size at the printer's resolution, centred (only when
// more than one pixel is spare), or, when it does not fit, the largest rectangle of its
// proportions that fits, centred. Both rectangles are taken from (0, 0).
Rect placeOnPrinterPage(const Rect& picture, const Rect& page, short pictureResolutionV, short pictureResolutionH,
                        short printerResolutionV, short printerResolutionH);

struct tSystemPagePrint {
    short pictureResolution = 300; // dots per inch of the page given
    bool mayTurn = true;
    bool mirror = false;
    tSystemPrintSettings settings;
    tSystemPrintWaiting waiting;
};

// Prints the page (which stays the caller's; a turned or mirrored copy is made and released).
tSystemPrintResult printPageThroughSystem(GWorldPtr page, const tSystemPagePrint& print);

// The station's print record: the system print settings file's, else the defaults (the system's
// default printer and paper, one copy) at the resolution of the system-printing settings.
tSystemPrintSettings stationPrintSettings();
// Keeps the station's print record in the system print settings file; false when it cannot.
bool saveStationPrintSettings(const tSystemPrintSettings& settings);

// The system print dialog over the station's print record: the operator's printer, paper,
// orientation and copies replace the record's; false when cancelled. The station's windows
// install theirs; without one (no display) the stored record stands.
using tSystemPrintDialog = bool (*)(tSystemPrintSettings& settings);
extern vorn::Installed<tSystemPrintDialog> gSystemPrintDialog;

// The station's system printer (installed as gSystemPagePrinter): the page at the system-printing
// canvas's resolution (142 dots per inch unless the current printer type is the system
// printer's), mirrored and turned as the system-printing settings say, printed with the station's
// print record. When the print's command (systemPrintCommand) is the dialog's, the dialog comes
// first and what it chose is kept as the record; a cancelled dialog prints nothing and says
// nothing. A failure is told to the operator; a print done runs the printer script when the
// settings ask for it, and a print done through the dialog sets gDidSelectedChooser.
bool printStationPageThroughSystem(GWorldPtr page, SystemPrintKind kind);
