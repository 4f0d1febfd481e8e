#pragma once
// Word and item conversions that several panels' popups share.

#include "platform/toolbox/MacTypes.h"

// A turn to the slot or node: item 1 is 90 degrees (rotation code 2), any other 270 (code 1).
inline short rotationItem(SInt16 word) { return word == 2 ? 1 : 2; }
inline SInt16 rotationOfItem(short item, SInt16) { return item == 1 ? 2 : 1; }
