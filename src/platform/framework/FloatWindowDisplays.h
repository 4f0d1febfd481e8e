#pragma once
// The display a floating window was on when its place was recorded, kept beside the places of the
// floating-window handler (FloatWindows.h) under a key of its own per window, "floatWindowDisplay "
// and the window's identifier as eight hex digits, in a slot's stored form. With it a place
// remembered on a display of another size (the station moved to a larger screen) keeps to the
// edges it was near. Event thread only.

#include "platform/framework/Displays.h"
#include "platform/toolbox/MacTypes.h"

#include <optional>
#include <string>

std::string floatWindowDisplayKey(OSType identifier);
// Records the display, writing only a change.
void rememberFloatWindowDisplay(OSType identifier, const tGlobalRect& display);
// Nothing when none was recorded, or the stored value is damaged or another window's.
std::optional<tGlobalRect> rememberedFloatWindowDisplay(OSType identifier);

// Whether the place recorded for a window is one the operator gave it (OperatorPlaces.h), kept the
// same way under "floatWindowOperatorsPlace " and the identifier: that place, or all zero for a
// place the program chose. A place recorded before this was kept counts as the program's.
std::string floatWindowOperatorsPlaceKey(OSType identifier);
// Records it, writing only a change.
void rememberWhetherTheOperatorsPlace(OSType identifier, const tGlobalRect& place, bool operators);
bool isTheOperatorsPlace(OSType identifier, const tGlobalRect& place);

// A place remembered on display `was` put on display `now`: on each axis it keeps its distance
// from the edge of `was` it was nearer to (a palette at the right edge stays at the right edge).
tGlobalRect keepNearerEdges(const tGlobalRect& place, const tGlobalRect& was, const tGlobalRect& now);
