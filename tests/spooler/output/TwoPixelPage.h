#pragma once
// A 2 by 1 opaque page whose two pixels the test chooses: small enough to check every byte an
// output writes.

#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"

struct tPixelRGB {
    UInt8 red, green, blue;
};

inline vorn::tOwnedOffscreen twoPixelPage(tPixelRGB left, tPixelRGB right) {
    Rect bounds;
    SetRect(bounds, 0, 0, 2, 1);
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    vorn::CLockedPixels pixels(page.get());
    const tPixelRGB samples[2] = {left, right};
    for (int x = 0; x < 2; ++x) {
        UInt8* p = pixels.view().pixel(0, x);
        p[vorn::kAlphaByte] = 255;
        p[vorn::kRedByte] = samples[x].red;
        p[vorn::kGreenByte] = samples[x].green;
        p[vorn::kBlueByte] = samples[x].blue;
    }
    return page;
}
