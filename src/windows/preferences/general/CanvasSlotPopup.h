#pragma once
// A popup of the 40 canvas slots of one printer type, item n slot n: a slot's name, or the
// separator line's text for a name beginning with "-" (not choosable, but it keeps the items
// matching the slots). The item shown before stays shown.

#include "platform/toolbox/MacTypes.h"

class TPopup;

inline constexpr const char* kSeparatorCanvasText = "• ---  Line Separator  --- •";

void fillCanvasSlotPopup(TPopup& popup, SInt16 printerType);
