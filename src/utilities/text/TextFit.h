#pragma once
// Fitting a one-line text into a box by condensing it and lowering the text size.

#include "platform/graphics/TextMeasure.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

inline constexpr SInt16 kFitDefaultSize = 15;
inline constexpr SInt16 kFitSmallestSize = 5;

// Changes the current port's face and size so that the text fits the box's width. A box of
// two lines or more, or a text that already fits, changes nothing; otherwise the style's
// face with condense is applied, then sizes below `fontSize` (0 counts as 15) down to 5 are
// tried until one fits. The port is left at the last face and size tried.
void myMakeTextFit(const Rect& box, ConstStr255Param text, SInt16 fontSize, Style face);
