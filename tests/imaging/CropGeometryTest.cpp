/*
 * Checks the 16-bit rectangle arithmetic behind cropping, fitting, zooming and shifting a picture.
 * Most tests run a table of named cases through one function and compare whole rectangles, so
 * rounding and placement are fixed to the pixel. Zooming and shifting change a source rectangle in
 * the image and a destination rectangle in a slot together, by reference, so those tests work on
 * copies and check both. Loops over extreme values then look for limits instead of exact results.
 * Empty, inverted and very large rectangles appear throughout, because sides of up to 65535 do not
 * fit the coordinates.
 */
#include "imaging/CropGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

// Rectangles are written top, left, bottom, right, as the record holds them.
Rect R(int top, int left, int bottom, int right) {
    // The casts allow int arguments inside the braces, where narrowing would not compile. Values
    // have to lie within -32768 to 32767 to arrive unchanged.
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

std::string text(const Rect& r) {
    return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
           std::to_string(r.right) + ")";
}

// Returns an AssertionResult so that a failure names both rectangles in readable form; a plain
// bool would report only that the comparison was false.
testing::AssertionResult sameRect(const Rect& actual, const Rect& expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << text(expected) << ", got " << text(actual);
}

// Shared edges count as inside. An inverted rectangle can pass as well, so width and height have
// to be checked separately.
bool inside(const Rect& r, const Rect& bounds) {
    return r.top >= bounds.top && r.left >= bounds.left && r.bottom <= bounds.bottom && r.right <= bounds.right;
}

// GoogleTest accepts only letters, digits and underscores here, and the names must be unique
// within a suite.
std::string caseName(const char* name) { return name; }

// ---- Crops to a proportion ----

struct tCropCase {
    const char* name;
    Rect image;
    Rect target;
    // In the cases below 2 keeps the left or top part, 3 the right or bottom part, and 1 and 0 the
    // middle.
    short position;
    Rect expected;
};
// GoogleTest finds this by the argument's namespace and prints the case name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const tCropCase& c, std::ostream* os) { *os << c.name; }

class CropTests : public testing::TestWithParam<tCropCase> {};

TEST_P(CropTests, GiveTheCropAtTheOrigin) {
    const tCropCase& c = GetParam();
    EXPECT_TRUE(sameRect(CropAndResize(c.image, c.target, c.position), c.expected));
}

// Expected crops have the largest size of the target's proportions. At 2000 rows a 5 x 7 target is
// 2000 * 5 / 7 = 1428 columns wide; of the 1572 left over, 786 go before the centred crop. For 105
// rows and a square target 5 are left over: half is 2, and the bottom crop starts at twice that,
// 4. Targets without area give the whole image, moved to the origin.
INSTANTIATE_TEST_SUITE_P(
    Cases, CropTests,
    testing::Values(
        // 3000 x 2000 for a 5 x 7 portrait target: sx 600 is not below sy 285.7, full height.
        tCropCase{"portrait_target_centred", R(0, 0, 2000, 3000), R(0, 0, 7, 5), 1, R(0, 786, 2000, 2214)},
        tCropCase{"portrait_target_at_the_right", R(0, 0, 2000, 3000), R(0, 0, 7, 5), 3, R(0, 1572, 2000, 3000)},
        tCropCase{"portrait_target_at_the_left", R(0, 0, 2000, 3000), R(0, 0, 7, 5), 2, R(0, 0, 2000, 1428)},
        tCropCase{"other_positions_centre", R(0, 0, 2000, 3000), R(0, 0, 7, 5), 0, R(0, 786, 2000, 2214)},
        // A taller image keeps its width; a difference of 5 rows leaves the bottom crop one short.
        tCropCase{"tall_image_centred", R(0, 0, 105, 100), R(0, 0, 1, 1), 1, R(2, 0, 102, 100)},
        tCropCase{"tall_image_at_the_top", R(0, 0, 105, 100), R(0, 0, 1, 1), 2, R(0, 0, 100, 100)},
        tCropCase{"odd_difference_at_the_bottom", R(0, 0, 105, 100), R(0, 0, 1, 1), 3, R(4, 0, 104, 100)},
        tCropCase{"image_away_from_origin", R(10, 20, 110, 220), R(0, 0, 50, 100), 1, R(0, 0, 100, 200)},
        tCropCase{"target_without_width", R(0, 0, 200, 300), R(0, 0, 10, 0), 1, R(0, 0, 200, 300)},
        tCropCase{"target_without_height", R(0, 0, 200, 300), R(5, 5, 5, 50), 3, R(0, 0, 200, 300)},
        tCropCase{"inverted_target", R(0, 0, 200, 300), R(10, 10, 0, 0), 2, R(0, 0, 200, 300)},
        tCropCase{"image_without_area", R(0, 0, 0, 0), R(0, 0, 7, 5), 1, R(0, 0, 0, 0)},
        tCropCase{"inverted_image", R(0, 0, -5, 300), R(0, 0, 7, 5), 1, R(0, 0, 0, 300)},
        // Sides of 65535 do not fit 16 bits: the answer is held to the coordinate range.
        tCropCase{"widest_image", R(-32768, -32768, 32767, 32767), R(0, 0, 2, 1), 1, R(0, 16384, 32767, 32767)}),
    [](const auto& info) { return caseName(info.param.name); });

// ---- Fitting one rectangle into another ----

struct tFitCase {
    const char* name;
    Rect target;
    Rect source;
    Rect expected;
};
void PrintTo(const tFitCase& c, std::ostream* os) { *os << c.name; }

class ResizeToFitTests : public testing::TestWithParam<tFitCase> {};

// The target comes first and the source second; exchanging them still compiles, since both are
// Rects.
TEST_P(ResizeToFitTests, CentreTheFittedRectangleInTheTarget) {
    const tFitCase& c = GetParam();
    EXPECT_TRUE(sameRect(ResizeToFit(c.target, c.source), c.expected));
}

// The smaller of the two ratios decides. A source 300 wide and 200 high in a square of 100 has
// ratios of 33 % and 50 %, so it becomes 100 wide and 66 high; the 34 spare rows are halved and
// give 17 to 83. A source without area shrinks to the centre point of the target, and an inverted
// target to its top left corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeToFitTests,
    testing::Values(tFitCase{"wide_source_fits_the_width", R(0, 0, 100, 100), R(0, 0, 200, 300), R(17, 0, 83, 100)},
                    tFitCase{"moved_by_the_target_corner", R(10, 20, 110, 120), R(0, 0, 200, 300), R(27, 20, 93, 120)},
                    tFitCase{"tall_source_fits_the_height", R(0, 0, 100, 100), R(0, 0, 300, 200), R(0, 17, 100, 83)},
                    tFitCase{"equal_percentages_fit_the_width", R(0, 0, 100, 100), R(0, 0, 200, 200),
                             R(0, 0, 100, 100)},
                    tFitCase{"small_source_is_enlarged", R(0, 0, 100, 200), R(0, 0, 10, 10), R(0, 50, 100, 150)},
                    tFitCase{"target_without_height", R(5, 5, 5, 105), R(0, 0, 200, 300), R(5, 55, 5, 55)},
                    tFitCase{"source_without_area", R(0, 0, 100, 200), R(0, 0, 0, 0), R(50, 100, 50, 100)},
                    tFitCase{"source_without_width", R(0, 0, 100, 200), R(0, 0, 50, 0), R(50, 100, 50, 100)},
                    tFitCase{"inverted_target", R(10, 10, 0, 0), R(0, 0, 20, 20), R(10, 10, 10, 10)}),
    [](const auto& info) { return caseName(info.param.name); });

