#pragma once
// Package 1, "Single": one print of the current canvas of the current printer, at `price`.

#include "settings/CanvasModel.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"

namespace vorn::test {

inline bool writeSinglePackage(float price = 0) {
    const SInt16 printer = getMyPrinterType();
    tPrintPackage package;
    package.name = Str31("Single");
    package.price = price;
    package.itemCount = 1;
    package.items[0] = {printer, SInt16(getCurrentCanvas() - getThePrinterCanvas(printer) + 1), 1, {}};
    return writePackage(&package, 1, true);
}

} // namespace vorn::test
