/*
 * Checks how an offscreen is reduced for a preview and how one is cropped to a print size.
 * createScaledOffscreen takes its offscreen over and returns either that same one or a reduced
 * replacement, while the factor changes through the reference; the tests therefore release the
 * source first and dispose just what comes back. cropGWorldToNewSize leaves its source with the
 * caller and returns a new offscreen or null. Failures are checked through shown(), whose messages
 * add up over the calls of one test.
 */
#include "imaging/CropToSize.h"

#include "TestWorlds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// factorIn is what the caller asks for and factorOut what the reference must hold afterwards.
// replaced tells whether a new offscreen must come back.
struct tFactorCase {
    const char* name;
    int width, height;
    short factorIn;
    short factorOut;
    bool replaced;
};

class PreviewFactors : public ImagingTest, public testing::WithParamInterface<tFactorCase> {};

TEST_P(PreviewFactors, ChooseTheFactorAndReduceByIt) {
    const tFactorCase& c = GetParam();
    GWorldPtr image = makeTestWorld(c.width, c.height, false).release();
    // Kept as an address to compare with. After the call it must not be read through, because a
    // replaced source no longer belongs to the test.
    GWorldPtr original = image;
    short factor = c.factorIn;
    image = createScaledOffscreen(image, factor);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(factor, c.factorOut);
    EXPECT_EQ(image != original, c.replaced);
    if (c.replaced) {
        // Sides are divided with the fraction dropped and never fall below 1: 3000 x 2000 by 16
        // gives 187 x 125, and 2 x 2 by 3 gives 1 x 1 instead of 0 x 0.
        EXPECT_EQ(worldWidth(image), std::max(1, c.width / c.factorOut));
        EXPECT_EQ(worldHeight(image), std::max(1, c.height / c.factorOut));
    } else {
        EXPECT_EQ(worldWidth(image), c.width);
        EXPECT_EQ(worldHeight(image), c.height);
    }
    myDisposeGWorld(image);
    EXPECT_TRUE(shown().empty());
}

