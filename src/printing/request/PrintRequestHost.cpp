#include "printing/request/PrintRequestHost.h"

#include "imaging/Offscreen.h"

short MPrintRequestHost::ShowPreview(GWorldPtr page) {
    // Without a window there is nothing to show the page in.
    myDisposeGWorld(page);
    return 0;
}

namespace {
MPrintRequestHost gHeadlessHost;
MPrintRequestHost* gHost = &gHeadlessHost;
} // namespace

MPrintRequestHost& printRequestHost() { return *gHost; }

MPrintRequestHost* setPrintRequestHost(MPrintRequestHost* host) {
    MPrintRequestHost* before = gHost == &gHeadlessHost ? nullptr : gHost;
    gHost = host ? host : &gHeadlessHost;
    return before;
}
