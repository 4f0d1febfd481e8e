/*
 * Checks the arithmetic of layout objects: inches, corner handles, rotation and offsets.
 * Rectangles are given as top, left, bottom, right and points as vertical, then horizontal. Bounds
 * are set in points, 72 to the inch.
 */
#include "layout/objects/LayoutGeometry.h"
#include "layout/LayoutTestSupport.h"
#include "layout/objects/ImageObject.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutObjectGeometry, SetConstantsGivesInchesOfTheBounds) {
    auto image = TImageObject::New(pointsRect(10, 20, 110, 220));
    // The inch values stay at zero until SetConstants works them out from the bounds: 20 / 72 =
    // 0.2778 for the left edge.
    EXPECT_FLOAT_EQ(image->InchLeft(), 0.0f);
    image->SetConstants();
    EXPECT_NEAR(image->InchLeft(), 0.2778, 1e-4);
    EXPECT_NEAR(image->InchTop(), 0.1389, 1e-4);
    EXPECT_NEAR(image->InchWidth(), 2.7778, 1e-4);
    EXPECT_NEAR(image->InchHeight(), 1.3889, 1e-4);
}

struct HandleCase {
    const char* name;
    int v, h;
    short handle;
};

class Handles : public testing::TestWithParam<HandleCase> {};

// An area runs from 4 points before its corner up to, but not including, 2 points after it. At
// (100, 200) the top right and bottom right areas overlap, and 4 wins over 3; at (101, 100) 1 wins
// over 2.
TEST_P(Handles, CornerAreasAreHalfOpenAndTriedBottomRightFirst) {
    const HandleCase& c = GetParam();
    // A small object: the areas of its corners overlap.
    auto object = TImageObject::New(pointsRect(100, 100, 104, 200));
    EXPECT_EQ(object->HandleContainsPoint({IntToFixed(c.v), IntToFixed(c.h)}), c.handle);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, Handles,
    testing::Values(HandleCase{"onTopLeft", 100, 100, 1}, HandleCase{"fourBeforeTopLeft", 96, 96, 1},
                    HandleCase{"twoAfterTopLeftIsOut", 98, 102, 0},
                    HandleCase{"onTopRightOverlapsBottomRight", 100, 200, 4}, HandleCase{"aboveTopRight", 97, 200, 3},
                    HandleCase{"overlapOfTopLeftAndBottomLeft", 101, 100, 1},
                    HandleCase{"belowBottomLeft", 105, 100, 2}, HandleCase{"twoBelowBottomRightIsOut", 106, 200, 0},
                    HandleCase{"middle", 102, 150, 0}),
    [](const testing::TestParamInfo<HandleCase>& info) { return std::string(info.param.name); });

TEST(LayoutObjectGeometry, RectanglesTurnWithTheirNode) {
    const Rect r{10, 20, 30, 60};
    const Point node{50, 100}; // height 50, width 100
    // A clockwise turn: the new left is the node's height less the old bottom, 50 - 30 = 20, and
    // the new top is the old left, 20.
    EXPECT_EQ(getNewRectInNodeWithRotation(r, node, 2), (Rect{20, 20, 60, 40}));
    EXPECT_EQ(getNewRectInNodeWithRotation(r, node, 1), (Rect{40, 10, 80, 30}));
    EXPECT_EQ(getNewRectInNodeWithRotation(r, node, 4), (Rect{20, 40, 40, 80}));
    EXPECT_EQ(getNewRectInNodeWithRotation(r, node, 3), r);
}

TEST(ImageObjectRotation, AQuarterTurnTurnsTheBoundsAboutTheirTopLeft) {
    auto image = TImageObject::New(pointsRect(0, 0, 216, 144)); // 2 x 3 inches
    image->SetImageRotation(90);
    EXPECT_EQ(image->Bounds(), pointsRect(0, 0, 144, 216));
    // The angle is absolute: going from 90 to 270 does not swap the sides again.
    image->SetImageRotation(270);
    EXPECT_EQ(image->Bounds(), pointsRect(0, 0, 144, 216));
    image->SetImageRotation(180);
    EXPECT_EQ(image->Bounds(), pointsRect(0, 0, 216, 144));
}

TEST(ImageObjectRotation, CanRotateRefusesATurnThatLeavesThePage) {
    auto image = TImageObject::New(pointsRect(100, 0, 316, 144));
    EXPECT_TRUE(image->CanRotate(180, {IntToFixed(320), IntToFixed(300)}));
    EXPECT_TRUE(image->CanRotate(90, {IntToFixed(320), IntToFixed(300)}));
    // Turned, the image reaches down to 100 + 144 = 244, which passes a page height of 200 but not
    // 320.
    EXPECT_FALSE(image->CanRotate(90, {IntToFixed(200), IntToFixed(300)}));
}

TEST(LayoutObjectGeometry, OffsetMovesEveryEdge) {
    auto image = TImageObject::New(pointsRect(10, 20, 30, 40));
    image->Offset({IntToFixed(5), IntToFixed(-3)});
    EXPECT_EQ(image->Bounds(), pointsRect(15, 17, 35, 37));
    CLongPoint_AC corner;
    image->GetRealPageOffset(corner);
    EXPECT_EQ(corner, (CLongPoint_AC{IntToFixed(15), IntToFixed(17)}));
}

} // namespace
