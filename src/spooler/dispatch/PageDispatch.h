#pragma once
// The end of a job: the finished page gets the page-wide treatments its canvas asks for
// (mirror, greys, sepia or old-time toning, colour matching), goes to its output by printer
// type, and only once that output is complete are the prints counted and logged. A failed
// output of any kind makes the job bad: nothing is counted or logged, and the caller files the
// job with its images kept.

#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"
#include "preferences/general/SepiaToneSettings.h"
#include "printing/output/SystemPagePrint.h"
#include "settings/CanvasModel.h"
#include "spooler/output/PlainPrintToFile.h"
#include "spooler/output/PrintInfoRecord.h"
#include "spooler/output/PrintToFileSetOutput.h"
#include "spooler/output/YearbookOutput.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CPrintCenterLauncher;

inline constexpr short kSpoolerPrinterFileError = 107;   // "Could not write printer file!"
inline constexpr short kSpoolerPageTreatmentError = 110; // a page-wide treatment failed
inline constexpr short kSpoolerSystemPrintingError = 111;

// printerRefused: the system printer did not take the job (missing, stopped, refusing, or not
// done in time) and nothing of it counts; the job stays queued for another try.
enum class tDispatchOutcome { done, badJob, cancelled, printerRefused };

struct tDispatchResult {
    tDispatchOutcome outcome = tDispatchOutcome::done;
    OSErr code = noErr;
    std::string reason;                         // for the log when the job is bad
    std::vector<std::filesystem::path> written; // the files the output made
    // A done job whose prints still wait on something the operator must see to (a print centre
    // that could not be started); empty when nothing waits.
    std::string notice;
};

// The outputs by printer type.
enum class tSpoolerOutput { systemPrinting, printToFile, printToFileSet, printerDataFile };
tSpoolerOutput spoolerOutputFor(short printerType);
// The kind a page of that printer type counts as: 1 system printing, 3 files, 4 all others.
short printCountKindFor(short printerType);

// The toning values a job was written with: its sepia colour and its old-time photo record.
struct tJobToning {
    myImageColorAdjustInfo sepiaColor;
    tOldTimePhotoPrefs oldTime;
};

// What the job asks of its page and its output; only the part of its output type is read.
struct tDispatchJob {
    short printerType = 0;
    short canvasSlot = 0;
    short quantity = 1;
    tNewCanvasSizesVersion14 canvas; // mirror, colour and toning of the page
    tJobToning toning;               // the job's own, never the spooler's settings
    bool colorSyncOn = false;        // the job's ColorSync record switches matching on

    // Printer data file: the header filled from the job, and the printer's output rectangle.
    tPrintInfoStruct printInfo;
    Rect outputRect{};

    // Print-to-file sets (printer types 25 to 28).
    tPrintToFileSetJob setJob;
    std::filesystem::path setFolder;

    // System printing (printer type 8): the job's print record, and whether it was damaged.
    tSystemPagePrint systemPrint;
    bool printRecordDamaged = false;

    // Plain print to file (printer type 17); naming methods 2 and 3 go to the yearbook output.
    tPlainPrintToFileJob plainJob;
    std::filesystem::path printToFileFolder;
    tYearbookJob yearbookJob;
    std::filesystem::path desktop;
};

// What the spooler lends every dispatch.
struct tDispatchContext {
    std::filesystem::path processedJobsFolder;
    DateTimeRec now{};
    CYearbookRun* yearbookRun = nullptr;
    CPrintCenterLauncher* printCenter = nullptr; // none: printer data files are only written
    std::function<bool()> cancelRequested;       // asked once more before the output starts
    MOutputJournal* journal = nullptr;           // records each copy's claim; none: from copy 1
    // The counting and logging of a done job; the print counts and the print log by default.
    std::function<short(short quantity, short kind, short printerType, short canvasSlot)> addCount;
    std::function<void(short printerType, short canvasSlot, short quantity)> logPrint;
};

// Treats, outputs, counts and logs the finished page of a job. The page is consumed.
tDispatchResult dispatchFinishedPage(vorn::tOwnedOffscreen page, tDispatchJob& job, tDispatchContext& context);

// The page-wide treatments alone: false when one failed (the page perhaps partly treated).
// `matched` tells whether colour matching ran; for printer type 43 it then marks the
// Mitsubishi settings of the header so the printer data file carries it.
bool treatFinishedPage(GWorldPtr page, tDispatchJob& job, bool* matched = nullptr);
