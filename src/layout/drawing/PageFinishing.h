#pragma once
// The effects a canvas asks of a whole printed page, after every object is drawn: greys for a
// canvas without colour, sepia (layout code 99) or old-time (98) toning with the toning
// settings, and a mirrored page. The slots draw none of them, so a page is toned once.

#include "platform/graphics/QuickDraw.h"

struct tNewCanvasSizesVersion14;

// False, the page perhaps partly finished, when a step failed.
bool finishPrintPage(GWorldPtr page, const tNewCanvasSizesVersion14& canvas);
