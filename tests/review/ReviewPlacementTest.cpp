/*
 * Checks the arithmetic that places the review window on a display and lays out the views inside
 * it. The functions take plain rectangles and numbers and give rectangles or points back, so the
 * tests need no window and share no state. A default placement takes two steps: reviewDefaultFrame
 * gives the size from the display, strip height and mode, and reviewDefaultLocation takes that
 * frame and gives the place on the display. reviewWindowFrame gives both at once and also makes
 * room for a toolbar.
 */
#include "review/ReviewPlacement.h"

#include <gtest/gtest.h>

namespace {

// Takes ints so that sums and literals can be passed without a cast at the call; the values must
// still fit 16 bits.
Rect rect(int top, int left, int bottom, int right) {
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

// Compares side by side, so that a failure shows which edge is off.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.bottom, expected.bottom);
    EXPECT_EQ(actual.right, expected.right);
}

TEST(ReviewPlacement, WideScreenIsStrictlyAboveOneAndAHalf) {
    // 1440 / 960 is exactly 1.5 and so not wide; one more pixel of width tips it.
    EXPECT_FALSE(isWideScreen(rect(0, 0, 960, 1440)));
    EXPECT_TRUE(isWideScreen(rect(0, 0, 960, 1441)));
    EXPECT_TRUE(isWideScreen(rect(0, 0, 1080, 1920)));
    EXPECT_FALSE(isWideScreen(rect(0, 0, 768, 1024)));
    // A display without height has no ratio and counts as not wide.
    EXPECT_FALSE(isWideScreen(rect(0, 0, 0, 1024)));
    // A second display right of the first: its own width and height count.
    EXPECT_FALSE(isWideScreen(rect(0, 1920, 960, 3360)));
}

// Size 2 makes a strip of 162, so the window starts at 162 + 33 = 195 and the frame is 768 - 162 -
// 15 = 591 high. Modes 1 to 5 share these figures; mode 6 leaves a column of 246 at the left and
// is 3 pixels higher.
TEST(ReviewPlacement, DefaultFrameAndLocationBelowTheStrip) {
    const Rect screen = rect(0, 0, 768, 1024);
    const short strip = thumbnailStripHeight(2);
    for (SInt16 mode = 1; mode <= 5; ++mode) {
        const Rect frame = reviewDefaultFrame(screen, strip, mode);
        expectRect(frame, rect(0, 0, 591, 1024));
        const Point at = reviewDefaultLocation(screen, frame, strip, mode);
        EXPECT_EQ(at.h, 1);
        EXPECT_EQ(at.v, 195);
    }
    const Rect toolColumn = reviewDefaultFrame(screen, strip, 6);
    expectRect(toolColumn, rect(0, 246, 594, 1024));
    EXPECT_EQ(reviewDefaultLocation(screen, toolColumn, strip, 6).h, 247);
}

// On a display that starts at 1024 the window sits right at the left edge, without the one pixel
// added where the display starts at 0.
TEST(ReviewPlacement, DefaultLocationOnADisplayRightOfTheMain) {
    const Rect screen = rect(0, 1024, 768, 2048);
    const Rect frame = reviewDefaultFrame(screen, 106, 1);
    EXPECT_EQ(reviewDefaultLocation(screen, frame, 106, 1).h, 1024);
    const Rect toolColumn = reviewDefaultFrame(screen, 106, 6);
    EXPECT_EQ(toolColumn.right, 1024); // the width of the display, as the frame is moved there
    EXPECT_EQ(reviewDefaultLocation(screen, toolColumn, 106, 6).h, 1024 + 246);
}

// The location was taken from the main display's top whatever the display, and from the main
// display's left for any display left of it: the window went onto the wrong display.
TEST(ReviewPlacement, DefaultLocationOnADisplayBelowOrLeftOfTheMain) {
    const Rect below = rect(768, 0, 1848, 1920);
    const Rect frame = reviewDefaultFrame(below, 106, 1);
    // The display's own top comes first, then the strip of 106 and the 33 below it: 768 + 139 =
    // 907.
    EXPECT_EQ(reviewDefaultLocation(below, frame, 106, 1).v, 768 + 139);
    const Rect left = rect(0, -1920, 1080, 0);
    EXPECT_EQ(reviewDefaultLocation(left, reviewDefaultFrame(left, 106, 1), 106, 1).h, -1919);
    EXPECT_EQ(reviewDefaultLocation(left, reviewDefaultFrame(left, 106, 6), 106, 6).h, -1919 + 246);
}

// The strip is 162 high and the least window height 320. A toolbar ending at 397 puts the top at
// 397 + 23 = 420. One ending at 600 would put it at 623 and leave only 145 pixels, so the top goes
// back up to 768 - 320 = 448. The toolbar counts only where it overlaps the window: one ending at
// 240 is clear of a window starting at 247.
TEST(ReviewPlacement, TheWindowsFrameStaysOnItsDisplayAndClearOfTheToolbar) {
    const Rect screen = rect(0, 0, 768, 1366);
    const struct {
        const char* name;
        Rect screen;
        SInt16 mode;
        std::optional<Rect> toolbar;
        Rect frame;
    } cases[] = {
        {"no toolbar: below the strip down to the display's bottom", screen, 1, std::nullopt, rect(195, 1, 768, 1366)},
        {"mode 6 keeps its column", screen, 6, std::nullopt, rect(195, 247, 768, 1366)},
        {"a toolbar across the top: below it", screen, 1, rect(172, 0, 397, 640), rect(420, 1, 768, 1366)},
        {"a toolbar beside the window leaves it", screen, 6, rect(172, 0, 397, 240), rect(195, 247, 768, 1366)},
        {"a toolbar on another display leaves it", screen, 1, rect(172, 1366, 397, 2006), rect(195, 1, 768, 1366)},
        {"a toolbar too low: the window keeps its least height", screen, 1, rect(172, 0, 600, 640),
         rect(448, 1, 768, 1366)},
        {"a second display at any origin", rect(200, 1920, 1224, 3200), 1, std::nullopt, rect(395, 1920, 1224, 3200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(reviewWindowFrame(c.screen, 162, c.mode, c.toolbar, 320), c.frame);
    }
}

// Narrowing takes 282 pixels off the window, 1000 - 282 = 718, and happens only if the flag is set
// and the view is narrower than that. A view of exactly 718 keeps the full width.
TEST(ReviewPlacement, MaxWindowWidthNarrowsOnlyWhenTheViewStillFits) {
    const Rect window = rect(0, 0, 600, 1000);
    EXPECT_EQ(computeMaxWindowWidth(window, rect(0, 0, 10, 718), true), 1000);
    EXPECT_EQ(computeMaxWindowWidth(window, rect(0, 0, 10, 717), true), 718);
    EXPECT_EQ(computeMaxWindowWidth(window, rect(0, 0, 10, 717), false), 1000);
    // A view of negative width counts as none.
    EXPECT_EQ(computeMaxWindowWidth(window, rect(0, 50, 10, 0), true), 718);
}

TEST(ReviewPlacement, CentringNeverGoesNegative) {
    const Rect window = rect(0, 0, 600, 1000);
    Point at = centerPreviewImageView(window, rect(0, 0, 400, 600), false);
    EXPECT_EQ(at.h, 200);
    // The height counts 24 pixels more than the window has: (600 + 24 - 400) / 2 = 112.
    EXPECT_EQ(at.v, 112);
    at = centerPreviewImageView(window, rect(0, 0, 400, 600), true);
    // With the flag set the view is centred in 720 pixels instead of 1000: (720 - 600) / 2 = 60.
    EXPECT_EQ(at.h, 60);
    at = centerPreviewImageView(window, rect(0, 0, 625, 1200), false);
    EXPECT_EQ(at.h, 0);
    EXPECT_EQ(at.v, 0); // more than 24 pixels taller than the window
    EXPECT_EQ(centerPreviewImageView(window, rect(0, 0, 624, 10), false).v, 0);
}

TEST(ReviewPlacement, MainViewAndTwoUpFrames) {
    expectRect(reviewMainViewFrame(rect(0, 0, 600, 1000)), rect(29, 5, 595, 995));
    // Half of 991 is 495 in whole numbers. The first frame ends 5 before it and the second starts
    // 5 after it, both 485 wide, and the odd pixel is left at the right.
    const tTwoUpFrames two = twoUpContainerFrames(991, 566);
    expectRect(two.first, rect(5, 5, 561, 490));
    expectRect(two.second, rect(5, 500, 561, 985));
    expectRect(twoUpFileLabelFrame(991, 540), rect(540, 0, 554, 490));
    // Centred across the width, (991 - 120) / 2 = 435, and resting on the bottom: 566 - 20 = 546.
    expectRect(twoUpButtonFrame(991, 566, 120, 20), rect(546, 435, 566, 555));
    const Point label = fileLabelLocation(800, 500, 200, 16);
    EXPECT_EQ(label.h, 300);
    EXPECT_EQ(label.v, 488);
    // A label wider than its view starts at 0 instead of at -50, so its beginning stays visible.
    EXPECT_EQ(fileLabelLocation(100, 500, 200, 16).h, 0);
}

// The second figure is the strip's height. A size outside 1 to 3 has no dimensions, yet the strip
// still gets a height: size 0 falls back to the 106 of size 1.
TEST(ReviewPlacement, ThumbnailSizesSetTheStrip) {
    EXPECT_EQ(thumbnailDimensionsFor(1), (tThumbnailDimensions{56, 106}));
    EXPECT_EQ(thumbnailDimensionsFor(2), (tThumbnailDimensions{105, 162}));
    EXPECT_EQ(thumbnailDimensionsFor(3), (tThumbnailDimensions{194, 220}));
    EXPECT_FALSE(thumbnailDimensionsFor(0));
    EXPECT_FALSE(thumbnailDimensionsFor(4));
    EXPECT_EQ(thumbnailStripHeight(0), 106);
    EXPECT_EQ(thumbnailStripHeight(3), 220);
}

} // namespace