struct tMaximumCase {
    const char* name;
    Rect target;
    Rect source;
    // When false, a source smaller than the target keeps its size; when true, it is enlarged until
    // one side fills the target.
    bool alwaysScale;
    Rect expected;
};
void PrintTo(const tMaximumCase& c, std::ostream* os) { *os << c.name; }

class MaximumRectTests : public testing::TestWithParam<tMaximumCase> {};

// The target contributes its size but not its position, unlike in ResizeToFit; the case with a
// target at 50, 50 gives the same answer as one at the origin.
TEST_P(MaximumRectTests, FitRelativeToTheOrigin) {
    const tMaximumCase& c = GetParam();
    EXPECT_TRUE(sameRect(CalculateMaximumRect(c.target, c.source, c.alwaysScale), c.expected));
}

// A source 40 high and 50 wide is centred in 100 x 100 at 30, 25. With the flag it doubles to 80 x
// 100 and starts at row 10. A source 200 wide and 50 high becomes 100 x 25, and half of the 75
// spare rows is cut to 37. The result may reach beyond the target: 200 rows in 100 start at -50.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaximumRectTests,
    testing::Values(
        tMaximumCase{"small_source_keeps_its_size", R(0, 0, 100, 100), R(0, 0, 40, 50), false, R(30, 25, 70, 75)},
        tMaximumCase{"small_source_enlarged_with_the_flag", R(0, 0, 100, 100), R(0, 0, 40, 50), true,
                     R(10, 0, 90, 100)},
        tMaximumCase{"wider_source_fits_the_width", R(0, 0, 100, 100), R(0, 0, 50, 200), false, R(37, 0, 62, 100)},
        tMaximumCase{"taller_source_fits_the_height", R(0, 0, 100, 100), R(0, 0, 200, 50), false, R(0, 37, 100, 62)},
        tMaximumCase{"larger_source_fits_by_percent", R(0, 0, 100, 100), R(0, 0, 200, 300), false, R(17, 0, 83, 100)},
        // Strict comparisons: as wide as the target but taller keeps its size without the flag.
        tMaximumCase{"as_wide_and_taller_keeps_its_size", R(0, 0, 100, 100), R(0, 0, 200, 100), false,
                     R(-50, 0, 150, 100)},
        tMaximumCase{"as_wide_and_taller_fits_with_the_flag", R(0, 0, 100, 100), R(0, 0, 200, 100), true,
                     R(0, 25, 100, 75)},
        tMaximumCase{"target_not_at_origin", R(50, 50, 150, 150), R(0, 0, 40, 50), false, R(30, 25, 70, 75)},
        tMaximumCase{"source_without_area", R(0, 0, 100, 100), R(0, 0, 0, 0), true, R(50, 50, 50, 50)},
        tMaximumCase{"source_without_height", R(0, 0, 100, 100), R(0, 0, 0, 80), false, R(50, 50, 50, 50)},
        tMaximumCase{"target_without_area", R(0, 0, 0, 0), R(0, 0, 40, 50), false, R(0, 0, 0, 0)},
        tMaximumCase{"target_without_area_flag", R(0, 0, 0, 0), R(0, 0, 40, 50), true, R(0, 0, 0, 0)}),
    [](const auto& info) { return caseName(info.param.name); });

