/*
 * Checks the pixel loops of MaskPixels on small blocks of 32-bit words, with alpha in the top byte
 * and then red, green and blue, without using offscreen worlds. Two parameterised suites pin down
 * single values: the luminance that goes into alpha and the mask level of a percentage. The later
 * tests run the loops over whole views held by TestPixels, compare the result with a copy or with
 * known words, and then check the guard. TestPixels takes width before height, but its pixels are
 * addressed by row before column.
 */
#include "imaging/MaskPixels.h"

#include "TestPixels.h"

#include <gtest/gtest.h>

#include <string>

using namespace vorn;

namespace {

struct tLuminanceCase {
    const char* name;
    UInt8 red, green, blue;
    UInt8 expected;
};

class LuminanceTests : public testing::TestWithParam<tLuminanceCase> {};

// The result must stay exact to the last unit, since a neighbouring value is a failure. Red, green
// and blue alone give 76, 150 and 28, which add up to 254, yet white must give 255: the fractions
// have to survive until the sum is complete and be cut only once.
TEST_P(LuminanceTests, FollowTheWeightedSum) {
    const tLuminanceCase& c = GetParam();
    EXPECT_EQ(luminanceForAlpha(c.red, c.green, c.blue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Colours, LuminanceTests,
                         testing::Values(tLuminanceCase{"white", 255, 255, 255, 255},
                                         tLuminanceCase{"black", 0, 0, 0, 0}, tLuminanceCase{"green", 0, 255, 0, 150},
                                         tLuminanceCase{"blue", 0, 0, 255, 28}, tLuminanceCase{"red", 255, 0, 0, 76},
                                         tLuminanceCase{"mid_grey", 128, 128, 128, 128},
                                         tLuminanceCase{"mixed", 10, 200, 40, 125},
                                         // Decided by adding red and green first (grey adds blue first).
                                         tLuminanceCase{"sum_order", 1, 7, 187, 25},
                                         // Decided by single precision (double gives 6).
                                         tLuminanceCase{"single_precision", 0, 7, 17, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct tPercentCase {
    const char* name;
    short percent;
    UInt8 level;
};

class MaskLevelTests : public testing::TestWithParam<tPercentCase> {};

// Fractions are dropped, not rounded: 50 percent of 255 is 127.5 and must give 127. Percentages
// outside 0 to 100 are held to the ends, because 150 percent would be 382, which does not fit in a
// UInt8.
TEST_P(MaskLevelTests, TruncateTheScaledPercentage) {
    EXPECT_EQ(maskLevelForPercent(GetParam().percent), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Percentages, MaskLevelTests,
                         testing::Values(tPercentCase{"zero", 0, 0}, tPercentCase{"twenty", 20, 51},
                                         tPercentCase{"half", 50, 127}, tPercentCase{"eighty", 80, 204},
                                         tPercentCase{"whole", 100, 255}, tPercentCase{"below_zero", -5, 0},
                                         tPercentCase{"above_whole", 150, 255},
                                         tPercentCase{"lowest_short", -32768, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaskPixels, SettingAlphaKeepsTheColours) {
    TestPixels pixels(5, 3);
    // This copy serves both passes, so the second one also shows that setting alpha to 0xFF lost
    // no colour bits.
    const TestPixels before = pixels;
    setAlphaBytes(pixels.view(), 0xFF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixels.at(y, x), (before.at(y, x) & 0x00FFFFFFu) | 0xFF000000u);
    setAlphaBytes(pixels.view(), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixels.at(y, x), before.at(y, x) & 0x00FFFFFFu);
    EXPECT_TRUE(pixels.guardIntact());
}

// The two alphas are combined bit by bit, not added or replaced. For 0x10 and 150 (0x96) the
// result is 0x96, because that bit is already set; adding would give 166.
TEST(MaskPixels, LuminanceIsOredIntoAlphaAndNeverLowersIt) {
    TestPixels image(4, 3);
    TestPixels mask(4, 3);
    image.set(0, 0, 0x00102030); // clear: takes the luminance
    mask.set(0, 0, 0x55FFFFFF);  // white, whatever its own alpha
    image.set(0, 1, 0xFF000000); // opaque stays opaque
    mask.set(0, 1, 0x00000000);
    image.set(1, 2, 0x10ABCDEF); // 0x10 | 150
    mask.set(1, 2, 0x0000FF00);
    const TestPixels maskBefore = mask;
    const TestPixels imageBefore = image;

    orLuminanceIntoAlpha(image.view(), mask.view());

    EXPECT_EQ(image.at(0, 0), 0xFF102030u);
    EXPECT_EQ(image.at(0, 1), 0xFF000000u);
    EXPECT_EQ(image.at(1, 2), UInt32(0x10 | 150) << 24 | 0xABCDEFu);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The casts to UInt8 cut off everything above the wanted channel, so the mask's own
            // alpha plays no part in the expected value.
            const UInt32 m = mask.at(y, x);
            const UInt8 lum = luminanceForAlpha(UInt8(m >> 16), UInt8(m >> 8), UInt8(m));
            EXPECT_EQ(image.at(y, x) >> 24, (imageBefore.at(y, x) >> 24) | lum) << y << "," << x;
            EXPECT_EQ(image.at(y, x) & 0xFFFFFFu, imageBefore.at(y, x) & 0xFFFFFFu);
        }
    EXPECT_TRUE(mask == maskBefore);
    EXPECT_TRUE(image.guardIntact());
}

// The alpha byte is repeated in red, green and blue, and the mask's own alpha becomes 0:
// 0x80FFFFFF gives 0x00808080. The source's colours have no influence.
TEST(MaskPixels, AGreyMaskTakesTheSourceAlpha) {
    TestPixels source(3, 2);
    TestPixels mask(3, 2);
    source.set(0, 0, 0x80FFFFFF);
    source.set(1, 2, 0x00123456);
    writeGreyMaskFromAlpha(source.view(), mask.view());
    EXPECT_EQ(mask.at(0, 0), 0x00808080u);
    EXPECT_EQ(mask.at(1, 2), 0x00000000u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const UInt32 level = source.at(y, x) >> 24;
            EXPECT_EQ(mask.at(y, x), level << 16 | level << 8 | level);
        }
    EXPECT_TRUE(mask.guardIntact());
}

TEST(MaskPixels, WordCopyKeepsAlpha) {
    TestPixels source(7, 5);
    TestPixels destination(7, 5);
    // Starting from zero makes sure that equality below comes from the copy and not from two
    // blocks that began alike.
    destination.fill(0);
    copyPixelWords(source.view(), destination.view());
    EXPECT_TRUE(destination == source);
    EXPECT_TRUE(destination.guardIntact());
}

// The key copy at places on and past every edge of a 6 x 5 destination, for a 3 x 2 source
// whose pixels all match the key except one.
struct tPlaceCase {
    const char* name;
    // Where the source's top left pixel lands in the destination; negative values put it above or
    // to the left.
    SInt16 top, left;
};

class KeyCopyPlaces : public testing::TestWithParam<tPlaceCase> {};

TEST_P(KeyCopyPlaces, CopyOnlyKeyPixelsThatLandInside) {
    constexpr UInt32 kKey = 0xFF00FF00;
    TestPixels source(3, 2);
    source.fill(kKey);
    source.set(1, 1, 0xFF123456);
    TestPixels destination(6, 5);
    const TestPixels before = destination;
    const tPlaceCase& c = GetParam();

    // The key is laid out as bytes in the order alpha, red, green, blue and turned into a word by
    // loadPixelWord, so the test does not assume that this word equals the number kKey.
    UInt8 keyBytes[4] = {0xFF, 0x00, 0xFF, 0x00};
    copyKeyPixels(source.view(), destination.view(), Point{c.top, c.left}, loadPixelWord(keyBytes));

    for (int y = 0; y < destination.height(); ++y)
        for (int x = 0; x < destination.width(); ++x) {
            // Maps a destination pixel back to the source. With top -1 and left -2, destination
            // (0, 0) comes from source (1, 2), the only pixel that lands inside. The subtraction
            // is done in int, as 4 - (-32768) would not fit in 16 bits.
            const int sy = y - c.top;
            const int sx = x - c.left;
            const bool covered = sy >= 0 && sy < 2 && sx >= 0 && sx < 3;
            const UInt32 expected = covered && source.at(sy, sx) == kKey ? kKey : before.at(y, x);
            EXPECT_EQ(destination.at(y, x), expected) << "row " << y << " column " << x;
        }
    EXPECT_TRUE(destination.guardIntact());
}

// The far places test the clipping arithmetic: 32767 plus the source's width of 3 is 32770, which
// a 16-bit sum could not hold.
INSTANTIATE_TEST_SUITE_P(
    Places, KeyCopyPlaces,
    testing::Values(tPlaceCase{"top_left", 0, 0}, tPlaceCase{"inside", 2, 2}, tPlaceCase{"bottom_right_corner", 3, 3},
                    tPlaceCase{"over_the_right_edge", 1, 4}, tPlaceCase{"over_the_bottom_edge", 4, 1},
                    tPlaceCase{"over_the_top_left", -1, -2}, tPlaceCase{"just_past_the_right", 0, 6},
                    tPlaceCase{"just_past_the_bottom", 5, 0}, tPlaceCase{"just_above", -2, 0},
                    tPlaceCase{"just_left", 0, -3}, tPlaceCase{"far_away", 32767, 32767},
                    tPlaceCase{"far_before", -32768, -32768}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskPixels, EmptyViewsAreLeftAlone) {
    TestPixels empty(0, 0);
    TestPixels one(1, 1);
    setAlphaBytes(empty.view(), 0xFF);
    orLuminanceIntoAlpha(empty.view(), empty.view());
    writeGreyMaskFromAlpha(empty.view(), empty.view());
    copyPixelWords(empty.view(), empty.view());
    copyKeyPixels(empty.view(), one.view(), Point{0, 0}, 0);
    // The key is read from the source's only pixel, so that pixel matches and only the empty
    // destination keeps it from being copied.
    copyKeyPixels(one.view(), empty.view(), Point{0, 0}, loadPixelWord(one.view().base));
    EXPECT_TRUE(empty.guardIntact());
    EXPECT_TRUE(one.guardIntact());
}

} // namespace