// The factor alone does not tell whether a reduction took place: 499 x 800 keeps its offscreen and
// still reports 2, while 600 x 500 with the same 2 is reduced. In the last case doubling 20000
// would give 40000, more than a short holds, so the factor must stop at 32767 and both sides end
// up as 1.
INSTANTIATE_TEST_SUITE_P(Sizes, PreviewFactors,
                         testing::Values(tFactorCase{"eight_on_3000x2000_doubles", 3000, 2000, 8, 16, true},
                                         tFactorCase{"eight_on_3000x2500_doubles_twice", 3000, 2500, 8, 32, true},
                                         tFactorCase{"eight_on_500x700_is_six", 500, 700, 8, 6, true},
                                         tFactorCase{"eight_on_300x300_is_four", 300, 300, 8, 4, true},
                                         tFactorCase{"two_on_a_small_side_keeps_it", 499, 800, 2, 2, false},
                                         tFactorCase{"two_on_a_large_image", 600, 500, 2, 2, true},
                                         tFactorCase{"one_keeps_it", 800, 800, 1, 1, false},
                                         tFactorCase{"zero_is_one", 800, 800, 0, 1, false},
                                         tFactorCase{"negative_is_one", 800, 800, -3, 1, false},
                                         tFactorCase{"three_on_a_tiny_image", 2, 2, 3, 3, true},
                                         tFactorCase{"four_on_one_pixel", 1, 1, 4, 4, true},
                                         tFactorCase{"huge_factor_does_not_wrap", 2500, 2500, 20000, 32767, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewReduction, IsAPlainScaledCopy) {
    tOwnedOffscreen source = makeTestWorld(9, 6);
    // The pixels are copied out first, since the source is given away in the next call.
    const std::vector<UInt32> pixels = worldPixels(source.get());
    GWorldPtr image = source.release();
    short factor = 3;
    image = createScaledOffscreen(image, factor);
    tOwnedOffscreen reduced(image);
    ASSERT_EQ(worldWidth(image), 3);
    ASSERT_EQ(worldHeight(image), 2);
    // The nearest source pixel of each reduced one is the centre of its 3 x 3 block.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(argbAt(image, y, x), pixels[std::size_t((3 * y + 1) * 9 + 3 * x + 1)]) << y << "," << x;
}

using CropToSizeTest = ImagingTest;

TEST_F(CropToSizeTest, AReductionThatCannotBeMadeKeepsTheOffscreenWithFactorOne) {
    GWorldPtr image = makeTestWorld(800, 600, false).release();
    GWorldPtr original = image;
    short factor = 4;
    {
        // The source is made before the limit and the checks run after it, so the reduction is the
        // one step that works under it.
        GWorldMemoryLimit limit(1);
        image = createScaledOffscreen(image, factor);
    }
    EXPECT_EQ(image, original);
    // The factor must drop to 1, or the caller would scale coordinates by 4 on an offscreen that
    // still has its full size.
    EXPECT_EQ(factor, 1);
    EXPECT_EQ(worldWidth(image), 800);
    EXPECT_EQ(shown(), entries(4101, {10}));
    myDisposeGWorld(image);
}

// Null comes back as null with message 13, which differs from the 10 of a reduction that fails.
// The factor left behind is not checked.
TEST_F(CropToSizeTest, ANullOffscreenIsNotReduced) {
    short factor = 4;
    EXPECT_EQ(createScaledOffscreen(nullptr, factor), nullptr);
    EXPECT_EQ(shown(), entries(4101, {13}));
}

// The meaning of size depends on the image. If the image is at least as tall as wide, the first
// number is the width and the second the height; for a wider image they change places. With {120,
// 180} a 40 x 60 image gives 120 x 180 and a 60 x 40 image gives 180 x 120. The numbers are not
// sorted: 50 x 50 with {30, 20} gives 30 x 20.
struct tCropSizeCase {
    const char* name;
    int width, height;
    Point size;
    int resultWidth, resultHeight;
};

class CropSizes : public ImagingTest, public testing::WithParamInterface<tCropSizeCase> {};

TEST_P(CropSizes, TurnThePrintSizeToTheImage) {
    const tCropSizeCase& c = GetParam();
    // The size of the result and the untouched source must not depend on the filter, so the same
    // case runs with three of them.
    for (short filter : {short(1), short(2), short(4)}) {
        tOwnedOffscreen source = makeTestWorld(c.width, c.height);
        const std::vector<UInt32> before = worldPixels(source.get());
        tOwnedOffscreen cropped(cropGWorldToNewSize(source.get(), c.size, filter));
        ASSERT_TRUE(cropped) << "filter " << filter;
        EXPECT_EQ(worldWidth(cropped.get()), c.resultWidth);
        EXPECT_EQ(worldHeight(cropped.get()), c.resultHeight);
        EXPECT_EQ(worldPixels(source.get()), before);
    }
    EXPECT_TRUE(shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, CropSizes,
                         testing::Values(tCropSizeCase{"portrait_image", 40, 60, Point{120, 180}, 120, 180},
                                         tCropSizeCase{"landscape_image", 60, 40, Point{120, 180}, 180, 120},
                                         tCropSizeCase{"square_image_counts_as_portrait", 50, 50, Point{30, 20}, 30,
                                                       20},
                                         tCropSizeCase{"one_pixel", 1, 1, Point{1, 1}, 1, 1},
                                         tCropSizeCase{"to_one_pixel", 7, 5, Point{1, 1}, 1, 1},
                                         tCropSizeCase{"thin_image", 1, 50, Point{3, 2}, 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// 400 x 600 and 1200 x 1800 are both 2 : 3, so the crop can be the whole image and the result is
// enlarged three times.
TEST_F(CropToSizeTest, APrintSizePortraitImageOfTheExample) {
    tOwnedOffscreen source = makeTestWorld(400, 600, false);
    tOwnedOffscreen cropped(cropGWorldToNewSize(source.get(), Point{1200, 1800}, 1));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(worldWidth(cropped.get()), 1200);
    EXPECT_EQ(worldHeight(cropped.get()), 1800);
}

TEST_F(CropToSizeTest, ThePlainCopyTakesTheCentreCrop) {
    // 6 x 2 landscape to a 2 x 2 target: the centred crop is columns 2 and 3.
    tOwnedOffscreen source = makeTestWorld(6, 2);
    tOwnedOffscreen cropped(cropGWorldToNewSize(source.get(), Point{2, 2}, 1));
    ASSERT_TRUE(cropped);
    // A square target needs 2 of the 6 columns, and half of the 4 left over lies to the left,
    // hence x + 2. The crop is as large as the target, so pixels can be compared one to one.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(argbAt(cropped.get(), y, x), argbAt(source.get(), y, x + 2));
}

TEST_F(CropToSizeTest, AnImageThinnerThanAPixelOfCropGivesOnePixelsColour) {
    // 1 x 50 to 3 x 2 proportions: the crop would be 1 x 0; one pixel of the image fills the print.
    tOwnedOffscreen source = makeTestWorld(1, 50);
    const std::vector<UInt32> column = worldPixels(source.get());
    tOwnedOffscreen cropped(cropGWorldToNewSize(source.get(), Point{3, 2}, 1));
    ASSERT_TRUE(cropped);
    const std::vector<UInt32> result = worldPixels(cropped.get());
    ASSERT_EQ(result.size(), 6u);
    for (UInt32 word : result)
        EXPECT_EQ(word, result[0]);
    // The colour has to come from the image itself, but which of the 50 pixels supplies it is left
    // open.
    EXPECT_NE(std::find(column.begin(), column.end(), result[0]), column.end());
    EXPECT_TRUE(shown().empty());
}

struct tBadCropCase {
    const char* name;
    Point size;
};

class BadCropSizes : public ImagingTest, public testing::WithParamInterface<tBadCropCase> {};

// One number of zero or below is enough to refuse the size. The source stays with its owner, which
// disposes it at the end of the test, so the failing call must not do so.
TEST_P(BadCropSizes, AnswerNullAndLeaveTheSourceToTheCaller) {
    tOwnedOffscreen source = makeTestWorld(6, 4);
    EXPECT_EQ(cropGWorldToNewSize(source.get(), GetParam().size, 1), nullptr);
    EXPECT_EQ(shown(), std::vector<std::string>{"Invalid Crop Size!"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, BadCropSizes,
                         testing::Values(tBadCropCase{"zero", Point{0, 0}}, tBadCropCase{"no_height", Point{0, 5}},
                                         tBadCropCase{"no_width", Point{5, 0}}, tBadCropCase{"negative", Point{-4, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CropToSizeTest, ACropThatCannotBeMadeIsNull) {
    tOwnedOffscreen source = makeTestWorld(6, 4);
    {
        GWorldMemoryLimit limit(1);
        EXPECT_EQ(cropGWorldToNewSize(source.get(), Point{4, 6}, 2), nullptr);
    }
    EXPECT_EQ(shown(), entries(4101, {10}));
    EXPECT_EQ(cropGWorldToNewSize(nullptr, Point{4, 6}, 2), nullptr);
    // The second failure adds its entry to the first, as reading shown() does not clear it.
    EXPECT_EQ(shown(), entries(4101, {10, 13}));
}

TEST_F(CropToSizeTest, AFailedResampleIsAFailureNotAnUndefinedImage) {
    // A shallow source cannot be resampled: the new offscreen is dropped, not handed out.
    tOwnedOffscreen source = makeTestWorld(6, 4, false, 8);
    // The same size and filter work on the deeper sources above, so the null here is due to the
    // depth of 8.
    EXPECT_EQ(cropGWorldToNewSize(source.get(), Point{4, 6}, 2), nullptr);
    EXPECT_EQ(shown(), entries(4101, {9}));
}

} // namespace