// ---- Crop rectangle of a print size ----

struct tCropRectCase {
    const char* name;
    Rect image;
    // Type 1 returns the image as it is, corner included. Types 2 and 4 have fixed proportions of
    // 8 x 10 and 5 x 7 and ignore the given width and height; types 3 and 5 use them.
    short type;
    float width;
    float height;
    Rect expected;
};
void PrintTo(const tCropRectCase& c, std::ostream* os) { *os << c.name; }

class CropRectTests : public testing::TestWithParam<tCropRectCase> {};

TEST_P(CropRectTests, GiveThePrintProportionsInTheImageOrientation) {
    const tCropRectCase& c = GetParam();
    EXPECT_TRUE(sameRect(getCropRect(c.image, c.type, c.width, c.height, 300), c.expected));
}

// NaN fails ordinary comparisons and infinity passes a test for being positive, so both need cases
// of their own beside zero and negative sizes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The result holds proportions at the origin and can be larger than the image: 5 x 7 on an image
// 3000 wide gives 3000 * 5 / 7 = 2142 rows, although the image has 2000. Sizes that form no usable
// ratio give the whole image. For the widest image both sides would pass 32767 and are held there.
INSTANTIATE_TEST_SUITE_P(
    Cases, CropRectTests,
    testing::Values(tCropRectCase{"whole_image", R(5, 5, 2005, 3005), 1, 0, 0, R(5, 5, 2005, 3005)},
                    // 2000 x 1600, exchanged to the portrait image's orientation.
                    tCropRectCase{"eight_by_ten_portrait", R(0, 0, 3000, 2000), 2, 0, 0, R(0, 0, 2000, 1600)},
                    tCropRectCase{"eight_by_ten_landscape", R(0, 0, 2000, 3000), 2, 1, 1, R(0, 0, 2400, 3000)},
                    tCropRectCase{"five_by_seven", R(0, 0, 2000, 3000), 4, 0, 0, R(0, 0, 2142, 3000)},
                    tCropRectCase{"given_sizes_wider_than_high", R(0, 0, 2000, 3000), 3, 10, 8, R(0, 0, 1600, 2000)},
                    tCropRectCase{"given_sizes_of_type_five", R(0, 0, 2000, 3000), 5, 5, 7, R(0, 0, 2142, 3000)},
                    tCropRectCase{"square_sizes", R(0, 0, 2000, 3000), 3, 6, 6, R(0, 0, 2000, 2000)},
                    tCropRectCase{"zero_width_ratio", R(0, 0, 2000, 3000), 3, 0, 8, R(0, 0, 2000, 3000)},
                    tCropRectCase{"zero_ratios", R(0, 0, 2000, 3000), 0, 0, 0, R(0, 0, 2000, 3000)},
                    tCropRectCase{"negative_ratio", R(0, 0, 2000, 3000), 3, -4, 6, R(0, 0, 2000, 3000)},
                    tCropRectCase{"not_a_number", R(0, 0, 2000, 3000), 3, kNaN, 6, R(0, 0, 2000, 3000)},
                    tCropRectCase{"infinite_ratio", R(0, 0, 2000, 3000), 3, 4, kInfinity, R(0, 0, 2000, 3000)},
                    tCropRectCase{"image_without_area", R(0, 0, 0, 0), 2, 0, 0, R(0, 0, 0, 0)},
                    tCropRectCase{"widest_image", R(-32768, -32768, 32767, 32767), 4, 0, 0, R(0, 0, 32767, 32767)}),
    [](const auto& info) { return caseName(info.param.name); });

