/*
 * Keeps the canvas tables of all printer types in one static array and answers lookups in them by
 * slot or by canvas number. canvasTableOf is the gate to the tables: it turns a printer type into
 * a table or null, and the lookups build on it. The current canvas is a pointer into a table or
 * whatever SetCurrentCanvas was given, and its number is stored separately, so a caller that
 * changes one has to set the other itself. The chooser canvas is a full copy, which later table
 * edits do not reach.
 */
#include "settings/CanvasModel.h"

#include "settings/PrinterTypes.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

using tCanvasTable = std::array<tNewCanvasSizesVersion14, kCanvasSlotCount>;

// Indexed by printer type; entry 0 and entry 14 stay unused (0 shares the table of 1).
std::array<tCanvasTable, kPrinterTypeCount> gCanvasTables{};

// Not owned; null until a canvas is first made current.
tNewCanvasSizesVersion14* gCurrentCanvas = nullptr;
SInt16 gCanvasNumber = 1;
tNewCanvasSizesVersion14 gChooserCanvas{};

bool sameBytes(const tNewCanvasSizesVersion14& a, const tNewCanvasSizesVersion14& b) {
    return recordBytes(a, ByteOrder::little) == recordBytes(b, ByteOrder::little);
}

// The slot index (0 to 39) of canvas number n, or -1.
int slotIndexOfCanvasNumber(const tNewCanvasSizesVersion14* table, SInt16 canvasNumber) {
    if (table == nullptr || canvasNumber < 1)
        return -1;
    SInt16 counted = 0;
    for (int i = 0; i < kCanvasSlotCount; ++i) {
        // The counter moves only on slots in use, because the flag is tested first. With slots 1,
        // 3 and 4 in use, canvas number 2 is reached at i = 2, which is slot 3.
        if (table[i].inUse != 0 && ++counted == canvasNumber)
            return i;
    }
    return -1;
}

} // namespace

SInt16 gCanvasSize = 1;
SInt16 gChooserCanvasNumber = 1;

bool operator==(const tNewCanvasSizesVersion14& a, const tNewCanvasSizesVersion14& b) { return sameBytes(a, b); }

void InitializeCanvasStructVersion14(tNewCanvasSizesVersion14* canvas, SInt16 resolution) {
    if (canvas == nullptr)
        return;
    canvas->inUse = 0;
    canvas->layoutCode = 1;
    canvas->mirror = 0;
    canvas->color = 1;
    canvas->spareString = Str31();
    canvas->spareWord70 = 2;
    canvas->imageSource = 1;
    canvas->minimumMarkedImages = 1;
    canvas->pageIndex = 0;
    for (SInt16& word : canvas->spareWords82)
        word = 1;
    canvas->resolution = resolution;
    canvas->templateVolume = 0;
    canvas->templateFolderID = 0;
    canvas->templateFileName = Str63();
    canvas->wrapAround = 0;
}

void swapCanvasPrefs(tNewCanvasSizesVersion14* canvas) {
    if (canvas != nullptr && std::endian::native == std::endian::little)
        reverseRecordNumbers(*canvas);
}

tNewCanvasSizesVersion14* canvasTableOf(SInt16 printerType) {
    if (!hasCanvasTable(printerType))
        return nullptr;
    // Follows the range check, so type 0 has to pass hasCanvasTable before it is mapped to type 1.
    if (printerType == kNoPrinterChosen)
        printerType = kFirstPrinterType;
    return gCanvasTables[size_t(printerType)].data();
}

tNewCanvasSizesVersion14* getThePrinterCanvas(SInt16 printerType) {
    // Changes the global printer type, so code that merely looks at a table should call
    // canvasTableOf.
    if (printerType == kNoPrinterChosen)
        setMyPrinterType(kFirstPrinterType);
    return canvasTableOf(printerType);
}

SInt16 countUsedCanvases(SInt16 printerType) {
    const tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    if (table == nullptr)
        return 0;
    SInt16 count = 0;
    for (int i = 0; i < kCanvasSlotCount; ++i)
        count += table[i].inUse != 0 ? 1 : 0;
    return count;
}

SInt16 slotOfCanvasNumber(SInt16 printerType, SInt16 canvasNumber) {
    // A miss comes back as index -1, and adding 1 makes it 0, which is no slot.
    return SInt16(slotIndexOfCanvasNumber(canvasTableOf(printerType), canvasNumber) + 1);
}

SInt16 canvasNumberOfSlot(SInt16 printerType, SInt16 slot) {
    const tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    // The null and range tests come first, as the last one reads table[slot - 1].
    if (table == nullptr || slot < 1 || slot > kCanvasSlotCount || table[slot - 1].inUse == 0)
        return 0;
    SInt16 number = 0;
    for (int i = 0; i < slot; ++i)
        number += table[i].inUse != 0 ? 1 : 0;
    return number;
}

tNewCanvasSizesVersion14* getCurrentCanvas() { return gCurrentCanvas; }
void SetCurrentCanvas(tNewCanvasSizesVersion14* canvas) { gCurrentCanvas = canvas; }
SInt16 getCurrentCanvasNumber() { return gCanvasNumber; }
void setCurrentCanvasNumber(SInt16 canvasNumber) { gCanvasNumber = canvasNumber; }

bool GetCurrentCanvas(SInt16 printerType, SInt16 canvasNumber) {
    tNewCanvasSizesVersion14* table = getThePrinterCanvas(printerType);
    const int index = slotIndexOfCanvasNumber(table, canvasNumber);
    if (index < 0)
        return false;
    // Points into the table itself, so edits through the current canvas change the stored slot.
    // gCanvasNumber is left as it was.
    gCurrentCanvas = &table[index];
    return true;
}

bool GetCanvas(SInt16 printerType, SInt16 canvasNumber, tNewCanvasSizesVersion14* canvas) {
    if (canvas == nullptr)
        return false;
    const tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    if (table == nullptr)
        return false;
    // Slot 1 is copied here even if it is not in use, and canvasNumber is not looked at.
    if (printerType == kNoPrinterChosen) {
        *canvas = table[0];
        return true;
    }
    const int index = slotIndexOfCanvasNumber(table, canvasNumber);
    if (index < 0)
        return false;
    *canvas = table[index];
    return true;
}

bool getMyCanvas(SInt16 printerType, SInt16 slot, tNewCanvasSizesVersion14* canvas) {
    const tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
    if (canvas == nullptr || table == nullptr)
        return false;
    if (printerType == kNoPrinterChosen)
        slot = 1;
    if (slot < 1 || slot > kCanvasSlotCount)
        return false;
    *canvas = table[slot - 1];
    // Success does not mean the slot is in use; callers check inUse in the copy.
    return true;
}

bool GetCanvasDravo(SInt16 printerType, SInt16 slot, tNewCanvasSizesVersion14* canvas) {
    return getMyCanvas(printerType, slot, canvas);
}

tNewCanvasSizesVersion14* getChooserCanvas() { return &gChooserCanvas; }

void setChooserCanvas(const tNewCanvasSizesVersion14* canvas) {
    gChooserCanvas = tNewCanvasSizesVersion14{};
    if (canvas != nullptr)
        gChooserCanvas = *canvas;
}
