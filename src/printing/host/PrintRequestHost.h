#pragma once
// What a print request asks of the windows and of the operator: the review window's state and
// preview, the number-entry questions, the predefined-texts and overlay-category windows, the
// session print queue, the system print dialog and the removable disk to write to. The windows
// install the real host; until then the headless host answers as a station without windows: the
// review window is closed, numbers are kept as they are, windows are confirmed, there is no
// system printing and no removable disk is asked for.
// Confirmations (alerts 1002, 1034, 1044, 1074) go through the question interface (Alerts.h).

#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "printing/output/SystemPrintCommand.h"

#include <filesystem>

struct tNewCanvasSizesVersion14;

class MPrintRequestHost {
public:
    virtual ~MPrintRequestHost() = default;

    // --- Review window ---
    virtual bool IsReviewWindowOpen() { return false; }
    // Its mode while open (3 drop page, 4 one-up, 5 and 6 page modes, ...).
    virtual short ReviewWindowMode() { return 3; }
    // The image it would print for a package or for the canvas; -1 for none.
    virtual short ImageToPrintForPackage() { return -1; }
    virtual short ImageToPrintForCanvas(const tNewCanvasSizesVersion14& canvas) {
        (void)canvas;
        return -1;
    }
    // The image of the composed page's first image view (modes 5 and 6); -1 when it has none.
    virtual short ComposedPageFirstImage() { return -1; }
    // Shows a rendered page as a preview and disposes of it: 0, or 102 when the operator closed
    // it with the kill button.
    virtual short ShowPreview(GWorldPtr page);
    // Prints through the system printer with the station's print record (gSystemPagePrinter),
    // posing the system print dialog when a print of this kind asks for it; false when there is
    // none, the operator cancelled or it failed. The page stays the caller's.
    // Not a question: prints through the printer the program installs (gSystemPagePrinter), whose print
    // dialog (gSystemPrintDialog) asks on a display.
    virtual bool PrintThroughSystem(GWorldPtr page, SystemPrintKind kind);
    // The review window prints its image on the current canvas through the system printer (its
    // DoChooserPrint); false when it is not open or nothing was printed.
    virtual bool ReviewWindowPrintsThroughSystem() { return false; }

    // --- Questions (the number-entry dialog and the windows) ---
    // The save dialog for a page saved to a file; false when cancelled or unavailable.
    virtual bool ChooseOutputFile(FSSpec& file) {
        (void)file;
        return false;
    }
    // The quantity, prefilled; false when cancelled.
    virtual bool AskNumber(const char* prompt, SInt32& value) {
        (void)prompt, (void)value;
        return true;
    }
    // The window in which all predefined texts are edited; false when cancelled.
    virtual bool EditAllPredefinedTexts() { return true; }
    // The overlay category to print with; false when cancelled.
    virtual bool ChooseOverlayCategory() { return true; }

    // --- Session printing ---
    virtual bool IsSessionPrinting() { return false; }
    virtual void AddToSessionQueue(short imageNumber, short packageNumber) { (void)imageNumber, (void)packageNumber; }

    // --- Removable disk ---
    // The mounted removable volume to write to (the operator confirms or inserts one); false
    // when there is none.
    virtual bool FindRemovableVolume(std::filesystem::path& volume) {
        (void)volume;
        return false;
    }
    // Unmounts it once written (powering a USB drive off where the disk service can); false when
    // that failed. Asks nothing: the same with and without windows.
    virtual bool EjectRemovableVolume(const std::filesystem::path& volume);

    // --- Companion programs ---
    // Whether the disc-burning program runs (listens at its socket). Asks nothing.
    virtual bool IsDiscBurnerRunning();
};

// Prints a finished page through the system printer: true when the printer completed it. The
// station installs its printer (printing/output/SystemPagePrint.h); the stand-in prints nothing.
using tSystemPagePrinter = bool (*)(GWorldPtr page, SystemPrintKind kind);
extern vorn::Installed<tSystemPagePrinter> gSystemPagePrinter;

// The installed host (borrowed), else the headless one.
extern vorn::Installed<MPrintRequestHost*> gPrintRequestHost;
inline MPrintRequestHost& printRequestHost() { return *gPrintRequestHost.get(); }
