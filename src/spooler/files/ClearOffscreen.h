#pragma once
// Erasing part of a page offscreen to white before the next object is drawn into it.

#include "platform/graphics/QuickDraw.h"

// Paints `area` of the offscreen white, giving the previous colours and drawing port back.
// False, with a message (list 4101: 7 without an offscreen, warning 3 when its pixels cannot be
// locked), when nothing was erased.
bool clearOutGWorld2(GWorldPtr world, Rect area);
