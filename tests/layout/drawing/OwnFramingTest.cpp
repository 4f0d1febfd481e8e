// A node's own framing (fill or fit, zoom, shift) as the screen prepares it and every print of
// its slot places it: whatever the shift, the picture stays inside the slot at the zoom's scale.

#include "layout/drawing/SlotRenderer.h"

#include "imaging/CropGeometry.h"

#include <gtest/gtest.h>

namespace {

bool inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

double scaleOf(const tOwnFramingRects& placed) {
    return double(placed.destination.width()) / double(placed.source.width());
}

TEST(OwnFraming, AZoomStaysInsideTheSlotAtOneScaleWithOrWithoutAShift) {
    const Rect picture{0, 0, 400, 600};
    // A slot away from the page's origin, as a print's is.
    const Rect slot{50, 40, 350, 240};
    struct tCase {
        const char* name;
        bool fill;
        short zoom;
    };
    const tCase cases[] = {{"filled, zoomed in", true, 30},
                           {"filled, zoomed in far", true, 120},
                           {"fitted, zoomed in", false, 30},
                           {"filled, zoomed out", true, -15}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tOwnFramingRects unshifted = placeByOwnFraming(picture, slot, c.fill, 2, c.zoom, Point{0, 0});
        // A shift there and back leaves the picture as it was; a step away frames it at one scale.
        const tOwnFramingRects stepped = placeByOwnFraming(picture, slot, c.fill, 2, c.zoom, Point{0, 3});
        EXPECT_TRUE(inside(unshifted.destination, slot)) << "nothing drawn outside the slot";
        EXPECT_TRUE(inside(unshifted.source, picture));
        EXPECT_NEAR(scaleOf(unshifted), scaleOf(stepped), 0.02) << "the shift does not change the zoom's scale";
        EXPECT_EQ(unshifted.destination, stepped.destination);
    }
}

TEST(OwnFraming, NeitherZoomNorShiftFillsOrFitsAsBefore) {
    const Rect picture{0, 0, 400, 600};
    const Rect slot{50, 40, 350, 240};
    const tOwnFramingRects filled = placeByOwnFraming(picture, slot, true, 2, 0, Point{0, 0});
    EXPECT_EQ(filled.destination, slot);
    EXPECT_EQ(filled.source, CropAndResize(picture, Rect{0, 0, 300, 200}, 2));
    const tOwnFramingRects fitted = placeByOwnFraming(picture, slot, false, 2, 0, Point{0, 0});
    EXPECT_EQ(fitted.source, picture);
    EXPECT_EQ(fitted.destination.width(), slot.width());
    EXPECT_TRUE(inside(fitted.destination, slot));
}

} // namespace
