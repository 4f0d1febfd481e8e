#pragma once
// Cursor records and the current cursor. Headless, setting a cursor only records it; the
// window layer shows the recorded one.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

using Bits16 = UInt16[16];

// A 16x16 one-bit cursor: image rows, mask rows (most significant bit leftmost), hot spot.
struct Cursor {
    Bits16 data = {};
    Bits16 mask = {};
    Point hotSpot;
};

bool operator==(const Cursor& a, const Cursor& b);

// The record the program keeps its current cursor in.
extern Cursor gCurrentCursor;

// The standard arrow.
const Cursor& standardArrowCursor();
Cursor* GetQDGlobalsArrow(Cursor* arrow);

// Makes the cursor the shown one; a null cursor is ignored.
void SetCursor(const Cursor* cursor);
// The cursor last made the shown one (the arrow before any call).
const Cursor& shownCursor();
