/*
 * Brings the graphic's bounds to a zero origin, then by draw mode narrows either the source or the
 * target, never both, or leaves both whole.
 */
#include "droppage/OverlayPlacement.h"

#include "imaging/CropGeometry.h"

namespace vorn {

tOverlayPlacement placeOverlay(short drawMode, const Rect& graphic, const Rect& frame) {
    const Rect whole{0, 0, SInt16(graphic.bottom - graphic.top), SInt16(graphic.right - graphic.left)};
    if (overlaysThePage(drawMode))
        return {whole, frame};
    if (drawMode == kOverlayCropMode) {
        return {CropAndResize(whole, frame, 1), frame};
    }
    return {whole, ResizeToFit(frame, whole)};
}

} // namespace vorn
