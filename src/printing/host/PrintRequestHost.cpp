#include "printing/host/PrintRequestHost.h"

#include "imaging/Offscreen.h"

short MPrintRequestHost::ShowPreview(GWorldPtr page) {
    // Without a window there is nothing to show the page in.
    myDisposeGWorld(page);
    return 0;
}

namespace {
MPrintRequestHost gHeadlessHost;
bool noSystemPrinter(GWorldPtr, SystemPrintKind) { return false; }
} // namespace

constinit vorn::Installed<tSystemPagePrinter> gSystemPagePrinter{&noSystemPrinter};

bool MPrintRequestHost::PrintThroughSystem(GWorldPtr page, SystemPrintKind kind) {
    return page && gSystemPagePrinter.get()(page, kind);
}

constinit vorn::Installed<MPrintRequestHost*> gPrintRequestHost{&gHeadlessHost};
