/*
 * Passes the print request's calls on to the borrowed page, turning its written-or-not answer into
 * a print result code.
 */
#include "droppage/DropPagePrinter.h"

#include <algorithm>

namespace vorn {

short CDropPagePrinter::CreateJobFile4BackgroundPrinting(bool rush) {
    return fPage.CreateJobFile4BackgroundPrinting(rush) ? kPrintDone : kPrintFailed;
}

GWorldPtr CDropPagePrinter::Draw4Printing(bool preview, bool) { return fPage.Draw4Printing(preview); }

// A negative answer from the page is raised to 0.
short CDropPagePrinter::FirstImageToPrint() { return std::max<short>(fPage.GetFirstImageFile(), 0); }

void CDropPagePrinter::RestartChromaKeyCursor() {
    fPage.fNextCKMarkedPosition = 1;
    fPage.fCKImagesHandedOut = 0;
}

} // namespace vorn