// Wider than high gives 1, higher than wide 2, and equal sides 3. The position plays no part, and
// a rectangle without area counts as square.
TEST(RectOrientation, TellsLandscapePortraitAndSquare) {
    EXPECT_EQ(GetRectOrientation(R(0, 0, 100, 200)), 1);
    EXPECT_EQ(GetRectOrientation(R(0, 0, 200, 100)), 2);
    EXPECT_EQ(GetRectOrientation(R(10, 10, 110, 110)), 3);
    EXPECT_EQ(GetRectOrientation(R(0, 0, 0, 0)), 3);
}

// ---- Zoom ----

struct tInsetAmountCase {
    const char* name;
    short zoom;
    Rect source;
    Rect image;
    Point expected;
};
void PrintTo(const tInsetAmountCase& c, std::ostream* os) { *os << c.name; }

class InsetAmountTests : public testing::TestWithParam<tInsetAmountCase> {};

// The zoom applies in full to the longer direction of the image and is scaled down for the other;
// a square image takes it in both. The shape that sets the scale is the source when zooming in and
// the image when zooming out.
TEST_P(InsetAmountTests, FollowTheImageOrientation) {
    const tInsetAmountCase& c = GetParam();
    // No case expects 99, so an amount that the call leaves unwritten shows up as a failure.
    Point amounts{99, 99};
    EXPECT_EQ(InsetSrcBound_Compute(amounts, c.zoom, c.source, c.image), 1);
    EXPECT_EQ(amounts.v, c.expected.v);
    EXPECT_EQ(amounts.h, c.expected.h);
}

