#include "imaging/LockedPixels.h"

#include "imaging/TransformMessages.h"
#include "utilities/operator/UserMessages.h"

namespace vorn {

CLockedPixels::CLockedPixels(GWorldPtr world) {
    fInfo.gworld = world;
    if (!world || !getMyGworldInfo(&fInfo))
        return;
    const tPixelView view{reinterpret_cast<UInt8*>(fInfo.baseAddr), fInfo.rowBytes, fInfo.width, fInfo.height};
    // Every kernel reads four bytes a pixel; a map of another depth has shorter rows.
    if (GetPixDepth(fInfo.pixMap) != 32 || !view.isValid()) {
        mySetPixelsState(fInfo.pixMap, fInfo.pixState);
        DisplayNormalMessage(kOffscreenMessages, kNot32BitPixelsEntry);
        return;
    }
    fView = view;
    fLocked = true;
}

CLockedPixels::~CLockedPixels() {
    if (fLocked)
        mySetPixelsState(fInfo.pixMap, fInfo.pixState);
}

} // namespace vorn
