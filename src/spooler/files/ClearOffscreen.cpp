/*
 * Erases part of an offscreen while its pixels are locked, and tells the operator when there is no
 * offscreen or no lock.
 */
#include "spooler/files/ClearOffscreen.h"

#include "imaging/Offscreen.h"
#include "platform/graphics/PortStateGuard.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/PlatformHooks.h"

namespace {
constexpr short kSpoolerOffscreenMessages = 4101;
}

bool clearOutGWorld2(GWorldPtr world, Rect area) {
    if (!world) {
        DisplayNormalMessage(kSpoolerOffscreenMessages, 7);
        return false;
    }
    GWorldFlags state = 0;
    PixMapHandle pixels = GetPixMapAndLockIt(world, &state);
    if (!pixels) {
        DisplayWarningMessage(kSpoolerOffscreenMessages, 3);
        return false;
    }
    {
        // EraseRect fills with the port's background colour, so white is set first, for this block
        // only.
        CPortStateGuard scope(world, CPortStateGuard::tColors::kBlackOnWhite);
        EraseRect(&area);
        waitForQDDone();
    }
    mySetPixelsState(pixels, state);
    return true;
}
