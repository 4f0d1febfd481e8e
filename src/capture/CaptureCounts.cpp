#include "capture/CaptureCounts.h"

namespace {

PrintCountSink gSink;
long gCaptures = 0;

} // namespace

PrintCountSink setPrintCountSink(PrintCountSink sink) {
    PrintCountSink before = std::move(gSink);
    gSink = std::move(sink);
    return before;
}

void countCaptures(short quantity) {
    gCaptures += quantity;
    if (gSink)
        gSink(quantity, kCapturePrintCountKind, 0, 0);
}

long capturesCounted() { return gCaptures; }
