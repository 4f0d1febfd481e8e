#include "demo/DemoCanvases.h"

namespace {

constexpr SInt32 kPointsPerInch = 72;
// A white edge around the pictures and between them, as a lab print has: an eighth of an inch.
constexpr SInt32 kEdge = kPointsPerInch / 8;

constexpr SInt32 kTwoUpWidth = 6 * kPointsPerInch;
constexpr SInt32 kTwoUpHeight = 4 * kPointsPerInch;
constexpr SInt32 kTwoUpSlotWidth = (kTwoUpWidth - 3 * kEdge) / 2;

constexpr std::array kTwoUpSlots{
    tDemoSlot{kEdge, kEdge, kTwoUpHeight - kEdge, kEdge + kTwoUpSlotWidth},
    tDemoSlot{kEdge, kTwoUpWidth - kEdge - kTwoUpSlotWidth, kTwoUpHeight - kEdge, kTwoUpWidth - kEdge},
};

constexpr SInt32 kOneUpWidth = 4 * kPointsPerInch;
constexpr SInt32 kOneUpHeight = 6 * kPointsPerInch;
constexpr std::array kOneUpSlots{tDemoSlot{0, 0, kOneUpHeight, kOneUpWidth}};

// Layout codes of the canvas model: 3 two different images, 1 one image.
const std::array kCanvases{
    tDemoCanvas{"Two-Up 6x4", "Demo Two-Up 6x4", kTwoUpWidth, kTwoUpHeight, 3, kTwoUpSlots},
    tDemoCanvas{"One-Up 4x6", "Demo One-Up 4x6", kOneUpWidth, kOneUpHeight, 1, kOneUpSlots},
};

constexpr SInt16 kMarkedImages = 2;

} // namespace

std::span<const tDemoCanvas> demoCanvases() { return kCanvases; }

tNewCanvasSizesVersion14 demoCanvasRecord(const tDemoCanvas& canvas) {
    tNewCanvasSizesVersion14 record;
    InitializeCanvasStructVersion14(&record, kDemoResolution);
    record.inUse = 1;
    record.name.assign(canvas.canvasName);
    record.layoutCode = canvas.layoutCode;
    record.color = 1;
    // The marked images one after another over as many pages as they need: the repeat flag is
    // what makes a print run on past its first page. With a count that does not fill the last
    // page, its free slots start again at the first image (the demo's samples fill every page).
    record.imageSource = kMarkedImages;
    record.minimumMarkedImages = 1;
    record.wrapAround = 1;
    record.templateFileName.assign(canvas.templateName);
    return record;
}

std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> demoCanvasTable() {
    std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> table;
    for (tNewCanvasSizesVersion14& slot : table)
        InitializeCanvasStructVersion14(&slot, kDemoResolution);
    size_t slot = 0;
    for (const tDemoCanvas& canvas : demoCanvases())
        table[slot++] = demoCanvasRecord(canvas);
    return table;
}
