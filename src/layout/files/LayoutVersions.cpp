/*
 * Tells which layout versions are accepted and remembers the last one set or checked.
 */
#include "layout/files/LayoutVersions.h"

namespace {

UInt32 gCurrentLayoutVersion = 0;

} // namespace

bool isAcceptedLayoutVersion(UInt32 version) {
    return version == 1101 || version == 1102 || version == 1103 || version == 2125;
}

// The version is stored before the check, so a refused one also becomes the current version.
bool isValidLayoutFileVersion(UInt32 version) {
    setCurrentLayoutVersion(version);
    return isAcceptedLayoutVersion(version);
}

UInt32 getCurrentLayoutVersion() { return gCurrentLayoutVersion; }
void setCurrentLayoutVersion(UInt32 version) { gCurrentLayoutVersion = version; }
