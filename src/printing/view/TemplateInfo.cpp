/*
 * Copies the five template fields of a canvas into a standalone value; any nonzero wrapAround,
 * negative ones included, becomes repeat.
 */
#include "printing/view/TemplateInfo.h"

#include "settings/CanvasModel.h"

templateInfo templateInfoOf(const tNewCanvasSizesVersion14& canvas) {
    templateInfo info;
    info.fillMode = canvas.imageSource;
    info.minimumMarkedImages = canvas.minimumMarkedImages;
    info.resolution = canvas.resolution;
    info.templateFileName = canvas.templateFileName;
    info.repeat = canvas.wrapAround != 0;
    return info;
}
