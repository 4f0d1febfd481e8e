/*
 * Checks the conversion between turn angles and rotation codes, and whether a rectangle counts as
 * landscape or portrait. Two tables of cases drive parameterised tests, and a plain test adds
 * codes outside the first table.
 */
#include "utilities/geometry/Rotation.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct AngleCase {
    // gtest builds the test name from this, so it has to be unique in its table and hold just
    // letters, digits and underscores.
    const char* name;
    SInt16 degrees;
    SInt16 code;
    // Differs from degrees when no code fits: 45 gives code 3, and code 3 reads back as 0.
    SInt16 degreesOfCode;
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class RotationCodes : public testing::TestWithParam<AngleCase> {};

TEST_P(RotationCodes, DegreesToCodeAndBack) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(degreesToConstant(c.degrees), c.code);
    EXPECT_EQ(constantToDegrees(c.code), c.degreesOfCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationCodes,
                         testing::Values(AngleCase{"quarter", 90, 2, 90}, AngleCase{"half", 180, 4, 180},
                                         AngleCase{"threeQuarters", 270, 1, 270}, AngleCase{"none", 0, 3, 0},
                                         AngleCase{"oddAngle", 45, 3, 0}, AngleCase{"negative", -90, 3, 0},
                                         AngleCase{"fullTurn", 360, 3, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(RotationCodes, UnknownCodesHaveNoAngle) {
    EXPECT_EQ(constantToDegrees(0), 0);
    EXPECT_EQ(constantToDegrees(5), 0);
}

struct RectCase {
    const char* name;
    // Filled as top, left, bottom, right: {-50, -80, 50, 120} is 100 high and 200 wide. Landscape
    // needs a width above the height, so square and empty count as portrait.
    Rect rect;
    bool landscape;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectOrientation : public testing::TestWithParam<RectCase> {};

TEST_P(RectOrientation, Test) {
    const RectCase& c = GetParam();
    EXPECT_EQ(isLandscape(c.rect), c.landscape);
    EXPECT_EQ(getRectOrientation(c.rect), c.landscape ? kLandscape : kPortrait);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectOrientation,
                         testing::Values(RectCase{"wide", Rect{0, 0, 400, 600}, true},
                                         RectCase{"tall", Rect{0, 0, 600, 400}, false},
                                         RectCase{"square", Rect{10, 10, 110, 110}, false},
                                         RectCase{"offsetWide", Rect{-50, -80, 50, 120}, true},
                                         RectCase{"empty", Rect{}, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
