#include "spooler/files/ClearOffscreen.h"

#include "imaging/Offscreen.h"
#include "utilities/PlatformHooks.h"
#include "utilities/UserMessages.h"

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
    CGrafPtr savedPort = nullptr;
    GetGWorld(&savedPort, nullptr);
    SetGWorld(world, nullptr);
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    RGBForeColor(&gRGBBlackColor);
    RGBBackColor(&gRGBWhiteColor);
    EraseRect(&area);
    waitForQDDone();
    RGBForeColor(&fore);
    RGBBackColor(&back);
    SetGWorld(savedPort, nullptr);
    mySetPixelsState(pixels, state);
    return true;
}
