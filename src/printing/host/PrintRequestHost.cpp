#include "printing/host/PrintRequestHost.h"

#include "imaging/Offscreen.h"

short MPrintRequestHost::ShowPreview(GWorldPtr page) {
    // Without a window there is nothing to show the page in.
    myDisposeGWorld(page);
    return 0;
}

namespace {
MPrintRequestHost gHeadlessHost;
bool noSystemPrinter(GWorldPtr) { return false; }
} // namespace

constinit vorn::Installed<tSystemPagePrinter> gSystemPagePrinter{&noSystemPrinter};

bool MPrintRequestHost::PrintThroughSystem(GWorldPtr page) { return page && gSystemPagePrinter.get()(page); }

constinit vorn::Installed<MPrintRequestHost*> gPrintRequestHost{&gHeadlessHost};