// Points are written vertical, then horizontal. A zoom of 20 on 300 x 200 gives 20 * 200 / 300 =
// 13 rows. Halves round away from zero: 3 * 200 / 400 = 1.5 becomes 2, and -1.5 becomes -2. A
// source without height gives no ratio, so both amounts equal the zoom. Amounts past 32767 are
// held there.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsetAmountTests,
    testing::Values(
        tInsetAmountCase{"landscape", 20, R(0, 0, 200, 300), R(0, 0, 200, 300), Point{13, 20}},
        tInsetAmountCase{"portrait", 20, R(0, 0, 300, 200), R(0, 0, 300, 200), Point{20, 13}},
        tInsetAmountCase{"square", 20, R(0, 0, 300, 200), R(0, 0, 100, 100), Point{20, 20}},
        // Zooming out measures the image, zooming in the source.
        tInsetAmountCase{"out_measures_the_image", -30, R(0, 0, 100, 300), R(0, 0, 200, 300), Point{-20, -30}},
        tInsetAmountCase{"in_measures_the_source", 30, R(0, 0, 100, 300), R(0, 0, 200, 300), Point{10, 30}},
        tInsetAmountCase{"half_rounds_up", 3, R(0, 0, 200, 400), R(0, 0, 200, 400), Point{2, 3}},
        tInsetAmountCase{"negative_half_rounds_down", -3, R(0, 0, 200, 400), R(0, 0, 200, 400), Point{-2, -3}},
        tInsetAmountCase{"source_without_height", 20, R(0, 0, 0, 300), R(0, 0, 200, 300), Point{20, 20}},
        tInsetAmountCase{"extreme_ratio", 32767, R(0, 0, 300, 1), R(0, 0, 300, 1), Point{32767, 109}},
        tInsetAmountCase{"ratio_past_the_range", 32767, R(0, 0, 1, 32000), R(0, 0, 2, 1), Point{32767, 32767}}),
    [](const auto& info) { return caseName(info.param.name); });

// Selects which of the three functions a case calls, so that one table can cover them all.
enum class Anchor { centre, topOrLeft, bottomOrRight };

struct tSourceCase {
    const char* name;
    Anchor anchor;
    Rect source;
    // Positive amounts move the edges inwards and negative ones outwards; each amount counts once
    // for each of the two opposite edges.
    Point amounts;
    Rect expected;
};
void PrintTo(const tSourceCase& c, std::ostream* os) { *os << c.name; }

class SourceBoundTests : public testing::TestWithParam<tSourceCase> {};

TEST_P(SourceBoundTests, StayInsideTheImage) {
    const tSourceCase& c = GetParam();
    const Rect image = R(0, 0, 200, 300);
    Rect source = c.source;
    // Starts at 0 so that an anchor without a branch in the switch fails the check for 1 below.
    short result = 0;
    switch (c.anchor) {
    case Anchor::centre:
        result = SrcBound_ComputeCenter(source, image, c.amounts);
        break;
    case Anchor::topOrLeft:
        result = SrcBound_ComputeTopOrLeft(source, image, c.amounts);
        break;
    case Anchor::bottomOrRight:
        result = SrcBound_ComputeBottomOrRight(source, image, c.amounts);
        break;
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(sameRect(source, c.expected));
}

// From 0, 0, 100, 150 with amounts of -13 and -20, the centred version loses what passes the top
// and left and ends at 113, 170. The top left version gives that growth to the other side and ends
// at 100 + 26 = 126 and 150 + 40 = 190. The edges are held to the image separately, so a huge
// positive amount leaves the rectangle inverted, with left 300 and right 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceBoundTests,
    testing::Values(
        tSourceCase{"centre_in", Anchor::centre, R(0, 0, 200, 300), Point{13, 20}, R(13, 20, 187, 280)},
        tSourceCase{"centre_out_limited", Anchor::centre, R(0, 0, 100, 150), Point{-13, -20}, R(0, 0, 113, 170)},
        tSourceCase{"top_left_in", Anchor::topOrLeft, R(0, 0, 200, 300), Point{13, 20}, R(13, 20, 187, 280)},
        // Growth that does not fit at the left and top goes to the right and bottom.
        tSourceCase{"top_left_out", Anchor::topOrLeft, R(0, 0, 100, 150), Point{-13, -20}, R(0, 0, 126, 190)},
        tSourceCase{"top_left_out_fitting", Anchor::topOrLeft, R(50, 50, 100, 150), Point{-13, -20},
                    R(37, 30, 113, 170)},
        tSourceCase{"bottom_right_out", Anchor::bottomOrRight, R(100, 150, 200, 300), Point{-13, -20},
                    R(74, 110, 200, 300)},
        tSourceCase{"bottom_right_in", Anchor::bottomOrRight, R(0, 0, 200, 300), Point{13, 20}, R(13, 20, 187, 280)},
        tSourceCase{"extreme_amounts_held_to_the_image", Anchor::centre, R(0, 0, 200, 300), Point{-32768, 32767},
                    R(0, 300, 200, 0)},
        tSourceCase{"extreme_amounts_top_left", Anchor::topOrLeft, R(0, 0, 200, 300), Point{-32768, -32768},
                    R(0, 0, 200, 300)},
        tSourceCase{"extreme_amounts_bottom_right", Anchor::bottomOrRight, R(0, 0, 200, 300), Point{-32768, -32768},
                    R(0, 0, 200, 300)}),
    [](const auto& info) { return caseName(info.param.name); });

