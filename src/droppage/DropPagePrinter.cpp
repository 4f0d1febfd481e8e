#include "droppage/DropPagePrinter.h"

namespace vorn {

short CDropPagePrinter::CreateJobFile4BackgroundPrinting(bool rush) {
    return fPage.CreateJobFile4BackgroundPrinting(rush) ? kPrintDone : kPrintFailed;
}

GWorldPtr CDropPagePrinter::Draw4Printing(bool preview, bool) { return fPage.Draw4Printing(preview); }

bool CDropPagePrinter::HasImageToPrint() { return fPage.GetFirstImageFile() > 0; }

void CDropPagePrinter::RestartChromaKeyCursor() {
    fPage.fNextCKMarkedPosition = 1;
    fPage.fCKImagesHandedOut = 0;
}

} // namespace vorn
