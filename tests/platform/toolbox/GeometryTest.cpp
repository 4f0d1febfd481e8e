/*
 * Checks the rectangle and point functions against hand-computed results, most of them around one
 * shared box, kBox. Rectangles are half-open: bottom and right lie just outside, which decides
 * what counts as empty, touching or inside. Intersection and union are tried with their sources in
 * both orders and with the result written over a source. The tables supply the edge cases, and the
 * printer below makes a failed comparison readable.
 */
#include "platform/toolbox/Geometry.h"

#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Kept outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup,
// next to the global Rect.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{top " << r.top << ", left " << r.left << ", bottom " << r.bottom << ", right " << r.right << "}";
}

namespace {

using table_rows::PrintTo;

// Field order is top, left, bottom, right.
constexpr Rect kBox{10, 20, 50, 80};

// The arguments come in a different order from the fields: 20, 10, 80, 50 must give top 10, left
// 20, bottom 50, right 80.
TEST(Geometry, SetRectTakesLeftTopRightBottom) {
    Rect r;
    SetRect(r, 20, 10, 80, 50);
    EXPECT_EQ(r, kBox);
    EXPECT_EQ(r.width(), 60);
    EXPECT_EQ(r.height(), 40);
}

// 32767 - (-32768) = 65535, beyond the signed 16-bit range of the coordinates, so the extents need
// a wider type.
TEST(Geometry, WidthDoesNotOverflowAtTheCoordinateLimits) {
    const Rect r{-32768, -32768, 32767, 32767};
    EXPECT_EQ(r.width(), 65535);
    EXPECT_EQ(r.height(), 65535);
}

// The horizontal amount comes first. Offsetting by 5, -10 takes left from 20 to 25 and top from 10
// to 0; insetting by 5, 10 then moves left to 30 and right to 80. Negative insets grow the
// rectangle, so the last step undoes the one before.
TEST(Geometry, OffsetAndInsetMoveEverySide) {
    Rect r = kBox;
    OffsetRect(r, 5, -10);
    EXPECT_EQ(r, (Rect{0, 25, 40, 85}));
    InsetRect(r, 5, 10);
    EXPECT_EQ(r, (Rect{10, 30, 30, 80}));
    InsetRect(r, -5, -10);
    EXPECT_EQ(r, (Rect{0, 25, 40, 85}));
}

TEST(Geometry, EmptyWhenEitherExtentIsZeroOrNegative) {
    EXPECT_FALSE(EmptyRect(kBox));
    EXPECT_TRUE(EmptyRect(Rect{10, 20, 10, 80}));
    EXPECT_TRUE(EmptyRect(Rect{10, 20, 50, 20}));
    // Top 50 lies below bottom 10, a height of -40, which counts as empty just like zero.
    EXPECT_TRUE(EmptyRect(Rect{50, 20, 10, 80}));
    EXPECT_TRUE(EqualRect(kBox, Rect{10, 20, 50, 80}));
    EXPECT_FALSE(EqualRect(kBox, Rect{10, 20, 50, 81}));
}

struct SectCase {
    const char* name;
    Rect a;
    Rect b;
    bool overlaps;
    Rect intersection;
};

class SectRectTest : public testing::TestWithParam<SectCase> {};

TEST_P(SectRectTest, GivesTheCommonPartOrAnEmptyRect) {
    const SectCase& c = GetParam();
    // Preset to other values so that a call that leaves the result unwritten fails, also when
    // there is no overlap.
    Rect result{1, 2, 3, 4};
    EXPECT_EQ(SectRect(c.a, c.b, result), c.overlaps);
    EXPECT_EQ(result, c.intersection);
    Rect swapped{1, 2, 3, 4};
    EXPECT_EQ(SectRect(c.b, c.a, swapped), c.overlaps);
    EXPECT_EQ(swapped, c.intersection);
}

// The common part takes the larger top and left and the smaller bottom and right: in the first row
// 40, 70, 50, 80. A rectangle starting at 80, the right edge of kBox, shares no pixel with it,
// while one starting at 49, 79 shares exactly one.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SectRectTest,
    testing::Values(SectCase{"overlapping_corner", kBox, Rect{40, 70, 90, 100}, true, Rect{40, 70, 50, 80}},
                    SectCase{"contained", kBox, Rect{20, 30, 30, 40}, true, Rect{20, 30, 30, 40}},
                    SectCase{"identical", kBox, kBox, true, kBox},
                    SectCase{"one_pixel_overlap", kBox, Rect{49, 79, 60, 90}, true, Rect{49, 79, 50, 80}},
                    SectCase{"touching_right_edge", kBox, Rect{10, 80, 50, 90}, false, Rect{}},
                    SectCase{"touching_bottom_edge", kBox, Rect{50, 20, 60, 80}, false, Rect{}},
                    SectCase{"disjoint", kBox, Rect{100, 100, 120, 120}, false, Rect{}},
                    SectCase{"empty_inside", kBox, Rect{30, 30, 30, 60}, false, Rect{}},
                    SectCase{"negative_coordinates", Rect{-50, -50, 10, 10}, Rect{-10, -20, 30, 40}, true,
                             Rect{-10, -20, 10, 10}}),
    table_rows::rowName);

