/*
 * Applies at most one colour effect to the page and then the mirroring, which is skipped when the
 * colour step failed. The shorter overload only supplies the toning function.
 */
#include "layout/drawing/PageFinishing.h"

#include "imaging/ColorAdjust.h"
#include "imaging/Grey.h"
#include "imaging/Rotation.h"
#include "preferences/general/SepiaToneSettings.h"
#include "settings/CanvasModel.h"

bool finishPrintPage(GWorldPtr page, const tNewCanvasSizesVersion14& canvas, const tPageToning& tone) {
    if (!page)
        return false;
    bool done = true;
    // Toning goes before greys, so a toned canvas with colour 0 is not also greyed. An empty
    // toning function counts as failure.
    if (canvas.layoutCode == kSepiaToneMode || canvas.layoutCode == kOldTimePhotoMode)
        done = tone && tone(page, canvas.layoutCode);
    else if (canvas.color == 0)
        done = doGrayScaleTheImageInGWorld(page) == 0;
    if (done && canvas.mirror)
        done = doMirrorTheImageInGWorld(page);
    return done;
}

bool finishPrintPage(GWorldPtr page, const tNewCanvasSizesVersion14& canvas) {
    return finishPrintPage(page, canvas, [](GWorldPtr world, short layoutCode) {
        return ConvertOffscreenToSepiaNew(world, getMySepiatonePrefs()->sepiaColor, world, layoutCode);
    });
}
