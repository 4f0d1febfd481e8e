#include "layout/drawing/SlotRenderer.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"
#include "imaging/CropGeometry.h"
#include "layout/drawing/PicturePlacement.h"

#include <algorithm>
#include <cmath>

using vorn::tOwnedOffscreen;

bool drawSlotPicture(const tSlotPictureDrawing& drawing, tImageSlotPrintPlan* drawn) {
    const tSlotPictureNeed need =
        drawing.reducible ? slotPictureNeed(drawing.slotRect, drawing.framing, drawing.rules) : tSlotPictureNeed{};
    Point natural{};
    GWorldPtr picture = drawing.picture(need, natural);
    if (!picture)
        return false;
    const Rect pictureRect = boundsAtOrigin(picture);
    const tImageSlotPrintPlan plan = planImageSlotPrint(pictureRect, drawing.slotRect,
                                                        drawing.framing(pictureRect.width(), natural.h), drawing.rules);

    tOwnedOffscreen turned;
    GWorldPtr working = picture;
    if (plan.turn) {
        turned.reset(rotateGWorld90DegreesDoNotDispose(plan.turn, picture));
        if (!turned)
            return false;
        working = turned.get();
    }
    // A crop that takes the whole picture unchanged is the picture itself: no copy of it.
    tOwnedOffscreen crop;
    GWorldPtr cropped = working;
    const bool wholePicture =
        plan.cropSource == plan.cropRect && plan.cropDest == plan.cropRect && plan.cropRect == boundsAtOrigin(working);
    if (!wholePicture) {
        crop.reset(myNewGWorld(&plan.cropRect));
        if (!crop || !drawing.copyCrop(working, plan.cropSource, crop.get(), plan.cropDest))
            return false;
        cropped = crop.get();
    }
    if (!drawing.place(cropped, plan))
        return false;
    if (drawn)
        *drawn = plan;
    return true;
}

tSlotPictureNeed slotPictureNeed(const Rect& slotRect, const tSlotFramingFor& framing, const tSlotPrintRules& rules) {
    return [=](Point natural) {
        const Rect naturalRect{0, 0, natural.v, natural.h};
        const tImageSlotPrintPlan plan =
            planImageSlotPrint(naturalRect, slotRect, framing(natural.h, natural.h), rules);
        // Picture pixels behind the slot's destination, per axis: the slot's source in the crop
        // offscreen, times the picture pixels per crop pixel.
        const auto behind = [](int slotSource, int cropSource, int cropDest) {
            return cropDest > 0 ? double(slotSource) * cropSource / cropDest : 0.0;
        };
        const double across = behind(plan.slotSource.width(), plan.cropSource.width(), plan.cropDest.width());
        const double down = behind(plan.slotSource.height(), plan.cropSource.height(), plan.cropDest.height());
        if (across <= 0 || down <= 0)
            return natural;
        const double factor = std::max(plan.slotDest.width() / across, plan.slotDest.height() / down);
        if (!(factor < 1))
            return natural;
        const auto least = [factor](SInt16 side) { return SInt16(std::min<double>(side, std::ceil(side * factor))); };
        return Point{least(natural.v), least(natural.h)};
    };
}

tOwnFramingRects placeByOwnFraming(const Rect& picture, const Rect& slot, bool fill, short anchor, short zoom,
                                   Point shift) {
    // Worked out on the slot's extent at the origin, as the screen's frame is, then moved onto
    // the page: the zoom and shift come out the same wherever the slot lies.
    const Rect extent{0, 0, SInt16(slot.height()), SInt16(slot.width())};
    tOwnFramingRects placed{fill ? CropAndResize(picture, extent, anchor) : picture,
                            fill ? extent : ResizeToFit(extent, picture)};
    if (zoom != 0)
        InsetRects(placed.source, placed.destination, picture, extent, zoom, anchor);
    // Also without a shift: the shift's step holds the zoomed destination inside the slot and cuts
    // the source with it, at its scale. A zoom left unheld would spill past the slot on a page
    // and be squeezed into the frame on the screen.
    OffsetRects(placed.source, placed.destination, picture, extent, shift);
    placed.source.right = std::min(placed.source.right, picture.right);
    placed.source.bottom = std::min(placed.source.bottom, picture.bottom);
    OffsetRect(placed.destination, slot.left, slot.top);
    return placed;
}
