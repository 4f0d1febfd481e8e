#pragma once
// Cursor records and the current cursor. Headless, setting a cursor only records it; on a
// display the installed presenter (the window layer's) shows it over the program's windows.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/Installed.h"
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

// The application's cursors by resource id: 500 while a data package is dragged, 2008 while a
// row of a designer list is dragged, 501 kept and not shown.
enum : short {
    kDragPackageCursorID = 500,
    kSpareCursorID = 501,
    kListRowDragCursorID = 2008,
};

// Makes the cursor resource of that id the shown cursor; an unknown id changes nothing.
void mySetCursor(short cursorID);
// The cursor resource shown now; 0 for the arrow or a cursor made by code.
short shownCursorID();

// Shows a cursor over the program's windows; `isArrow` when it is the standard arrow.
using CursorPresenter = void (*)(const Cursor& cursor, bool isArrow);
extern vorn::Installed<CursorPresenter> gCursorPresenter;
