#pragma once
// The print handler: turns one canvas of one printer type into output. The print request makes
// one per canvas (PrintHandlerFactory.h) and destroys it before it moves on. The base does the
// common work: writing the canvas's job files for the spooler, rendering pages at printer
// resolution for previews, files and direct output, and saving a rendered page as an image
// file. The printer families (PrinterFamilyHandlers.h) only say who the printer is; the CD,
// removable-disk and print-to-file handlers replace PrepareForPrint and DoPrint.

#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/MacTypes.h"
#include "printing/handlers/PrintSettings.h"
#include "printing/view/TemplateInfo.h"

struct tNewCanvasSizesVersion14;
class MComposedSubJobSource;
class TPrintView;

// Results of the handlers' output steps.
enum class EPrintOutcome : short {
    done = 0,
    failed = -1,
    cancelled = -2,
};

class TVornPrintHandler {
public:
    TVornPrintHandler() = default;
    virtual ~TVornPrintHandler() = default;
    TVornPrintHandler(const TVornPrintHandler&) = delete;
    TVornPrintHandler& operator=(const TVornPrintHandler&) = delete;

    virtual void InitializePrinterSettings() {}
    // Fills the global print settings (printing preference, variant 0, no colour settings) and
    // the print-image mirror and greyscale flags from the canvas.
    virtual tPrintSettings* GetPrintSettings();
    virtual void* SetColorSettingsForPrinter(void* settings) {
        (void)settings;
        return nullptr;
    }
    // Renders the canvas from `imageNumber` (pages of a repeating run before the last are output
    // here through DoPrint); the last page for the caller, who owns it; null when nothing is
    // left to output or it failed.
    virtual GWorldPtr PrepareForPrint(short imageNumber, bool preview);
    // Outputs a rendered page and disposes of it: 0 when done.
    virtual short DoPrint(GWorldPtr page, bool preview);

    void SetPrinterType(short printerType) { fPrinterType = printerType; }
    void SetCanvas(tNewCanvasSizesVersion14* canvas) { fCanvas = canvas; }
    void SetSaveToFile(bool saveToFile) { fSaveToFile = saveToFile; }
    short GetPrinterType() const { return fPrinterType; }
    tNewCanvasSizesVersion14* GetCanvas() const { return fCanvas; }

    // Fill mode 2 needs at least the template's minimum of marked images; otherwise beep, stop
    // the progress and alert 1002 with the minimum, false.
    bool MarkedEnoughImages(const templateInfo* info) const;
    // Writes the canvas's job file(s) for the spooler and starts it. done only when every job
    // of the canvas was written and named; failed when the spool folder, the template or a
    // job could not be written (the jobs written before stay, they are the spooler's).
    // `dropPage` is the composed page of the print (borrowed, may be null): it gives the jobs
    // their sub-job when no review window is open and the preview settings' mode is 5 or 6.
    EPrintOutcome CreateJobFile4BackgroundPrinting(short imageNumber, bool rush, bool stopProgress,
                                                   MComposedSubJobSource* dropPage);
    // The output file for a page saved to a file; false when none was chosen.
    bool CanPrintToFile(FSSpec* file);
    // Saves the page as an image file in the output settings' type, disposes of it and counts
    // one print only when the file was written. noErr when written.
    OSErr PrintToFile(GWorldPtr page, const FSSpec& file);

    // What PrepareForPrint did when it did all the work itself (copying files for a CD, a
    // removable disk or an order): 0 when every file was written.
    short GetOutputResult() const { return fOutputResult; }

    SInt16 fPrinterModel = 0;
    SInt16 fResolution = 0;
    SInt16 fPrinterFamily = 0; // 1 Sony, 2 Fuji, 3 Kodak
protected:
    tNewCanvasSizesVersion14* fCanvas = nullptr;
    bool fSaveToFile = false;
    short fPrinterType = 0;
    short fOutputResult = 0;
};

// The spool folder with its tree (made where missing) and its images folder; false after
// "Could not find Printserver Folder" or "Could not find Images Folder".
bool spoolFoldersReady();

// The model number whose inner pages of a repeating run are printed through the system.
inline constexpr SInt16 kSystemPrintingModel = 8;

// The template file of a canvas: its name in the templates folder; the canvas's folder is not
// used. False for an empty name or one that is not a single file name.
bool templateFileOfCanvas(const templateInfo& info, FSSpec* file);
