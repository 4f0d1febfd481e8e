/*
 * Adds captures to a total in memory first and then hands the same quantity to the sink, if one is
 * installed.
 */
#include "capture/CaptureCounts.h"

namespace {

long gCaptures = 0;

} // namespace

constinit vorn::Installed<PrintCountSink> gPrintCountSink;

void countCaptures(short quantity) {
    gCaptures += quantity;
    if (const PrintCountSink sink = gPrintCountSink.get())
        sink(quantity, kCapturePrintCountKind, 0, 0);
}

long capturesCounted() { return gCaptures; }
