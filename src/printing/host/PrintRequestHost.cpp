#include "printing/host/PrintRequestHost.h"

#include "imaging/Offscreen.h"

short MPrintRequestHost::ShowPreview(GWorldPtr page) {
    // Without a window there is nothing to show the page in.
    myDisposeGWorld(page);
    return 0;
}

namespace {
MPrintRequestHost gHeadlessHost;
} // namespace

constinit vorn::Installed<MPrintRequestHost*> gPrintRequestHost{&gHeadlessHost};
