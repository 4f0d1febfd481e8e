/*
 * Checks the kernels that turn, mirror, grey, pack and unpack 32-bit pixels, on TestPixels buffers
 * whose padded rows expose a kernel that steps by width instead of by row bytes. A test builds a
 * patterned or filled buffer, runs one kernel over its view and compares the pixels with the rule
 * restated in plain loops or with fixed values. For the kernels that work in place, the expected
 * pixels come from a copy taken first or from a second buffer with the same pattern. Comparing two
 * buffers looks at pixels only, so stray writes into padding need the separate guard check.
 */
#include "imaging/TransformPixels.h"

#include "TestPixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vorn;

namespace {

// The turn pixel by pixel, as the rule says it, for comparison with the tiled kernel.
TestPixels naiveTurn(const TestPixels& source, ETurn turn) {
    const int W = source.width();
    const int H = source.height();
    // Width and height change places, so the result is H wide and W high.
    TestPixels result(H, W);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // With W 7 and H 5, the source's (0, 0) goes to row 0, column 4 clockwise, and to row
            // 6, column 0 counter-clockwise.
            if (turn == ETurn::clockwise)
                result.set(x, H - 1 - y, source.at(y, x));
            else
                result.set(W - 1 - x, y, source.at(y, x));
        }
    return result;
}

struct tSizeCase {
    const char* name;
    int width, height;
};

std::string sizeCaseName(const testing::TestParamInfo<tSizeCase>& info) { return info.param.name; }

// By the case names a tile is 64 pixels wide and high, so 64 fills one exactly and 65 spills a
// single pixel into the next. 131 is two tiles and 3 pixels, 67 one tile and 3, which leaves
// partial tiles at both edges. The single rows and columns cover turns where one side of the
// result is only 1.
const auto kSizes =
    testing::Values(tSizeCase{"one_pixel", 1, 1}, tSizeCase{"one_row", 5, 1}, tSizeCase{"one_column", 1, 5},
                    tSizeCase{"two_by_three", 2, 3}, tSizeCase{"odd_small", 7, 5}, tSizeCase{"one_tile", 64, 64},
                    tSizeCase{"tile_and_one", 65, 65}, tSizeCase{"odd_wide", 131, 67}, tSizeCase{"odd_tall", 67, 131},
                    tSizeCase{"long_row", 200, 1}, tSizeCase{"long_column", 1, 200});

class TurnSizes : public testing::TestWithParam<tSizeCase> {};

TEST_P(TurnSizes, TiledTurnEqualsThePixelRule) {
    const tSizeCase& c = GetParam();
    for (ETurn turn : {ETurn::clockwise, ETurn::counterClockwise}) {
        TestPixels source(c.width, c.height);
        TestPixels destination(c.height, c.width);
        // A new buffer already holds the same pattern as the source, so in the one-pixel case an
        // untouched destination would pass as turned. No pattern word is 0 at these sizes, so
        // after clearing, a pixel the kernel skips shows as a mismatch.
        destination.fill(0);
        ASSERT_TRUE(turnPixels90(source.view(), destination.view(), turn));
        EXPECT_TRUE(destination == naiveTurn(source, turn)) << (turn == ETurn::clockwise ? "clockwise" : "ccw");
        // Needed beside the comparison above, which does not look at the padding or the trailing
        // bytes.
        EXPECT_TRUE(destination.guardIntact());
        EXPECT_TRUE(source.guardIntact());
    }
}

TEST_P(TurnSizes, CornersGoWhereTheyBelong) {
    const tSizeCase& c = GetParam();
    const int W = c.width;
    const int H = c.height;
    TestPixels source(W, H);
    // With a width or height of 1 some of these corners are the same pixel, and the expectations
    // below still hold.
    const UInt32 topLeft = source.at(0, 0), topRight = source.at(0, W - 1);
    const UInt32 bottomLeft = source.at(H - 1, 0), bottomRight = source.at(H - 1, W - 1);

    // The result's last row is W - 1 and its last column H - 1, the reverse of the source.
    TestPixels cw(H, W);
    ASSERT_TRUE(turnPixels90(source.view(), cw.view(), ETurn::clockwise));
    EXPECT_EQ(cw.at(0, 0), bottomLeft);
    EXPECT_EQ(cw.at(0, H - 1), topLeft);
    EXPECT_EQ(cw.at(W - 1, H - 1), topRight);
    EXPECT_EQ(cw.at(W - 1, 0), bottomRight);

    TestPixels ccw(H, W);
    ASSERT_TRUE(turnPixels90(source.view(), ccw.view(), ETurn::counterClockwise));
    EXPECT_EQ(ccw.at(0, 0), topRight);
    EXPECT_EQ(ccw.at(0, H - 1), bottomRight);
    EXPECT_EQ(ccw.at(W - 1, 0), topLeft);
    EXPECT_EQ(ccw.at(W - 1, H - 1), bottomLeft);

    // The half turn works in place, so it gets a buffer of its own. The pattern depends only on
    // row and column, so this buffer starts out equal to `source` and can be checked against its
    // corners.
    TestPixels half(W, H);
    turnPixels180(half.view());
    EXPECT_EQ(half.at(0, 0), bottomRight);
    EXPECT_EQ(half.at(0, W - 1), bottomLeft);
    EXPECT_EQ(half.at(H - 1, 0), topRight);
    EXPECT_EQ(half.at(H - 1, W - 1), topLeft);
}

