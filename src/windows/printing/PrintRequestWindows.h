#pragma once
// What the print request asks of the windows, answered on screen: the quantity and package
// number in the number-entry window, the preview of a rendered page, the file a page is printed
// to through the save dialog, the overlay category, and the flash drive written to (alert 1082
// for a mounted one, else window 2150 waits for one). What asks nothing is answered as without
// windows.

#include "printing/host/PrintRequestHost.h"
#include "sittings/InputHandlerShell.h"

class TPrintRequestWindows : public MPrintRequestHost {
public:
    // The print quantity and the package number: at least 1.
    bool AskNumber(const char* prompt, SInt32& value) override;
    // The page full screen (PrintPreview.h): 0, or 102 when the operator cancelled the print.
    short ShowPreview(GWorldPtr page) override;
    // A new file named in the save dialog, with the extension of the print-to-file type; false
    // when cancelled or the name cannot be written there (the operator is told why).
    bool ChooseOutputFile(FSSpec& file) override;
    // The graphics category asked in its window (1124); false when cancelled.
    bool ChooseOverlayCategory() override;
    // A mounted flash drive or card the operator confirms, or the one inserted while the window
    // waits; false when cancelled.
    bool FindRemovableVolume(std::filesystem::path& volume) override;
    // Not a question: the written drive is unmounted alike with and without windows.
    bool EjectRemovableVolume(const std::filesystem::path& volume) override {
        return MPrintRequestHost::EjectRemovableVolume(volume);
    }
    // Not a question: whether the burning program runs is a fact of the machine.
    bool IsDiscBurnerRunning() override { return MPrintRequestHost::IsDiscBurnerRunning(); }
    // Not a question: the installed system page printer poses its own print dialog.
    bool PrintThroughSystem(GWorldPtr page, SystemPrintKind kind) override {
        return MPrintRequestHost::PrintThroughSystem(page, kind);
    }
    // The review window as the station knows it.
    bool IsReviewWindowOpen() override { return inputHandlerShell().ReviewWindowExists(); }
    short ReviewWindowMode() override { return inputHandlerShell().GetAppMode(); }
};
