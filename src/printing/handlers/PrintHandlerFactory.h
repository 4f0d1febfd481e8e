#pragma once
// The print handler of a printer type for one canvas.

#include "printing/handlers/PrintHandler.h"

#include <memory>

// The handler of the type with the canvas set, its printer settings initialised and the type
// set; null for type 19 (quietly) and for types without a handler ("Printer Currently Not
// Supported!").
std::unique_ptr<TVornPrintHandler> CreatePrintHandler(short printerType, tNewCanvasSizesVersion14* canvas);
