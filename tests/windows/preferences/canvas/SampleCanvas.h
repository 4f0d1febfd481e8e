#pragma once
// A used canvas with values no factory list gives, for the canvas windows' tests.

#include "settings/CanvasModel.h"

inline tNewCanvasSizesVersion14 sampleCanvas(const char* name, SInt16 layoutCode = 1) {
    tNewCanvasSizesVersion14 canvas;
    InitializeCanvasStructVersion14(&canvas, 314);
    canvas.inUse = 1;
    canvas.name = Str31(name);
    canvas.layoutCode = layoutCode;
    canvas.imageSource = 2;
    canvas.minimumMarkedImages = 4;
    canvas.pageIndex = 1;
    canvas.templateFileName = Str63("Two Up.tmpl");
    return canvas;
}
