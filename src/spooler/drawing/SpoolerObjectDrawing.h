#pragma once
// The spooler's drawing of one job object into the page at printer resolution, by the object's
// kind: nodes with their own objects, texts, stamps, graphics and background colours here,
// image slots and group photos in SpoolerImageDrawing.h.

#include "platform/graphics/QuickDraw.h"

struct tJobObject;
class TBGPrintView;

// True when the object is done (drawn, or nothing to draw); false when it failed, so that the
// job is filed as bad rather than printed without it.
bool spoolerDraw4Printing(const tJobObject& entry, GWorldPtr page, short dpi, TBGPrintView& view);
