// Rendering a print view's page at printer resolution, and its 72-dpi preview.
#include "printing/view/PrintView.h"

#include "imaging/ImageCache.h"
#include "imaging/Offscreen.h"
#include "layout/drawing/PicturePlacement.h"
#include "platform/framework/Alerts.h"
#include "platform/graphics/PortStateGuard.h"
#include "printing/view/SittingImages.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <cmath>

namespace {

constexpr OSType kImageSlotType = fourCC("imag");
constexpr OSType kNodeType = fourCC("node");
constexpr OSType kFileOverlayType = fourCC("fovl");
constexpr short kStopDrawingAlert = 1035;

Rect pageRect(float inchWidth, float inchHeight, short resolution) {
    const auto pixels = [&](float inches) { return SInt16(std::lround(double(resolution) * inches)); };
    return Rect{0, 0, pixels(inchHeight), pixels(inchWidth)};
}

// The operator asked to stop: alert 1035, whose first item stops the page. Asked once per page.
bool operatorStops(bool& asked) {
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    if (asked || !(checkForCmdDot(0) || progress->StopRequested()))
        return false;
    asked = true;
    ParamText(progress->Title(), nullptr, nullptr, nullptr);
    return Alert(kStopDrawingAlert) == 1;
}

} // namespace

GWorldPtr TPrintView::Draw4Printing(short resolution, short imageNumber, const templateInfo* info, GWorldPtr background,
                                    const Rect& backgroundRect, bool useBackground) {
    CPortStateGuard saved;
    SetImageCursors(imageNumber);
    fTemplateInfo = info;
    if (resolution <= 0)
        return nullptr;
    const Rect bounds = pageRect(fPageWidth, fPageHeight, resolution);
    if (bounds.right <= 0 || bounds.bottom <= 0)
        return nullptr;
    GWorldPtr page = myNewGWorld(&bounds);
    if (!page)
        return nullptr;
    protectAndLockGworld(page);
    // A page whose background could not be copied would print without it.
    if (background && useBackground && !myCopyBits(background, page, &backgroundRect, &bounds, srcCopy, nullptr)) {
        myDisposeGWorld(page);
        return nullptr;
    }

    TMyProgressIndicator* progress = getTMyProgressIndicator();
    const bool preview = vorn::isSittingInPreview();
    bool stopAsked = false;
    for (const auto& object : fObjects) {
        if (operatorStops(stopAsked)) {
            myDisposeGWorld(page);
            return nullptr;
        }
        progress->Continue(0);
        const OSType type = object->GetTypeCode();
        if (type == kImageSlotType || type == kNodeType) {
            // A slot the images did not reach stays blank; the rest of the page (texts, stamps,
            // overlays) is still drawn, so the last page of a run is complete.
            const short image = GetNextImageFile();
            if (image < 1)
                continue;
            vorn::setCurrentSittingImage(image);
        }
        bool drawn = true;
        if (type == kFileOverlayType && preview)
            object->Draw4Preview(page);
        else
            drawn = object->Draw4Printing(page, resolution, this);
        if (!drawn) {
            myDisposeGWorld(page);
            return nullptr;
        }
    }
    if (info)
        DisposeCurrentImageGWorldPtr();
    return page;
}

GWorldPtr TPrintView::Draw4Preview() {
    CPortStateGuard saved;
    const Rect bounds = pageRect(fPageWidth, fPageHeight, 72);
    if (bounds.right <= 0 || bounds.bottom <= 0)
        return nullptr;
    GWorldPtr page = myNewPreviewGWorld(&bounds);
    if (!page)
        return nullptr;
    protectTheGworld(page);
    for (const auto& object : fObjects) {
        if (object->GetTypeCode() == kFileOverlayType)
            object->Draw4Thumbnail(page);
        else
            object->Draw4Preview(page);
    }
    return page;
}
