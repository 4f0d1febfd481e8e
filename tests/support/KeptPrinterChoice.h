#pragma once
// The printer and canvas the review prints for, and one printer's canvas table, put back as they
// were when the guard goes. The operator changes them through the print toolbar; they are
// program-wide, so a test that lets the operator choose keeps them with this guard, and the tests
// after it in the same process print for the printer they set up.

#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"

#include <algorithm>
#include <array>

namespace vorn::test {

class CKeptPrinterChoice {
public:
    // `tablePrinter`: the printer whose canvas table the test fills.
    explicit CKeptPrinterChoice(SInt16 tablePrinter)
        : fTablePrinter(tablePrinter), fPrinter(getMyPrinterType()), fCanvasNumber(getCurrentCanvasNumber()),
          fCanvasSize(gCanvasSize), fCanvas(getCurrentCanvas()) {
        if (const tNewCanvasSizesVersion14* table = canvasTableOf(tablePrinter))
            std::copy_n(table, kCanvasSlotCount, fTable.begin());
    }
    ~CKeptPrinterChoice() {
        if (tNewCanvasSizesVersion14* table = canvasTableOf(fTablePrinter))
            std::copy(fTable.begin(), fTable.end(), table);
        setMyPrinterType(fPrinter);
        setCurrentCanvasNumber(fCanvasNumber);
        gCanvasSize = fCanvasSize;
        SetCurrentCanvas(fCanvas);
    }
    CKeptPrinterChoice(const CKeptPrinterChoice&) = delete;
    CKeptPrinterChoice& operator=(const CKeptPrinterChoice&) = delete;

private:
    SInt16 fTablePrinter;
    SInt16 fPrinter;
    SInt16 fCanvasNumber;
    SInt16 fCanvasSize;
    tNewCanvasSizesVersion14* fCanvas;
    std::array<tNewCanvasSizesVersion14, kCanvasSlotCount> fTable{};
};

} // namespace vorn::test
