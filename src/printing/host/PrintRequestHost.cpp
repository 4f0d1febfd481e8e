/*
 * Supplies the answers a print request gets while no windows are installed, and the two
 * replaceable hooks for the host and the system page printer. Both hooks are constant-initialised,
 * so their defaults are in place before dynamic initialisation starts.
 */
#include "printing/host/PrintRequestHost.h"

#include "imaging/Offscreen.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/ResultCodes.h"
#include "sittings/CompanionMessages.h"
#include "utilities/files/Volumes.h"

// Ownership of the page passes to this call, so the caller must not use it afterwards.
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

bool MPrintRequestHost::EjectRemovableVolume(const std::filesystem::path& volume) {
    const std::optional<tMountedVolume> mounted = volumeForPath(volume);
    // The path must be the mount point itself; a folder inside the volume ejects nothing and gives
    // false.
    return mounted && mounted->mountPoint == volume && UnmountAndEject(Str255(), mounted->vRefNum) == noErr;
}

bool MPrintRequestHost::IsDiscBurnerRunning() { return isRazaDavaAppRunning(); }
