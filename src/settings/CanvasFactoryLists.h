#pragma once
// The built-in canvas lists of the printer types, as compile-time data.

#include "platform/toolbox/MacTypes.h"

#include <span>

struct tFactoryCanvasEntry {
    enum Kind : UInt8 {
        linked,    // linked to a template file in the templates folder
        separator, // in use, name and layout code only
        unlinked,  // in-use flag, name and layout code only
    };
    Kind kind = linked;
    const char* name = "";
    SInt16 layoutCode = 1;
    const char* templateName = nullptr; // linked entries; null: the same as the name
    SInt16 imageSource = 1;
    bool wrapAround = false;
    SInt16 pageIndex = 0;
    SInt16 minimumMarkedImages = 0; // 0: left as it is
    UInt8 inUse = 1;
};

using tFactoryCanvasList = std::span<const tFactoryCanvasEntry>;

tFactoryCanvasList sony8x10CanvasList();
tFactoryCanvasList kodakCanvasList();
tFactoryCanvasList sonyUPD75CanvasList();
tFactoryCanvasList sonyDR100CanvasList();
tFactoryCanvasList mitsubishi9500CanvasList();
tFactoryCanvasList kodak6800CanvasList();
tFactoryCanvasList shinkoS9045CanvasList();
tFactoryCanvasList sonyD50CanvasList();
tFactoryCanvasList sony5500CanvasList();
tFactoryCanvasList sony1500CanvasList();
tFactoryCanvasList kodakDS8657CanvasList();
tFactoryCanvasList fujiNC600CanvasList();
tFactoryCanvasList shinkoS1245CanvasList();
tFactoryCanvasList shinkoS2145CanvasList();
tFactoryCanvasList sonyCX1CanvasList();
tFactoryCanvasList portrait8x10CanvasList(); // Olmec OP800 and Sony UP-GR700
