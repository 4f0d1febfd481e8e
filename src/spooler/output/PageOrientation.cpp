/*
 * Compares a page's shape with the orientation a record asks for and makes a turned copy only when
 * they differ.
 */
#include "spooler/output/PageOrientation.h"

#include "imaging/LockedPixels.h"
#include "imaging/Rotation.h"

namespace {
enum : SInt16 { kWantLandscape = 1, kWantPortrait = 2 };
}

vorn::tOwnedOffscreen turnedForPrintToFile(GWorldPtr page, const tSpecialPrintToFilePref& record) {
    if (!page || !record.forceOrientation)
        return nullptr;
    bool landscape = false;
    {
        // The inner block ends the lock before the page goes to the rotation.
        vorn::CLockedPixels pixels(page);
        if (!pixels.isLocked())
            return nullptr;
        // A square page counts as portrait, so it is turned when landscape is wanted.
        landscape = pixels.view().width > pixels.view().height;
    }
    const bool turn =
        (landscape && record.orientation == kWantPortrait) || (!landscape && record.orientation == kWantLandscape);
    if (!turn)
        return nullptr;
    return vorn::tOwnedOffscreen(rotateGWorld90DegreesDoNotDispose(record.turnDirection, page));
}