struct tZoomCase {
    const char* name;
    Rect source;
    Rect destination;
    Rect image;
    Rect slot;
    short zoom;
    short position;
    Rect expectedSource;
    Rect expectedDestination;
};
void PrintTo(const tZoomCase& c, std::ostream* os) { *os << c.name; }

class ZoomTests : public testing::TestWithParam<tZoomCase> {};

// Both rectangles are passed by reference and changed in one call, so they are copied from the
// const case first and checked as a pair.
TEST_P(ZoomTests, MoveSourceAndDestinationTogether) {
    const tZoomCase& c = GetParam();
    Rect source = c.source, destination = c.destination;
    InsetRects(source, destination, c.image, c.slot, c.zoom, c.position);
    EXPECT_TRUE(sameRect(source, c.expectedSource));
    EXPECT_TRUE(sameRect(destination, c.expectedDestination));
}

// Fitting 200 x 300 upright into a slot 100 high gives a width of 66.7, rounded to 67 and placed
// from 42 to 109. After a zoom the destination can pass the slot, here by 3 rows and 4 columns on
// each side. If one of the four rectangles has no area, or the source lies outside the image, both
// source and destination stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomTests,
    testing::Values(
        // A zoom of 0 keeps the source and recomputes the destination from the slot.
        tZoomCase{"no_zoom_fits_the_width", R(0, 0, 200, 300), R(5, 5, 50, 50), R(0, 0, 200, 300), R(0, 0, 100, 150), 0,
                  1, R(0, 0, 200, 300), R(0, 0, 100, 150)},
        tZoomCase{"no_zoom_fits_the_height", R(0, 0, 300, 200), R(0, 0, 100, 150), R(0, 0, 300, 200), R(0, 0, 100, 150),
                  0, 1, R(0, 0, 300, 200), R(0, 42, 100, 109)},
        // In by 20: insets 20 and 13; the destination grows by the scaled vertical inset.
        tZoomCase{"zoom_in", R(0, 0, 200, 300), R(0, 0, 100, 150), R(0, 0, 200, 300), R(0, 0, 100, 150), 20, 1,
                  R(13, 20, 187, 280), R(-3, -4, 103, 154)},
        tZoomCase{"source_without_area", R(0, 0, 0, 300), R(0, 0, 100, 150), R(0, 0, 200, 300), R(0, 0, 100, 150), 20,
                  1, R(0, 0, 0, 300), R(0, 0, 100, 150)},
        tZoomCase{"destination_without_area", R(0, 0, 200, 300), R(0, 0, 100, 0), R(0, 0, 200, 300), R(0, 0, 100, 150),
                  20, 1, R(0, 0, 200, 300), R(0, 0, 100, 0)},
        tZoomCase{"image_without_area", R(0, 0, 200, 300), R(0, 0, 100, 150), R(0, 0, 0, 0), R(0, 0, 100, 150), 20, 1,
                  R(0, 0, 200, 300), R(0, 0, 100, 150)},
        tZoomCase{"slot_without_area", R(0, 0, 200, 300), R(0, 0, 100, 150), R(0, 0, 200, 300), R(0, 0, 0, 150), 20, 1,
                  R(0, 0, 200, 300), R(0, 0, 100, 150)},
        tZoomCase{"source_outside_the_image", R(300, 400, 350, 450), R(0, 0, 100, 150), R(0, 0, 200, 300),
                  R(0, 0, 100, 150), 10, 1, R(300, 400, 350, 450), R(0, 0, 100, 150)}),
    [](const auto& info) { return caseName(info.param.name); });