// The result may be one of the sources.
TEST(Geometry, SectRectIntoItsOwnSource) {
    Rect r = kBox;
    // Written over its own source, the result must still come from the old values: bottom is
    // min(50, 30) = 30 and right is min(80, 30) = 30.
    EXPECT_TRUE(SectRect(r, Rect{0, 0, 30, 30}, r));
    EXPECT_EQ(r, (Rect{10, 20, 30, 30}));
}

struct UnionCase {
    const char* name;
    Rect a;
    Rect b;
    Rect expected;
};

class UnionRectTest : public testing::TestWithParam<UnionCase> {};

// Run in both orders, since the result must not depend on which rectangle comes first.
TEST_P(UnionRectTest, GivesTheSmallestRectHoldingBoth) {
    const UnionCase& c = GetParam();
    Rect result;
    UnionRect(c.a, c.b, result);
    EXPECT_EQ(result, c.expected);
    UnionRect(c.b, c.a, result);
    EXPECT_EQ(result, c.expected);
}

// The union takes the outermost sides and so covers any gap: for the disjoint pair top is 10, left
// 0, bottom 110 and right 80.
INSTANTIATE_TEST_SUITE_P(Pairs, UnionRectTest,
                         testing::Values(UnionCase{"disjoint", kBox, Rect{100, 0, 110, 5}, Rect{10, 0, 110, 80}},
                                         UnionCase{"contained", kBox, Rect{20, 30, 30, 40}, kBox},
                                         UnionCase{"overlapping", kBox, Rect{0, 50, 20, 100}, Rect{0, 20, 50, 100}},
                                         UnionCase{"negative", Rect{-5, -5, 0, 0}, Rect{1, 1, 2, 2},
                                                   Rect{-5, -5, 2, 2}}),
                         table_rows::rowName);

TEST(Geometry, UnionRectIntoItsOwnSource) {
    Rect r = kBox;
    // Bottom and right have to stay at 50 and 80 although the same object receives the new top and
    // left.
    UnionRect(r, Rect{0, 0, 5, 5}, r);
    EXPECT_EQ(r, (Rect{0, 0, 50, 80}));
}

struct PointCase {
    const char* name;
    Point p;
    bool inside;
};

class PtInRectTest : public testing::TestWithParam<PointCase> {};

// Top and left edges belong to the rectangle, bottom and right edges do not.
TEST_P(PtInRectTest, IncludesTopLeftExcludesBottomRight) { EXPECT_EQ(PtInRect(GetParam().p, kBox), GetParam().inside); }

// A point names its vertical position first. 30, 50 is therefore inside, but 50, 30 is not,
// because 50 is the excluded bottom edge; this row catches swapped coordinates.
INSTANTIATE_TEST_SUITE_P(
    Points, PtInRectTest,
    testing::Values(PointCase{"top_left_corner", Point{10, 20}, true},
                    PointCase{"last_inside_pixel", Point{49, 79}, true}, PointCase{"centre", Point{30, 50}, true},
                    PointCase{"on_bottom_edge", Point{50, 50}, false}, PointCase{"on_right_edge", Point{30, 80}, false},
                    PointCase{"bottom_right_corner", Point{50, 80}, false}, PointCase{"above_top", Point{9, 50}, false},
                    PointCase{"left_of_left", Point{30, 19}, false},
                    PointCase{"horizontal_and_vertical_swapped", Point{50, 30}, false}),
    table_rows::rowName);

// The point is the rectangle's own top-left corner, normally included, but here bottom and right
// exclude it again.
TEST(Geometry, NoPointIsInAnEmptyRect) { EXPECT_FALSE(PtInRect(Point{10, 20}, Rect{10, 20, 10, 20})); }

} // namespace
