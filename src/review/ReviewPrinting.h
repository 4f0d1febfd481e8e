#pragma once
// Printing from the review window: what each print option command prints, which image a print
// takes, and one print run through the print request.

#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/MacTypes.h"

#include <optional>

class MDropPagePrinter;

enum : long {
    cPrintNow = 1170,
    cPrintThroughSpooler = 1171,
    cPrintThroughSpoolerFirst = 1172,
    cAddToPrintQueue = 1174,
    cPreviewAtScreenResolution = 1176,
    cPreviewAtPrintResolution = 1177,
    cPrintToFile = 1178,
};

struct tReviewPrint {
    SInt16 mode = 0; // the review mode printed for
    bool preview = false;
    bool toFile = false;
    bool spool = false;
    bool priority = false; // ahead of the jobs waiting in the spooler
    // The preview's resolution for this print only: 0 the screen's, 1 the print resolution.
    std::optional<SInt16> highResolutionPreview;
    friend bool operator==(const tReviewPrint&, const tReviewPrint&) = default;
};

// What the print option command prints in `mode`; none for the commands that print nothing here
// (1173, 1175, the print queue's 1174) and numbers outside 1170 to 1178.
std::optional<tReviewPrint> reviewPrintFor(long command, SInt16 mode, bool printThroughSpooler);

struct tImageToPrintState {
    SInt16 mode = 0;
    SInt16 canvasFillMode = 1; // 1 the image chosen by hand, 2 the marked, 3 all in turn
    bool ignoreCanvas = false;
    long shownPosition = 0;    // modes 1 and 4; 0 for none
    long leftPairPosition = 0; // mode 2: the left image; 0 for none
};

// The list position a print takes: 1 when the canvas takes its images from the list itself, the
// shown image in modes 1 and 4, the left one in mode 2, 1 on the composed pages; -1 for none
// (the drop page's print takes its images from the page).
short reviewImageToPrint(const tImageToPrintState& state);

// Whether the print, made while the window prints packages (`packageMode`), prints the current
// package: a print to a file prints the canvas whatever the mode.
inline bool printsPackage(const tReviewPrint& print, bool packageMode) { return packageMode && !print.toFile; }

// One print of the current canvas on the current printer through the print request, for the
// image given (none: the request asks). The page modes' prints come with their drop page
// (`dropPage`, borrowed): in mode 3 it prints itself, in modes 5 and 6 it is the sub-job of the
// canvas. The request's result (0 printed).
short runReviewPrint(const tReviewPrint& print, short imageToPrint, MDropPagePrinter* dropPage = nullptr);

// One package print: `package` (0 never prints), `sessionImage` the list position the session
// queue takes while session printing is on (0 otherwise).
struct tPackagePrint {
    short package = 0;
    bool spool = false;
    bool preview = false;
    bool priority = false;
    short sessionImage = 0;
    MDropPagePrinter* dropPage = nullptr; // the composed page of modes 5 and 6 (borrowed)
};
short runPackagePrint(const tPackagePrint& print);

// The package once for every image of the sitting, or for every marked one, through the spooler.
// With `markedOnly` and nothing marked the operator is told and nothing is asked or printed.
short runPackageForEveryImage(bool markedOnly, short package, MDropPagePrinter* dropPage = nullptr);

// The page of the current canvas for the image, rendered by the current printer's handler (with
// `systemPrinter` by the system printer's, on the system-printing canvas); null when it could not
// be drawn. The caller owns it.
GWorldPtr renderReviewPage(short imageToPrint, bool toFile, bool preview, bool systemPrinter);

// The current canvas printed without a job file: through the system printer when neither flag is
// set, else written to a file and/or previewed. False when nothing was output; without a current
// canvas the operator is told and nothing is drawn. With `dropPage` (borrowed, mode 3) the page
// printed is the drop page as it renders itself.
bool runChooserPrint(bool preview, bool toFile, short imageToPrint, MDropPagePrinter* dropPage = nullptr);
