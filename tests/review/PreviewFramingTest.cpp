#include "review/PreviewFraming.h"

#include "layout/drawing/ImageSlotDrawing.h"

#include <gtest/gtest.h>

namespace {

Rect sized(int width, int height) { return Rect{0, 0, SInt16(height), SInt16(width)}; }

// The frame's proportion as width / height.
double proportion(Rect r) { return double(r.width()) / double(r.height()); }

// The preview's column shown at column `x` of the view.
double previewColumnAt(const tOneUpPlacement& placed, int x) {
    const double scale = double(placed.source.width()) / double(placed.destination.width());
    return placed.source.left + (x - placed.destination.left) * scale;
}

TEST(PreviewFramingTest, EveryCropMarkKindFramesItsProportionInThePreviewsOrientation) {
    struct tCase {
        const char* name;
        tCropMarkSettings marks;
        Rect preview;
        double expected; // width / height of the crop rectangle
        const char* title;
    };
    const tCase cases[] = {
        {"off is the whole preview", {kCropMarkOff, 1, 1, 1}, sized(300, 200), 1.5, "Image Preview Window"},
        {"8x10 on landscape",
         {kCropMark8x10, 1, 1, 1},
         sized(300, 200),
         10.0 / 8,
         "Image Preview Window - 8x10 Cropping Mark"},
        {"8x10 on portrait",
         {kCropMark8x10, 1, 1, 1},
         sized(200, 300),
         8.0 / 10,
         "Image Preview Window - 8x10 Cropping Mark"},
        {"8x10 on a square is portrait",
         {kCropMark8x10, 1, 1, 1},
         sized(200, 200),
         8.0 / 10,
         "Image Preview Window - 8x10 Cropping Mark"},
        {"10x8 on landscape",
         {kCropMark10x8, 1, 1, 1},
         sized(300, 200),
         10.0 / 8,
         "Image Preview Window - 10x8 Cropping Mark"},
        {"10x8 on portrait",
         {kCropMark10x8, 1, 1, 1},
         sized(200, 300),
         8.0 / 10,
         "Image Preview Window - 10x8 Cropping Mark"},
        {"5x7 on landscape",
         {kCropMark5x7, 1, 1, 1},
         sized(300, 200),
         7.0 / 5,
         "Image Preview Window - 5x7 Cropping Mark"},
        {"7x5 on portrait",
         {kCropMark7x5, 1, 1, 1},
         sized(200, 300),
         5.0 / 7,
         "Image Preview Window - 7x5 Cropping Mark"},
        {"own ratio",
         {kCropMarkRatio, 2.5, 3.5, 1},
         sized(350, 200),
         3.5 / 2.5,
         "Image Preview Window - 2.5 X 3.5 Cropping Mark"},
        {"equal numbers give a square",
         {kCropMarkRatio, 4, 4, 1},
         sized(300, 200),
         1.0,
         "Image Preview Window - 4.0 X 4.0 Cropping Mark"},
        {"kind 0 takes the ratio, title unchanged", {kCropMarkOwnRatio, 1, 2, 1}, sized(200, 300), 0.5, nullptr},
        {"a ratio of nothing frames the whole preview",
         {kCropMarkRatio, 0, 3, 1},
         sized(300, 200),
         1.5,
         "Image Preview Window - 0.0 X 3.0 Cropping Mark"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(proportion(previewCropRect(c.preview, c.marks)), c.expected, 0.02);
        const std::optional<std::string> title = cropMarkTitle(c.marks);
        if (c.title)
            EXPECT_EQ(title, std::string(c.title));
        else
            EXPECT_FALSE(title);
    }
    EXPECT_FALSE(cropMarkProportion({kCropMarkOff, 1, 1, 1}));
}

TEST(PreviewFramingTest, TheCropFrameIsPlacedInsideTheFittedPicture) {
    const Rect destination{10, 20, 210, 320}; // 300 by 200 at (20, 10)
    const Rect crop = sized(250, 200);        // 5 : 4
    struct tCase {
        short placement;
        Rect expected;
    };
    const tCase cases[] = {
        {1, Rect{10, 45, 210, 295}}, // centred
        {2, Rect{10, 20, 210, 270}}, // at the left
        {3, Rect{10, 70, 210, 320}}, // at the right
    };
    for (const tCase& c : cases)
        EXPECT_EQ(cropFrameIn(destination, crop, c.placement), c.expected) << c.placement;
    EXPECT_TRUE(cropFrameIn(destination, Rect{}, 1).isEmpty());
}

TEST(PreviewFramingTest, ShiftAndZoomStepsFollowThePreviewsResolution) {
    EXPECT_EQ(previewResolution(sized(1440, 960)), 200);
    EXPECT_EQ(previewResolution(sized(576, 800)), 100); // portrait: by 576
    EXPECT_EQ(previewResolution(sized(0, 0)), 0);
    EXPECT_EQ(previewPixels(3, 200), 8); // 8.33 truncated
    EXPECT_EQ(previewPixels(-3, 200), -8);
    EXPECT_EQ(zoomStep(200), 8);

    const tShiftAndZoom defaults{Point{20, -40}, 16};
    EXPECT_EQ(scaledDefaults(defaults, 200, 100), (tShiftAndZoom{Point{10, -20}, 8}));
    EXPECT_EQ(scaledDefaults(defaults, 200, 200), defaults);
    EXPECT_EQ(scaledDefaults(defaults, 0, 100), defaults); // no resolution stored: as they are
}

TEST(PreviewFramingTest, TheOneUpViewShowsTheCropAreaZoomedAndShifted) {
    const Rect preview = sized(600, 400);
    const Rect view = sized(500, 500);
    const tCropMarkSettings marks{kCropMark8x10, 1, 1, 1};

    const tOneUpPlacement plain = placeOneUp(preview, view, marks, {});
    ASSERT_FALSE(plain.empty);
    // A 10 : 8 area filling the view's width, centred; the preview's part of that proportion.
    EXPECT_EQ(plain.cropArea, (Rect{50, 0, 450, 500}));
    EXPECT_NEAR(proportion(plain.source), 1.25, 0.01);
    EXPECT_EQ(plain.destination, plain.cropArea);

    const tOneUpPlacement zoomed = placeOneUp(preview, view, marks, {Point{}, 40});
    EXPECT_LT(zoomed.source.width(), plain.source.width());
    EXPECT_EQ(zoomed.cropArea, plain.cropArea);

    // A shift moves the picture with it: the preview pixel under a point of the view is the one
    // that many pixels to its left.
    const tOneUpPlacement shifted = placeOneUp(preview, view, marks, {Point{0, 10}, 40});
    EXPECT_NEAR(previewColumnAt(shifted, 250), previewColumnAt(zoomed, 250) - 10, 1.0);
    // Zoomed in, a view pixel covers fewer preview pixels.
    EXPECT_LT(previewColumnAt(zoomed, 300) - previewColumnAt(zoomed, 200),
              previewColumnAt(plain, 300) - previewColumnAt(plain, 200));
    // Zoomed, shifted or not, the picture stays inside the crop frame, where the print cuts it.
    for (const tOneUpPlacement& framed : {zoomed, shifted}) {
        const Rect& d = framed.destination;
        const Rect& crop = framed.cropArea;
        EXPECT_TRUE(d.top >= crop.top && d.left >= crop.left && d.bottom <= crop.bottom && d.right <= crop.right)
            << d.top << " " << d.left << " " << d.bottom << " " << d.right;
    }

    const tOneUpPlacement gone = placeOneUp(preview, view, marks, {Point{0, 30000}, 0});
    EXPECT_TRUE(gone.empty);
    EXPECT_TRUE(placeOneUp(Rect{}, view, marks, {}).empty);
}

// A landscape picture zoomed on the one-up view prints into a slot of either orientation showing
// the part of its long side the view shows: framed as the view frames it, then turned to the slot.
TEST(PreviewFramingTest, AOneUpZoomPrintsTheLongSidesPartTheViewShowsInASlotOfEitherOrientation) {
    const Rect preview = sized(600, 400);
    constexpr SInt16 kZoom = 80;
    // The view as large as the preview: its frame pixels are the picture's.
    const tOneUpPlacement shown = placeOneUp(preview, preview, tCropMarkSettings{}, {Point{}, kZoom});
    ASSERT_FALSE(shown.empty);
    const double onScreen = double(shown.source.width()) / preview.width();
    struct tCase {
        const char* name;
        Rect slot;
        SInt16 turnDirection;
    };
    const tCase cases[] = {
        {"a landscape slot: not turned", sized(300, 200), 2},
        {"a portrait slot, turned clockwise", sized(200, 300), 2},
        {"a portrait slot, turned counter-clockwise", sized(200, 300), 1},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        tImageSlotFraming framing;
        framing.insetSteps = kZoom;
        const tImageSlotPrintPlan plan =
            planImageSlotPrint(preview, c.slot, framing, tSlotPrintRules{true, c.turnDirection, 1});
        // The long side runs down a turned picture.
        const auto longSide = [&plan](const Rect& r) { return plan.turn ? r.height() : r.width(); };
        const double inPrint = double(longSide(plan.cropSource)) / longSide(plan.imageRect) *
                               longSide(plan.slotSource) / longSide(plan.cropRect);
        EXPECT_NEAR(inPrint, onScreen, 0.005);
    }
}

} // namespace