TEST_P(TurnSizes, UpsideDownMovesEveryPixelToTheOppositePlace) {
    const tSizeCase& c = GetParam();
    TestPixels pixels(c.width, c.height);
    // A full copy with its own bytes, since the kernel overwrites `pixels`.
    const TestPixels before = pixels;
    turnPixels180(pixels.view());
    // With odd width and height the middle pixel maps to itself: in 7 by 5, (2, 3) is compared
    // with (5 - 1 - 2, 7 - 1 - 3), again (2, 3).
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(pixels.at(y, x), before.at(c.height - 1 - y, c.width - 1 - x)) << y << "," << x;
    EXPECT_TRUE(pixels.guardIntact());
}

TEST_P(TurnSizes, MirrorReversesEveryRow) {
    const tSizeCase& c = GetParam();
    TestPixels pixels(c.width, c.height);
    const TestPixels before = pixels;
    mirrorPixelRows(pixels.view());
    // Rows stay where they are; only the column is reversed, so an odd width leaves its middle
    // column in place.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(pixels.at(y, x), before.at(y, c.width - 1 - x)) << y << "," << x;
    EXPECT_TRUE(pixels.guardIntact());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TurnSizes, kSizes, sizeCaseName);

TEST(TurnPixels, TheTwoByThreeExampleOfTheRule) {
    // W 2, H 3: counter-clockwise the top-left becomes the source's top-right, clockwise the
    // source's bottom-left.
    TestPixels source(2, 3);
    TestPixels ccw(3, 2);
    TestPixels cw(3, 2);
    ASSERT_TRUE(turnPixels90(source.view(), ccw.view(), ETurn::counterClockwise));
    ASSERT_TRUE(turnPixels90(source.view(), cw.view(), ETurn::clockwise));
    EXPECT_EQ(ccw.at(0, 0), source.at(0, 1));
    EXPECT_EQ(cw.at(0, 0), source.at(2, 0));
}

TEST(TurnPixels, AWronglyShapedDestinationIsRefusedUntouched) {
    TestPixels source(4, 3);
    // A source 4 wide and 3 high needs a destination 3 wide and 4 high. The first shape is wrong
    // in both directions, the second only in width and the third only in height, so checking one
    // side alone would let a case through.
    for (const tSizeCase& shape : {tSizeCase{"same", 4, 3}, tSizeCase{"too_wide", 4, 4}, tSizeCase{"too_low", 3, 3}}) {
        TestPixels destination(shape.width, shape.height);
        const TestPixels before = destination;
        EXPECT_FALSE(turnPixels90(source.view(), destination.view(), ETurn::clockwise)) << shape.name;
        EXPECT_TRUE(destination == before) << shape.name;
    }
}

TEST(TurnPixels, EmptyViewsTurnToNothing) {
    TestPixels empty(0, 0);
    // Source and destination may be the same view here because there is no pixel to overwrite.
    EXPECT_TRUE(turnPixels90(empty.view(), empty.view(), ETurn::clockwise));
    TestPixels noRows(3, 0);
    TestPixels noColumns(0, 3);
    // A source 3 wide and 0 high asks for a destination 0 wide and 3 high, so the shape rule still
    // holds and the call succeeds.
    EXPECT_TRUE(turnPixels90(noRows.view(), noColumns.view(), ETurn::counterClockwise));
    turnPixels180(noRows.view());
    turnPixels180(noColumns.view());
    mirrorPixelRows(noRows.view());
    mirrorPixelRows(noColumns.view());
    // Without pixels the whole buffer counts as guard, so a single written byte would be found.
    EXPECT_TRUE(noRows.guardIntact());
    EXPECT_TRUE(noColumns.guardIntact());
}

struct tGreyCase {
    const char* name;
    UInt8 red, green, blue;
    UInt8 grey;
};

class GreyValues : public testing::TestWithParam<tGreyCase> {};

TEST_P(GreyValues, FollowTheWeightedSum) {
    const tGreyCase& c = GetParam();
    EXPECT_EQ(greyValue(c.red, c.green, c.blue), c.grey);
    TestPixels pixels(3, 2);
    // The alpha 0x5A differs from both 0 and 255, so a kernel that clears alpha or makes it opaque
    // fails.
    pixels.fill(0x5A000000u | UInt32(c.red) << 16 | UInt32(c.green) << 8 | c.blue);
    greyPixels(pixels.view());
    // The multiplication repeats the grey in all three colour bytes: 76 is 0x4C, which gives
    // 0x5A4C4C4C.
    const UInt32 expected = 0x5A000000u | UInt32(c.grey) * 0x010101u;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixels.at(y, x), expected);
    EXPECT_TRUE(pixels.guardIntact());
}

