/*
 * Fills the three tables at construction with one inversion: 0 becomes 255, 200 becomes 55.
 */
#include "spooler/files/SpoolerColorUtils.h"

myColorUtils::myColorUtils() { initializeRGBToCMYTable(); }

void myColorUtils::initializeRGBToCMYTable() {
    for (int v = 0; v < 256; ++v) {
        const auto inverse = static_cast<UInt8>(255 - v);
        fCyan[v] = inverse;
        fMagenta[v] = inverse;
        fYellow[v] = inverse;
    }
}
