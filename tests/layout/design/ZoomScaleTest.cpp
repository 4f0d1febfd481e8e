/*
 * Checks the zoom levels of the design view, the conversions between real Fixed points and whole
 * view pixels, and the Fixed arithmetic below them. A CZoomScale starts at level 0, which is 100
 * %, and Step() moves it one level, out for true and in for false. The later tests build on that
 * to check which part of the page is revealed after a click and the outlines drawn between two
 * zooms.
 */
#include "layout/design/ZoomScale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The cast cuts off the fraction beyond 16 bits, so fixed(17.3) is slightly below 17.3.
constexpr Fixed fixed(double value) { return Fixed(value * kFixedOne); }

// The level must lie between kMinZoomLevel and kMaxZoomLevel: past either end Step() changes
// nothing and this loop would not finish.
CZoomScale zoomedTo(short level) {
    CZoomScale scale;
    while (scale.Level() != level)
        EXPECT_TRUE(scale.Step(level < scale.Level()));
    return scale;
}

// Listed levels below 0 lose a tenth each and those above gain a quarter: -8 is 0.2, cut to 13107,
// and 4 is 2.0.
TEST(ZoomScale, EachLevelHasItsScale) {
    struct Case {
        short level;
        Fixed scale;
    } const cases[] = {
        {-8, 13107},      {-5, fixed(0.5)}, {-1, 58982},     {0, kFixedOne},
        {1, fixed(1.25)}, {4, fixed(2.0)},  {8, fixed(3.0)}, {12, fixed(4.0)},
    };
    for (const Case& c : cases) {
        const CZoomScale scale = zoomedTo(c.level);
        EXPECT_EQ(scale.Scale().h, c.scale) << "level " << c.level;
        EXPECT_EQ(scale.Scale().v, c.scale) << "level " << c.level;
    }
}

TEST(ZoomScale, StopsAtTheLastLevelEachWayWithNothingChanged) {
    CZoomScale scale;
    for (int click = 1; click <= 8; ++click)
        EXPECT_TRUE(scale.Step(true)) << click;
    const CLongPoint_AC smallest = scale.Scale();
    EXPECT_FALSE(scale.Step(true));
    EXPECT_FALSE(scale.Step(true));
    EXPECT_EQ(scale.Level(), kMinZoomLevel);
    EXPECT_EQ(scale.Scale(), smallest);

    scale = zoomedTo(kMaxZoomLevel);
    EXPECT_FALSE(scale.Step(false));
    EXPECT_EQ(scale.Scale().h, fixed(4.0));
}

TEST(ZoomScale, OutAndBackInGivesTheBaseScaleExactly) {
    CZoomScale scale;
    scale.Step(true);
    scale.Step(false);
    EXPECT_EQ(scale.Scale(), (CLongPoint_AC{kFixedOne, kFixedOne}));
    // From 0, eight steps out reach -8, twenty in reach 12 and twelve out return to 0. The scale
    // must come back without accumulated rounding.
    for (int step = 0; step < 8; ++step)
        scale.Step(true);
    for (int step = 0; step < 20; ++step)
        scale.Step(false);
    for (int step = 0; step < 12; ++step)
        scale.Step(true);
    EXPECT_EQ(scale.Level(), 0);
    EXPECT_EQ(scale.Scale(), (CLongPoint_AC{kFixedOne, kFixedOne}));
}

TEST(ZoomScale, RealPointsComeBackWithinOneViewPixelAtEveryLevel) {
    const Fixed reals[] = {0, fixed(0.5), fixed(17.3), fixed(599.99), fixed(1800), fixed(4000), -fixed(36.6)};
    for (short level = kMinZoomLevel; level <= kMaxZoomLevel; ++level) {
        const CZoomScale scale = zoomedTo(level);
        for (Fixed real : reals) {
            CLongPoint_AC point{real, real};
            scale.Real2ViewPt(point);
            const CLongPoint_AC view = point;
            scale.View2RealPt(point);
            CLongPoint_AC back = point;
            scale.Real2ViewPt(back);
            // A second conversion must hit the same pixel, or points would creep with each round
            // trip.
            EXPECT_EQ(back, view) << "level " << level << " real " << real;
            // Back in real units, the point is within one view pixel of where it started.
            const Fixed onePixel = fixDiv(kFixedOne, scale.Scale().h);
            // The tolerance follows the zoom: a pixel is a quarter point at level 12 but about 5
            // points at level -8.
            EXPECT_LE(std::abs(point.h - real), onePixel) << "level " << level << " real " << real;
        }
    }
}

