/*
 * Looks each answer up afresh in the canvas tables and the current sitting, and keeps nothing
 * between calls.
 */
#include "printing/request/PackageCanvases.h"

#include "printing/handlers/PrintHandler.h"
#include "settings/CanvasModel.h"
#include "sittings/VORNFileHandler.h"

tPackageItemCanvas TPackageCanvases::canvasOfItem(SInt16 printerType, SInt16 slot) {
    tNewCanvasSizesVersion14 canvas;
    if (!getMyCanvas(printerType, slot, &canvas) || canvas.inUse == 0)
        return {};
    templateInfo info;
    info.templateFileName = canvas.templateFileName;
    FSSpec file;
    // A missing template still yields a found item, with only its second field false, which keeps
    // the two cases apart.
    return {true, templateFileOfCanvas(info, &file), canvas.imageSource, canvas.minimumMarkedImages};
}

short TPackageCanvases::numberOfMarkedImages() {
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    return sitting ? sitting->GetNumberOfMarkedImages() : 0;
}
