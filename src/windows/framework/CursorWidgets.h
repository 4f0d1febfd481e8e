#pragma once
// The program's cursors on a display: the cursor presenter (Cursors.h) that shows a cursor record
// over every window of the program, and gives the arrow back as the windows' own cursors.

#include "platform/framework/Cursors.h"

class QCursor;

QCursor qtCursorOf(const Cursor& cursor);
// The presenter the program's wiring installs on a display.
void showCursorOverWindows(const Cursor& cursor, bool isArrow);