// InsetRects also leaves its scale in the global gScaleFactor: 100 slot rows for 200 source rows
// give 0.5, and the columns agree with 150 for 300.
TEST(Zoom, SetsTheScaleFactor) {
    Rect source = R(0, 0, 200, 300), destination = R(0, 0, 100, 150);
    InsetRects(source, destination, R(0, 0, 200, 300), R(0, 0, 100, 150), 0, 1);
    EXPECT_FLOAT_EQ(gScaleFactor, 0.5f);
}

// However far the zoom goes in, at least one pixel of the image stays in the source.
TEST(Zoom, FarInKeepsOnePixel) {
    for (short position : {short(1), short(2), short(3)}) {
        // On 300 columns an inset of 149 at both sides leaves 2, an inset of 150 leaves none, and
        // larger ones would cross over. The values sit on both sides of that limit and at the end
        // of the range.
        for (short zoom : {short(149), short(150), short(200), short(32767)}) {
            Rect source = R(0, 0, 200, 300), destination = R(0, 0, 100, 150);
            const Rect image = R(0, 0, 200, 300);
            InsetRects(source, destination, image, R(0, 0, 100, 150), zoom, position);
            SCOPED_TRACE("position " + std::to_string(position) + ", zoom " + std::to_string(zoom));
            // The size checks are needed beside the bounds check, because inside alone would
            // accept crossed edges.
            EXPECT_GE(source.width(), 1) << text(source);
            EXPECT_GE(source.height(), 1) << text(source);
            EXPECT_TRUE(inside(source, image)) << text(source);
        }
    }
}

// The most negative zoom grows the source far past the image at every edge, so the limit must stop
// it at exactly the image. The destination is not checked here.
TEST(Zoom, FarOutShowsTheWholeImage) {
    Rect source = R(50, 50, 100, 150), destination = R(0, 0, 100, 150);
    const Rect image = R(0, 0, 200, 300);
    InsetRects(source, destination, image, R(0, 0, 100, 150), -32768, 1);
    EXPECT_TRUE(sameRect(source, image));
}

// ---- Shift ----

struct tShiftCase {
    const char* name;
    Rect source;
    Rect destination;
    Rect slot;
    // Vertical first, then horizontal, in image pixels. The source moves against the offset, as
    // when a picture is dragged: -20 takes the left edge from 0 to 20.
    Point offset;
    Rect expectedSource;
    Rect expectedDestination;
};
void PrintTo(const tShiftCase& c, std::ostream* os) { *os << c.name; }

class ShiftTests : public testing::TestWithParam<tShiftCase> {};

// The image is 200 high and 300 wide in all cases; the source is pinned to these edges.
TEST_P(ShiftTests, PinTheSourceAndMoveTheDestination) {
    const tShiftCase& c = GetParam();
    Rect source = c.source, destination = c.destination;
    OffsetRects(source, destination, R(0, 0, 200, 300), c.slot, c.offset);
    EXPECT_TRUE(sameRect(source, c.expectedSource));
    EXPECT_TRUE(sameRect(destination, c.expectedDestination));
}

