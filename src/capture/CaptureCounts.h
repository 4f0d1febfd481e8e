#pragma once
// The capture counter of the print counts (kind 8): the hot-folder and camera handlers add
// their captures here; the station installs the print-count files' addToPrintCount as the sink.
// Without a sink the captures are only counted in memory.

#include "platform/toolbox/Installed.h"

#include <functional>

inline constexpr short kCapturePrintCountKind = 8;

// Adds `quantity` to the print counts of a kind, printer type and canvas.
using PrintCountSink = std::function<void(short quantity, short kind, short printerType, short canvas)>;
extern vorn::Installed<PrintCountSink> gPrintCountSink;

// Adds captures (kind 8, printer type 0, canvas 0).
void countCaptures(short quantity);
// The captures counted since the program started.
long capturesCounted();
