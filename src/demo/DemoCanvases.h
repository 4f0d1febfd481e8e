#pragma once
// The two canvases of the demo: what the settings file offers on the print-to-file printer and
// what the templates written beside it lay out. One description serves both, so a canvas and
// its template cannot disagree on the page.

#include "platform/toolbox/MacTypes.h"
#include "settings/CanvasModel.h"

#include <array>
#include <span>
#include <string_view>

inline constexpr SInt16 kDemoResolution = 300;

// An image slot in points from the page's top left corner.
struct tDemoSlot {
    SInt32 top = 0;
    SInt32 left = 0;
    SInt32 bottom = 0;
    SInt32 right = 0;
};

struct tDemoCanvas {
    std::string_view canvasName;   // Mac OS Roman, at most 31 characters
    std::string_view templateName; // the template's file name, at most 63 characters
    SInt32 pageWidth = 0;          // points
    SInt32 pageHeight = 0;
    SInt16 layoutCode = 1;
    std::span<const tDemoSlot> imageSlots; // not "slots": Qt takes that word for a macro
};

// The two-up (two slots side by side on 6 x 4 inches) and the one-up (one slot filling 4 x 6
// inches), in the order of their canvas numbers.
std::span<const tDemoCanvas> demoCanvases();

// The canvas record of a demo canvas: in use, colour, filled from the marked images at
// kDemoResolution.
tNewCanvasSizesVersion14 demoCanvasRecord(const tDemoCanvas& canvas);

// The 40 slots of the demo printer: the demo canvases in slots 1 and up, the rest empty.
std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> demoCanvasTable();
