#pragma once
// The stored subjects of the canvas model: the canvases of every printer type, the use-printer
// flags, and the current printer type with the current canvas number; their writers and readers
// and their registration with the settings passes.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

// Registers the three subjects (again: replaces their registrations).
void registerCanvasSettings();

// Whether the review window is open; while it is, the current printer and canvas are not read.
// Until a query is installed the window counts as closed.
using tReviewWindowOpenQuery = bool (*)();
extern vorn::Installed<tReviewWindowOpenQuery> gReviewWindowOpenQuery;

// "OutputCanvases " and the type: every type with a canvas table.
void myWriteOutputCanvases(bool synchronize);
void myReadOutputCanvases();
// One type's canvases alone.
void myReadOutputCanvasesForPrinter(short printerType);

// "usePrinterDefaultsPref": the 100 use-printer flags.
void myWriteUsePrinterDefaultsPref(bool synchronize);
void myReadUsePrinterDefaultsPref();

// "generalDefaultsPref": the current printer type and the current canvas number.
void myWriteGeneralDefaultsPref(bool synchronize);
void myReadGeneralDefaultsPref();
