// Rendering a print view's page at printer resolution, and its 72-dpi preview.
#include "printing/view/PrintView.h"

#include "imaging/ImageCache.h"
#include "imaging/Offscreen.h"
#include "imaging/PrefetchedReads.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotPictureSource.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/framework/Alerts.h"
#include "platform/graphics/PortStateGuard.h"
#include "printing/view/SittingImages.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <cmath>
#include <vector>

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

    // Each slot's image, handed out in drawing order; a slot the images did not reach (below 1)
    // stays blank, the rest of the page (texts, stamps, overlays) still drawn, so the last page
    // of a run is complete.
    const bool preview = vorn::isSittingInPreview();
    // Every slot of a composed page shows the page, as every slot of its job names image 1.
    const bool composed = gComposedPagePicture.get() != nullptr;
    std::vector<short> images(fObjects.size(), 0);
    vorn::CPrefetchedReads reads;
    for (std::size_t i = 0; i < fObjects.size(); ++i) {
        TLayoutObject& object = *fObjects[i];
        const OSType type = object.GetTypeCode();
        if (type == kImageSlotType || type == kNodeType) {
            images[i] = composed ? short(1) : GetNextImageFile();
            if (images[i] < 1)
                continue;
            vorn::setCurrentSittingImage(images[i]);
        }
        if (!(type == kFileOverlayType && preview))
            object.ReadAhead4Printing(reads, resolution);
    }
    // The page's files read together on the job pool, then drawn one object at a time.
    reads.readAll();

    TMyProgressIndicator* progress = getTMyProgressIndicator();
    bool stopAsked = false;
    for (std::size_t i = 0; i < fObjects.size(); ++i) {
        const auto& object = fObjects[i];
        if (operatorStops(stopAsked)) {
            myDisposeGWorld(page);
            return nullptr;
        }
        progress->Continue(0);
        const OSType type = object->GetTypeCode();
        if (type == kImageSlotType || type == kNodeType) {
            if (images[i] < 1)
                continue;
            vorn::setCurrentSittingImage(images[i]);
        }
        bool drawn = true;
        // A preview takes the graphic's reduced screen copy, placed at the page's resolution.
        if (type == kFileOverlayType && preview)
            static_cast<TFileOverlayObject&>(*object).Draw4PreviewAt(page, resolution);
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