// Green, red and blue alone give 150 + 76 + 28 = 254, yet white gives 255. The fractions must
// therefore be added up before the sum becomes a whole number; converting each term on its own
// would lose one.
INSTANTIATE_TEST_SUITE_P(Colours, GreyValues,
                         testing::Values(tGreyCase{"white", 255, 255, 255, 255}, tGreyCase{"black", 0, 0, 0, 0},
                                         tGreyCase{"green", 0, 255, 0, 150}, tGreyCase{"red", 255, 0, 0, 76},
                                         tGreyCase{"blue", 0, 0, 255, 28},
                                         // Decided by adding red and blue first.
                                         tGreyCase{"sum_order", 1, 7, 187, 24},
                                         // Decided by single precision (double gives 6).
                                         tGreyCase{"single_precision", 0, 7, 17, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackedBuffers, RGBLeavesOutAlphaAndRowPadding) {
    TestPixels pixels(3, 2);
    // Six pixels take 18 bytes; the nineteenth is a sentinel that shows whether the kernel writes
    // past the packed data.
    std::vector<UInt8> buffer(3 * 2 * 3 + 1, 0xAB);
    packPixelsAsRGB(pixels.view(), buffer.data());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const UInt32 word = pixels.at(y, x);
            // Pixels follow each other without gaps between rows, so (1, 0) is pixel 3 and starts
            // at byte 9.
            const std::size_t at = std::size_t(y * 3 + x) * 3;
            EXPECT_EQ(buffer[at], UInt8(word >> 16));
            EXPECT_EQ(buffer[at + 1], UInt8(word >> 8));
            EXPECT_EQ(buffer[at + 2], UInt8(word));
        }
    EXPECT_EQ(buffer.back(), 0xAB);
}

TEST(PackedBuffers, RGBInKeepsEachPixelsAlpha) {
    TestPixels pixels(3, 2);
    const TestPixels before = pixels;
    std::vector<UInt8> buffer(3 * 2 * 3);
    // The values run from 1 to 17 * 13 + 1 = 222 without wrapping, so all 18 bytes differ and a
    // swapped channel or pixel shows.
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = UInt8(i * 13 + 1);
    unpackRGBToPixels(buffer.data(), pixels.view());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const std::size_t at = std::size_t(y * 3 + x) * 3;
            const UInt32 rgb = UInt32(buffer[at]) << 16 | UInt32(buffer[at + 1]) << 8 | buffer[at + 2];
            EXPECT_EQ(pixels.at(y, x), (before.at(y, x) & 0xFF000000u) | rgb);
        }
    EXPECT_TRUE(pixels.guardIntact());
}

TEST(PackedBuffers, ARGBRoundTripsThroughPaddedRows) {
    TestPixels source(5, 3);
    std::vector<UInt8> buffer(5 * 3 * 4);
    packPixelsAsARGB(source.view(), buffer.data());
    // Packed rows are 20 bytes long while the source's are 32, so byte 20 must be the first of row
    // 1. The byte order is checked here because the round trip below would also pass if packing
    // and unpacking shared the same wrong order.
    EXPECT_EQ(buffer[4 * 5 + 0], UInt8(source.at(1, 0) >> 24)); // alpha first in memory
    EXPECT_EQ(buffer[4 * 5 + 3], UInt8(source.at(1, 0)));
    TestPixels destination(5, 3);
    // Clears the pattern, which would otherwise equal the source before anything is unpacked.
    destination.fill(0);
    unpackARGBToPixels(buffer.data(), destination.view());
    EXPECT_TRUE(destination == source);
    EXPECT_TRUE(destination.guardIntact());
}

TEST(PackedBuffers, SixteenBitSamplesGoInAsTheirHighBytesIntoPaddedRowsKeepingAlpha) {
    TestPixels pixels(3, 2);
    const TestPixels before = pixels;
    std::vector<std::uint16_t> samples(3 * 2 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t(0x0FFF + i * 0x0E31);
    unpackRGB48ToPixels(samples.data(), pixels.view());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const std::size_t at = std::size_t(y * 3 + x) * 3;
            const UInt32 rgb = UInt32(samples[at] >> 8) << 16 | UInt32(samples[at + 1] >> 8) << 8 | (samples[at + 2] >> 8);
            EXPECT_EQ(pixels.at(y, x), (before.at(y, x) & 0xFF000000u) | rgb) << y << ", " << x;
        }
    EXPECT_TRUE(pixels.guardIntact());
}

TEST(PackedBuffers, NarrowingKeepsTheFirstByteOfEachSample) {
    std::vector<UInt8> buffer = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    // The count is in samples, not bytes: 4 samples fill the 8 bytes. Byte 2 * i moves to place i
    // within the same buffer, so 0x9A goes from byte 4 to byte 2, and the last four bytes keep
    // their old values.
    narrowSamplesToBytes(buffer.data(), 4);
    EXPECT_EQ(buffer, (std::vector<UInt8>{0x12, 0x56, 0x9A, 0xDE, 0x9A, 0xBC, 0xDE, 0xF0}));
}

} // namespace
