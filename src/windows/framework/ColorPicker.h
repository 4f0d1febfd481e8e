#pragma once
// The colour picker the panels open ("Pick color"): Qt's colour dialog unless a test installed a
// scripted one. True with the colour picked; false, the colour untouched, when cancelled.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/Installed.h"

#include <string_view>

using ColorPicker = bool (*)(std::string_view prompt, RGBColor& color);
extern vorn::Installed<ColorPicker> gColorPicker;

inline bool pickColor(RGBColor& color) { return gColorPicker.get()("Pick color", color); }

// The style sheet that paints a sample view in the colour.
std::string colorSampleStyle(const RGBColor& color);

class TView;
// Shows the colour on a colour button (a chip as its icon) or paints a plain view in it.
void showColorSwatch(TView& view, const RGBColor& color);
