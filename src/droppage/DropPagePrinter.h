#pragma once
// The drop page as the print request prints it (MDropPagePrinter): outside the composed-page
// modes the page writes its own job or renders itself; in modes 5 and 6 it is the sub-job of
// the canvas's jobs.

#include "droppage/DropPage.h"
#include "printing/request/GeneralPrintHandler.h"

namespace vorn {

class CDropPagePrinter : public MDropPagePrinter {
public:
    explicit CDropPagePrinter(TDropPage& page) : fPage(page) {}

    short CreateJobFile4BackgroundPrinting(bool rush) override;
    GWorldPtr Draw4Printing(bool preview, bool saveToFile) override;
    short FirstImageToPrint() override;
    void RestartChromaKeyCursor() override;
    MComposedSubJobSource* SubJobSource() override { return &fPage; }

private:
    TDropPage& fPage;
};

} // namespace vorn