// An offset of 20 at the left edge would put the source at -20 to 130. The missing 20 columns are
// cut, leaving 0 to 130, and the destination starts 20 further right and ends at the slot's edge.
// In the scaled case the destination is twice the source, yet 10 still moves the source by 10,
// from 75 to 65. An empty source or destination leaves both unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftTests,
    testing::Values(tShiftCase{"inside_moves_the_source", R(0, 0, 100, 150), R(0, 0, 100, 150), R(0, 0, 100, 150),
                               Point{0, -20}, R(0, 20, 100, 170), R(0, 0, 100, 150)},
                    // Past the left edge: the source stays at 0, the destination moves and is cut at the slot.
                    tShiftCase{"past_the_left_edge", R(0, 0, 100, 150), R(0, 0, 100, 150), R(0, 0, 100, 150),
                               Point{0, 20}, R(0, 0, 100, 130), R(0, 20, 100, 150)},
                    tShiftCase{"past_the_right_edge", R(0, 0, 100, 150), R(0, 0, 100, 150), R(0, 0, 100, 150),
                               Point{0, -200}, R(0, 200, 100, 300), R(0, 0, 100, 100)},
                    tShiftCase{"past_the_top_edge", R(0, 0, 100, 150), R(0, 0, 100, 150), R(0, 0, 100, 150),
                               Point{30, 0}, R(0, 0, 70, 150), R(30, 0, 100, 150)},
                    tShiftCase{"scaled_destination", R(50, 75, 150, 225), R(0, 0, 200, 300), R(0, 0, 200, 300),
                               Point{0, 10}, R(50, 65, 150, 215), R(0, 0, 200, 300)},
                    tShiftCase{"slot_away_from_origin", R(0, 0, 100, 150), R(0, 10, 100, 160), R(0, 10, 100, 160),
                               Point{0, -200}, R(0, 200, 100, 300), R(0, 10, 100, 110)},
                    tShiftCase{"source_without_width", R(0, 0, 100, 0), R(0, 0, 100, 150), R(0, 0, 100, 150),
                               Point{5, 5}, R(0, 0, 100, 0), R(0, 0, 100, 150)},
                    tShiftCase{"destination_without_width", R(0, 0, 100, 150), R(0, 5, 100, 5), R(0, 0, 100, 150),
                               Point{5, 5}, R(0, 0, 100, 150), R(0, 5, 100, 5)},
                    tShiftCase{"source_without_height", R(0, 0, 0, 150), R(0, 0, 100, 150), R(0, 0, 100, 150),
                               Point{5, 5}, R(0, 0, 0, 150), R(0, 0, 100, 150)}),
    [](const auto& info) { return caseName(info.param.name); });

// Extreme rectangles and offsets: no overflow (the sanitizer build checks), coordinates stay
// 16-bit and the destination ends inside the slot.
TEST(Shift, ExtremeInputsStayInRange) {
    // The widest rectangle has sides of 65535, which overflow 16 bits as soon as they are
    // subtracted, while the smallest gives the most extreme scales when the two are combined.
    const Rect wide = R(-32768, -32768, 32767, 32767);
    const Rect tiny = R(0, 0, 1, 1);
    for (const Point offset : {Point{32767, 32767}, Point{-32768, -32768}, Point{-32768, 32767}}) {
        for (const Rect& source : {wide, tiny}) {
            for (const Rect& destination : {wide, tiny}) {
                // OffsetRects changes its arguments, so every round needs fresh copies of the loop
                // values.
                Rect s = source, d = destination;
                OffsetRects(s, d, wide, tiny, offset);
                EXPECT_LE(d.right, tiny.right) << text(d);
                EXPECT_LE(d.bottom, tiny.bottom) << text(d);
                EXPECT_GE(d.left, tiny.left) << text(d);
                EXPECT_GE(d.top, tiny.top) << text(d);
            }
        }
    }
}

// Tries the ends of the zoom range and the smallest steps around 0, with each position and with
// the image and slot sizes exchanged.
TEST(Zoom, ExtremeInputsDoNotOverflow) {
    const Rect wide = R(-32768, -32768, 32767, 32767);
    const Rect tiny = R(0, 0, 1, 1);
    for (short zoom : {short(-32768), short(-1), short(1), short(32767)}) {
        for (short position : {short(1), short(2), short(3)}) {
            for (const Rect& source : {wide, tiny}) {
                Rect s = source, d = wide;
                InsetRects(s, d, wide, tiny, zoom, position);
                Rect s2 = source, d2 = tiny;
                InsetRects(s2, d2, tiny, wide, zoom, position);
                // With the wide image a pixel of the source must remain. With the one-pixel image
                // the check is weaker and asks only that the source is not inverted.
                EXPECT_GE(s.width(), 1);
                EXPECT_GE(s2.width(), 0);
            }
        }
    }
}

} // namespace
