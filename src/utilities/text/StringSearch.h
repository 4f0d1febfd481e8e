#pragma once
// Searches in length-prefixed strings. Positions are 1-based; 0 means not found.

#include "platform/toolbox/MacTypes.h"

// The first occurrence, exact; an empty pattern is found at 1.
SInt16 FindPos(ConstStr255Param pattern, ConstStr255Param text);
// The first occurrence after position `from`, exact.
SInt16 FindPosFromPosition(ConstStr255Param pattern, ConstStr255Param text, SInt16 from);
// The last occurrence, ignoring case; an occurrence that ends the text is found too.
SInt16 FindPosInReverse(ConstStr255Param pattern, ConstStr255Param text);
// The last occurrence of one character at or before position `from`, exact.
SInt16 FindPosBackward(unsigned char character, ConstStr255Param text, SInt16 from);
