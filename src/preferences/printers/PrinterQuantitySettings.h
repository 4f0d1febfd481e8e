#pragma once
// The number of copies the print handlers make for a printer type, from that type's settings
// record: never below 1, so a record that holds 0 cannot report a print of no copies as done.

#include "platform/toolbox/MacTypes.h"

// 1 for a type whose settings carry no quantity.
SInt32 getPrinterPrintQuantity(SInt16 printerType);