TEST(ZoomScale, ViewPixelsOfAZoomedPageAndTheirRealSize) {
    const CZoomScale doubled = zoomedTo(4);
    CLongRect_AC page{0, 0, fixed(400), fixed(600)};
    doubled.Real2ViewRect(page);
    EXPECT_EQ(page, (CLongRect_AC{0, 0, 800, 1200}));
    doubled.View2RealRect(page);
    EXPECT_EQ(page, (CLongRect_AC{0, 0, fixed(400), fixed(600)}));

    CLongPoint_AC onePixel{1, 1};
    // View sizes are plain integers and real sizes are Fixed, so one pixel at 200 % becomes half a
    // point.
    doubled.View2RealSize(onePixel);
    EXPECT_EQ(onePixel, (CLongPoint_AC{fixed(0.5), fixed(0.5)}));
    CLongPoint_AC size{fixed(10), fixed(10)};
    // Unlike the view conversions, this one scales but stays in Fixed.
    doubled.Real2UserSize(size);
    EXPECT_EQ(size, (CLongPoint_AC{fixed(20), fixed(20)}));
    EXPECT_FLOAT_EQ(doubled.ScalingFactor(), 2.0f);
}

TEST(ZoomScale, CanZoomOnlyWithinTheViewSizes) {
    // Zooming out needs at least 16 each way and zooming in at most 16383; one side beyond the
    // limit is enough to refuse.
    EXPECT_TRUE(CZoomScale::CanZoom(true, {16, 16}));
    EXPECT_FALSE(CZoomScale::CanZoom(true, {15, 400}));
    EXPECT_TRUE(CZoomScale::CanZoom(false, {16383, 16383}));
    EXPECT_FALSE(CZoomScale::CanZoom(false, {100, 16384}));
}

TEST(ZoomScale, TheSpotClickedEndsInTheMiddleOfTheVisibleArea) {
    CZoomScale scale;
    const auto reveal = zoomAt(scale, false, {100, 300}, {200, 400});
    // Points are given down first: 125 less and plus 100 gives 25 to 225, and 375 less and plus
    // 200 gives 175 to 575.
    ASSERT_TRUE(reveal);
    // 300,100 at 100 % is 375,125 at 125 %; the 400 x 200 area is centred on it.
    EXPECT_EQ(*reveal, (CLongRect_AC{25, 175, 225, 575}));

    CZoomScale smallest = zoomedTo(kMinZoomLevel);
    // At the last level there is nothing to reveal, and the level stays as it was.
    EXPECT_FALSE(zoomAt(smallest, true, {10, 10}, {200, 400}));
    EXPECT_EQ(smallest.Level(), kMinZoomLevel);
}

TEST(ZoomScale, OutlinesShrinkTowardTheClickOrGrowFromIt) {
    const CLongRect_AC visible{0, 0, 200, 400};
    const CLongPoint_AC centre{100, 100};
    const auto out = zoomOutlines(centre, visible, true, 10);
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out.front(), visible);
    // Each edge is now half as far from the click: the right one moves from 400 to 250, the left
    // from 0 to 50.
    EXPECT_EQ(out[1], (CLongRect_AC{50, 50, 150, 250}));
    const auto in = zoomOutlines(centre, visible, false, 10);
    ASSERT_EQ(in.size(), 10u);
    EXPECT_EQ(in.back(), visible);
    // Zooming in starts from the small outline that zooming out ends with.
    EXPECT_EQ(in.front(), out.back());
}

TEST(FixedMath, RoundsToTheNearestAndSaturates) {
    EXPECT_EQ(fixMul(fixed(1.5), fixed(2.0)), fixed(3.0));
    EXPECT_EQ(fixDiv(kFixedOne, fixed(3.0)), 21845);
    // 2/3 is 43690.67 in Fixed and rounds up, while 1/3 is 21845.33 and rounds down.
    EXPECT_EQ(fixDiv(fixed(2.0), fixed(3.0)), 43691);
    // Division by zero and results above the Fixed range give the largest value instead of
    // wrapping.
    EXPECT_EQ(fixDiv(kFixedOne, 0), INT32_MAX);
    EXPECT_EQ(fixMul(fixed(30000), fixed(4.0)), INT32_MAX);
    EXPECT_EQ(fixedToLong(fixed(2.5)), 3);
    // Halves round away from zero, so the sign does not change the size of the result.
    EXPECT_EQ(fixedToLong(-fixed(2.5)), -3);
    EXPECT_EQ(fixedToLong(fixed(2.49)), 2);
    EXPECT_EQ(longToFixed(40000), INT32_MAX);
}

} // namespace
