#pragma once
// What the print request asks of the windows, answered on screen: the quantity and package
// number in the number-entry window, the preview of a rendered page, and the file a page is
// printed to through the save dialog. The rest is answered as without windows.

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
    // The review window as the station knows it.
    bool IsReviewWindowOpen() override { return inputHandlerShell().ReviewWindowExists(); }
    short ReviewWindowMode() override { return inputHandlerShell().GetAppMode(); }
};
