/*
 * Turns offscreens by a quarter into a second offscreen, and turns them upside down or mirrors
 * them in place. The entry points check for null, lock the pixels and hand the locked views to the
 * pixel routines, which do the moving. The functions that answer a new offscreen build on one
 * another and end in rotateImage90Degrees, whose failure reaches the caller as null or as the
 * unchanged source.
 */
#include "imaging/Rotation.h"

#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/TransformMessages.h"
#include "imaging/TransformPixels.h"
#include "platform/framework/KeyEvents.h"
#include "utilities/geometry/Rotation.h"
#include "utilities/operator/UserMessages.h"

using vorn::CLockedPixels;

namespace {

void beepAndShow(short entry) {
    SysBeep(2);
    DisplayNormalMessage(kOffscreenMessages, entry);
}

// Rect lists its fields as top, left, bottom, right, so this order exchanges the axes: bounds 200
// high and 300 wide become 300 high and 200 wide.
Rect turnedBounds(const Rect& bounds) { return Rect{bounds.left, bounds.top, bounds.right, bounds.bottom}; }

// The view is used only while `pixels` is in scope, since that object holds the lock. The kernel's
// result is not looked at: true means that the pixels were locked and the kernel ran.
template <typename Kernel> bool changeInPlace(GWorldPtr world, Kernel kernel) {
    if (!world) {
        DisplayNormalMessage(kWholeImageMessages, kWholeImageMissingEntry);
        return false;
    }
    CLockedPixels pixels(world);
    if (!pixels.isLocked())
        return false;
    kernel(pixels.view());
    return true;
}

} // namespace

bool rotateImage90Degrees(short code, GWorldPtr source, GWorldPtr destination) {
    if (!source) {
        beepAndShow(kTurnSourceMissingEntry);
        return false;
    }
    if (!destination) {
        beepAndShow(kTurnDestinationMissingEntry);
        return false;
    }
    // Code 3 leaves here, ahead of the same-offscreen refusal below, which concerns quarter turns
    // only.
    if (code == kNoRotation) {
        Rect from, to;
        GetPortBounds(source, &from);
        GetPortBounds(destination, &to);
        return copyGWorldToGWorld(source, destination, &from, &to);
    }
    // A quarter turn in place would read pixels it has already overwritten.
    if (source == destination) {
        DisplayNormalMessage(kOffscreenMessages, kTurnDestinationMisshapenEntry);
        return false;
    }
    CLockedPixels from(source);
    if (!from.isLocked())
        return false;
    CLockedPixels to(destination);
    if (!to.isLocked())
        return false;
    const vorn::ETurn turn = code == kRotate270 ? vorn::ETurn::counterClockwise : vorn::ETurn::clockwise;
    if (!vorn::turnPixels90(from.view(), to.view(), turn)) {
        DisplayNormalMessage(kOffscreenMessages, kTurnDestinationMisshapenEntry);
        return false;
    }
    return true;
}

GWorldPtr rotateGWorld90DegreesDoNotDispose(short code, GWorldPtr source) {
    if (!source) {
        beepAndShow(kTurnSourceMissingEntry);
        return nullptr;
    }
    Rect bounds;
    GetPortBounds(source, &bounds);
    Rect turned = code == kNoRotation ? bounds : turnedBounds(bounds);
    vorn::tOwnedOffscreen result(myNewGWorld(&turned));
    if (!result || !rotateImage90Degrees(code, source, result.get()))
        return nullptr;
    // Reached only after a finished turn; until release() hands it over, `result` owns the new
    // offscreen.
    protectTheGworld(result.get());
    return result.release();
}

GWorldPtr rotateGWorld90Degrees(short code, GWorldPtr source) {
    GWorldPtr turned = rotateGWorld90DegreesDoNotDispose(code, source);
    if (!turned)
        return source;
    // The turn reads the source, so it is disposed only once the new offscreen is complete.
    myDisposeGWorld(source);
    return turned;
}

bool rotateImage180Degrees(GWorldPtr world) { return changeInPlace(world, vorn::turnPixels180); }

bool doMirrorTheImageInGWorld(GWorldPtr world) { return changeInPlace(world, vorn::mirrorPixelRows); }
