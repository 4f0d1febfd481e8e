// The background colour on print pages and previews.
#include "imaging/Offscreen.h"
#include "layout/drawing/PrintRects.h"
#include "layout/objects/PageObjects.h"
#include "platform/graphics/PortStateGuard.h"

void TBackColorObject::DrawBackground(const Rect& rect, GWorld* port) const {
    if (!port)
        return;
    CPortStateGuard scope(port);
    RGBForeColor(&fColor);
    PaintRect(&rect);
    // The foreground colour is put back to black while the port is still the one painted on.
    RGBForeColor(&gRGBBlackColor);
}

bool TBackColorObject::Draw4Printing(GWorld* page, short resolution, TPrintView*) {
    // Checked here as well as in DrawBackground, so that a missing page is reported as false.
    if (!page)
        return false;
    DrawBackground(backgroundPrintRect(*this, resolution), page);
    return true;
}

void TBackColorObject::Draw4PreviewAt(GWorld* port, short resolution) {
    // 72 dpi takes the preview rectangle; other resolutions take the print one.
    DrawBackground(resolution == 72 ? truncatedPreviewRect(*this) : truncatedPrintRect(*this, resolution), port);
}
