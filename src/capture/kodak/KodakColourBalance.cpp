/*
 * Converts between the balance window's controls and a picture's values: popup items, radio codes,
 * clicks on a turned preview and slider limits. The conversions keep no state; the one thing held
 * is the installed window function, which is null until setKodakBalanceWindow is called.
 */
#include "capture/kodak/KodakColourBalance.h"

#include "capture/kodak/KodakProCameraHandler.h"
#include "platform/toolbox/FourCharCode.h"

#include <cmath>

namespace {

tKodakBalanceWindow gBalanceWindow = nullptr;

// Indexed by popup item; items 0 and 1 both mean no sharpness.
constexpr SInt32 kSharpnessOfItem[] = {0, 0, 33, 66, 100};

// Cuts off rather than rounds: 1.27 gives 12.
int tenths(float value) { return int(value * 10.0f); }

} // namespace

SInt32 kodakSharpnessOfItem(short item) { return item >= 2 && item <= 4 ? kSharpnessOfItem[item] : 0; }

short kodakItemOfSharpness(SInt32 sharpness) {
    for (short item = 2; item <= 4; ++item)
        if (kSharpnessOfItem[item] == sharpness)
            return item;
    return 1;
}

OSType kodakBalanceRadio(short mode) {
    switch (mode) {
    case kBalanceClick:
        return fourCC("clck");
    case kBalanceCustom:
        return fourCC("cstm");
    case kBalanceAutomatic:
        return fourCC("auto");
    default:
        return fourCC("prst");
    }
}

short kodakBalanceModeOfRadio(OSType radio) {
    if (radio == fourCC("clck"))
        return kBalanceClick;
    if (radio == fourCC("cstm"))
        return kBalanceCustom;
    if (radio == fourCC("auto"))
        return kBalanceAutomatic;
    return kBalancePreset;
}

Point kodakUnrotatedPoint(Point shown, float rotation, short width, short height) {
    // Rounded to whole degrees first, then negative turns are lifted, so -90 is handled as 270.
    const int turn = int(std::lround(rotation)) % 360;
    switch (turn < 0 ? turn + 360 : turn) {
    case 90:
        // In a shown width of 100, a click at h 10, v 20 gives v 89, h 20.
        return Point{SInt16(width - shown.h - 1), shown.v};
    case 180:
        return Point{SInt16(height - shown.v - 1), SInt16(width - shown.h - 1)};
    case 270:
        return Point{shown.h, SInt16(height - shown.v - 1)};
    default:
        return shown;
    }
}

std::array<tToneSlider, 3> kodakToneSliders(const float levels[3], float lowest, float highest, float gap) {
    const float s = levels[0], m = levels[1], h = levels[2];
    std::array<tToneSlider, 3> sliders;
    // With levels 2, 5, 8 and gap 0.5 the ranges end at 45, run from 25 to 75, and begin at 55.
    sliders[0] = {tenths(lowest), tenths(m - gap), tenths(s), lowest, m - gap};
    sliders[1] = {tenths(s + gap), tenths(h - gap), tenths(m), s + gap, h - gap};
    sliders[2] = {tenths(m + gap), tenths(highest), tenths(h), m + gap, highest};
    return sliders;
}

void setKodakBalanceWindow(tKodakBalanceWindow window) { gBalanceWindow = window; }

tKodakBalanceWindow kodakBalanceWindow() { return gBalanceWindow; }
