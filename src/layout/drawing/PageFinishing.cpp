#include "layout/drawing/PageFinishing.h"

#include "imaging/ColorAdjust.h"
#include "imaging/Grey.h"
#include "imaging/Rotation.h"
#include "preferences/general/SepiaToneSettings.h"
#include "settings/CanvasModel.h"

bool finishPrintPage(GWorldPtr page, const tNewCanvasSizesVersion14& canvas) {
    if (!page)
        return false;
    bool done = true;
    if (canvas.layoutCode == kSepiaToneMode || canvas.layoutCode == kOldTimePhotoMode) {
        const myImageColorAdjustInfo tone = getMySepiatonePrefs()->sepiaColor;
        done = ConvertOffscreenToSepiaNew(page, tone, page, canvas.layoutCode);
    } else if (canvas.color == 0) {
        done = doGrayScaleTheImageInGWorld(page) == 0;
    }
    if (done && canvas.mirror)
        done = doMirrorTheImageInGWorld(page);
    return done;
}
