#pragma once
// The part of a canvas that tells how its template is filled: the template file, the fill mode
// with its minimum of marked images and repeat flag, and the resolution. Handlers and the job
// writer take it from the canvas once so that a print view never reads a canvas it does not own.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/CanvasModel.h"

struct templateInfo {
    SInt16 fillMode = kFillChosenImage;
    SInt16 minimumMarkedImages = 0;
    SInt16 resolution = 0; // dots per inch
    Str63 templateFileName;
    bool repeat = false; // start again at the first image when the images run out
};

templateInfo templateInfoOf(const tNewCanvasSizesVersion14& canvas);
