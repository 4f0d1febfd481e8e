#pragma once
// The effects a canvas asks of a whole printed page, after every object is drawn: greys for a
// canvas without colour, sepia (layout code 99) or old-time (98) toning, and a mirrored page.
// The slots draw none of them, so a page is toned once.

#include "platform/graphics/QuickDraw.h"

#include <functional>

struct tNewCanvasSizesVersion14;

// Tones the page in place by layout code (98 old-time, 99 sepia): true when done.
using tPageToning = std::function<bool(GWorldPtr page, short layoutCode)>;

// False, the page perhaps partly finished, when a step failed. The toning takes the values of
// whoever made the print: the photo station its own settings, the spooler the job's.
bool finishPrintPage(GWorldPtr page, const tNewCanvasSizesVersion14& canvas, const tPageToning& tone);
// The photo station's page: toned with its own sepia and old-time settings.
bool finishPrintPage(GWorldPtr page, const tNewCanvasSizesVersion14& canvas);
