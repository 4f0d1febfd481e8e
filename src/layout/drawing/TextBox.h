#pragma once
// Text laid out in a box in the current port, as the text-box call of the old platform did:
// broken into lines at blanks (a word wider than the box at characters; a return always starts
// a line), lines one line height apart from the top, each placed by the justification code,
// and everything clipped to the box. The port's font, size, face and colour are used as set;
// nothing under the text is erased.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

#include <string>
#include <string_view>
#include <vector>

// Justification codes of text styles.
enum : SInt16 { teFlushDefault = 0, teCenter = 1, teFlushRight = -1, teFlushLeft = -2 };

// The lines the text takes in a box `width` pixels wide with the port's current text state.
std::vector<std::string> breakTextIntoLines(std::string_view macRoman, int width);
// The left edge of a line of `lineWidth` pixels in [left, right) for a justification code;
// the default and unknown codes flush left.
int lineStart(int left, int right, int lineWidth, SInt16 justification);

void drawTextBox(std::string_view macRoman, const Rect& box, SInt16 justification);
