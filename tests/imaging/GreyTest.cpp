/*
 * Checks the conversion of a single colour to grey and then that of a whole offscreen, which is
 * converted in place. The second test uses the single conversion as its reference, so the byte
 * cases must hold before the offscreen result means anything.
 */
#include "imaging/Grey.h"

#include "TestWorlds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct tGreyByteCase {
    const char* name;
    unsigned char red, green, blue;
    unsigned char grey;
};

class GreyBytes : public testing::TestWithParam<tGreyByteCase> {};

TEST_P(GreyBytes, FollowTheWeightedSum) {
    const tGreyByteCase& c = GetParam();
    // The start value equals none of the expected greys, so a call that returns 0 without writing
    // is noticed.
    unsigned char grey = 0x55;
    EXPECT_EQ(convertToGrayScaleByte(c.red, c.green, c.blue, &grey), 0);
    EXPECT_EQ(grey, c.grey);
}

INSTANTIATE_TEST_SUITE_P(Colours, GreyBytes,
                         testing::Values(tGreyByteCase{"white", 255, 255, 255, 255}, tGreyByteCase{"black", 0, 0, 0, 0},
                                         tGreyByteCase{"green", 0, 255, 0, 150}, tGreyByteCase{"red", 255, 0, 0, 76},
                                         tGreyByteCase{"blue", 0, 0, 255, 28},
                                         tGreyByteCase{"red_and_blue_added_first", 1, 7, 187, 24},
                                         tGreyByteCase{"single_precision", 0, 7, 17, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GreyBytes, ANullOutIsAnError) { EXPECT_EQ(convertToGrayScaleByte(1, 2, 3, nullptr), -1); }

using GreyTest = ImagingTest;

TEST_F(GreyTest, EveryPixelTakesItsGreyValueAndKeepsAlpha) {
    tOwnedOffscreen world = makeTestWorld(5, 3);
    const std::vector<UInt32> before = worldPixels(world.get());
    ASSERT_EQ(doGrayScaleTheImageInGWorld(world.get()), 0);
    const std::vector<UInt32> after = worldPixels(world.get());
    for (std::size_t i = 0; i < before.size(); ++i) {
        unsigned char grey = 0;
        convertToGrayScaleByte(UInt8(before[i] >> 16), UInt8(before[i] >> 8), UInt8(before[i]), &grey);
        // The multiplication copies the grey into the three low bytes, 0x4C becoming 0x4C4C4C,
        // under the old alpha.
        EXPECT_EQ(after[i], (before[i] & 0xFF000000u) | grey * 0x010101u) << i;
    }
    EXPECT_TRUE(rowPaddingUntouched(world.get()));
}

TEST_F(GreyTest, ANullOffscreenShowsTheWholeImageMessage) {
    EXPECT_EQ(doGrayScaleTheImageInGWorld(nullptr), -1);
    EXPECT_EQ(shown(), entries(4106, {1}));
}

TEST_F(GreyTest, AShallowOffscreenIsLeftAlone) {
    tOwnedOffscreen grey = makeTestWorld(3, 3, false, 8);
    EXPECT_EQ(doGrayScaleTheImageInGWorld(grey.get()), -1);
    EXPECT_EQ(shown(), entries(4101, {9}));
}

} // namespace
