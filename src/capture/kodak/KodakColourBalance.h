#pragma once
// The headless side of the Kodak colour balance windows: how their controls map onto a picture's
// processing settings, and the session that runs the window for one DCR file and keeps, spreads
// or drops what the operator changed.

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Geometry.h"

#include <array>

class TBaseKodakProCameraHandler;
struct FSSpec;

// The answers that close the colour balance window: keep for this picture, for all pictures of
// the sitting, for the marked ones; anything else drops the changes.
inline constexpr OSType kBalanceKeepThis = fourCC("done");
inline constexpr OSType kBalanceKeepAll = fourCC("all ");
inline constexpr OSType kBalanceKeepMarked = fourCC("mrkd");

// The 'shrp' popup: item 2 is 33, 3 is 66, 4 is 100, any other 0; a sharpness that is none of
// those shows as item 1.
SInt32 kodakSharpnessOfItem(short item);
short kodakItemOfSharpness(SInt32 sharpness);

// The radio button of a balance mode ('prst' preset, 'clck' click, 'cstm' custom, 'auto'
// automatic) and back; 0 and 1 for what is neither.
OSType kodakBalanceRadio(short mode);
short kodakBalanceModeOfRadio(OSType radio);

// A point of the shown preview, turned by `rotation` degrees, in the unturned picture; `width`
// and `height` are the shown preview's.
Point kodakUnrotatedPoint(Point shown, float rotation, short width, short height);

// One tone slider, in tenths: its range and value, and the limits its texts show.
struct tToneSlider {
    int minimum = 0, maximum = 0, value = 0;
    float low = 0, high = 0;
};
// The shadow, middle and highlight sliders: each stays `gap` away from its neighbours and within
// the picture's lowest and highest levels.
std::array<tToneSlider, 3> kodakToneSliders(const float levels[3], float lowest, float highest, float gap);

// What the windows' side shows for a session: installed by the program's wiring; without it a
// session ends cancelled.
using tKodakBalanceWindow = OSType (*)(TBaseKodakProCameraHandler& handler, const FSSpec& file);
void setKodakBalanceWindow(tKodakBalanceWindow window);
tKodakBalanceWindow kodakBalanceWindow();
