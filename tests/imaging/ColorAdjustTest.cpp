/*
 * Checks colour adjustment and sepia toning from the single byte up to whole offscreens. Six small
 * values, or three strengths for sepia, are turned into one 256-entry table per channel, and
 * pixels are then mapped through these tables. The first tests compare table entries with numbers
 * worked out by hand; later ones use the same table builders to compute what an offscreen should
 * hold. Three globals link the tests to the code: myLUT keeps the tables of the last adjustment,
 * so it is read after the call it belongs to, gOldTimePhotoSource supplies the old-time settings,
 * and the job pool has to be started and stopped.
 */
#include "imaging/ColorAdjust.h"

#include "TestPixels.h"
#include "TestWorlds.h"
#include "imaging/Offscreen.h"
#include "imaging/TransformPixels.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/Memory.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using vorn::tChannelTables;

namespace {

// The values index the tables and the channelValue array directly, so the order must stay red,
// green, blue.
enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };

// ---- The adjusted byte ----

struct tByteCase {
    const char* name;
    myImageColorAdjustInfo values;
    Channel channel;
    UInt8 in;
    UInt8 out;
};
// Without this, GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const tByteCase& c, std::ostream* os) { *os << c.name; }

class AdjustedByteTests : public testing::TestWithParam<tByteCase> {};

// Checks the same number by two routes, the prepared table and the function for a single byte, so
// that the two cannot drift apart.
TEST_P(AdjustedByteTests, TableHoldsTheFormulaValue) {
    const tByteCase& c = GetParam();
    tChannelTables tables;
    ASSERT_TRUE(vorn::buildColorAdjustTables(c.values, tables));
    EXPECT_EQ(int(tables[c.channel][c.in]), int(c.out));

    // A byte is affected by the value of its own channel plus dark, light and gamma, which are
    // common to the three channels.
    const short channelValue[3] = {c.values.red, c.values.green, c.values.blue};
    unsigned char byte = c.in;
    // The byte is passed by reference and replaced; the return value is just the status.
    EXPECT_EQ(getNewByteValueLUT(byte, channelValue[c.channel], c.values.dark, c.values.light, c.values.gamma), 0);
    EXPECT_EQ(int(byte), int(c.out));
}

// A full 32 shifts one end of the line by 64 levels. Blue down scales by 191 / 255, so 128 gives
// 95.9 and, with 0.5 added, 96. Dark shifts the black end and holds white: at 32 the line runs
// from -64 to 255, and 128 gives 319 * 128 / 255 - 64 = 96.1. Full gamma fits a square, 255 * (128
// / 255)^2 = 64.3, and half gamma gives 96, midway between 128 and 64.
INSTANTIATE_TEST_SUITE_P(Values, AdjustedByteTests,
                         testing::Values(
                             // (255 + 64) * 200 / 255 + 0.5, truncated.
                             tByteCase{"red_up_full", {32, 0, 0, 0, 0, 0}, kRed, 200, 250},
                             tByteCase{"red_up_full_clamped", {32, 0, 0, 0, 0, 0}, kRed, 210, 255},
                             tByteCase{"red_up_leaves_green", {32, 0, 0, 0, 0, 0}, kGreen, 200, 200},
                             tByteCase{"red_down_full", {-32, 0, 0, 0, 0, 0}, kRed, 255, 191},
                             tByteCase{"red_down_black_stays", {-32, 0, 0, 0, 0, 0}, kRed, 0, 0},
                             tByteCase{"green_up_full", {0, 32, 0, 0, 0, 0}, kGreen, 200, 250},
                             tByteCase{"blue_down_full", {0, 0, -32, 0, 0, 0}, kBlue, 128, 96},
                             // y = -20 is not raised by 0.5 and clamps to 0.
                             tByteCase{"dark_black", {0, 0, 0, 10, 0, 0}, kRed, 0, 0},
                             tByteCase{"dark_white", {0, 0, 0, 10, 0, 0}, kBlue, 255, 255},
                             tByteCase{"dark_full_mid", {0, 0, 0, 32, 0, 0}, kGreen, 128, 96},
                             tByteCase{"dark_down_lifts_black", {0, 0, 0, -32, 0, 0}, kRed, 0, 64},
                             tByteCase{"dark_down_white", {0, 0, 0, -32, 0, 0}, kRed, 255, 255},
                             tByteCase{"light_up_full", {0, 0, 0, 0, 32, 0}, kRed, 100, 125},
                             tByteCase{"light_down_full", {0, 0, 0, 0, -32, 0}, kGreen, 255, 191},
                             tByteCase{"gamma_up_full", {0, 0, 0, 0, 0, 32}, kRed, 128, 64},
                             tByteCase{"gamma_down_full", {0, 0, 0, 0, 0, -32}, kRed, 64, 128},
                             tByteCase{"gamma_half", {0, 0, 0, 0, 0, 16}, kBlue, 128, 96},
                             tByteCase{"gamma_keeps_white", {0, 0, 0, 0, 0, 32}, kGreen, 255, 255},
                             tByteCase{"every_value_up", {32, 32, 32, 32, 32, 32}, kRed, 1, 0},
                             tByteCase{"every_value_down", {-32, -32, -32, -32, -32, -32}, kRed, 0, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdjustedByte, AllZeroLeavesEveryByte) {
    tChannelTables tables;
    // An empty record means six zeros. The result must be exact for each of the 768 entries, so
    // the rounding may not move a single level.
    ASSERT_TRUE(vorn::buildColorAdjustTables({}, tables));
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(int(tables[c][v]), v) << "channel " << c;
}

// The byte formula takes any values without leaving 0 ... 255.
TEST(AdjustedByte, ExtremeValuesStayInRange) {
    // -33 and 33 lie just past the accepted range, and the other two are the ends of a short. The
    // single-byte functions take them and answer 0, whereas buildColorAdjustTables refuses such
    // values.
    for (short value : {short(-32768), short(-33), short(33), short(32767)}) {
        for (int v : {0, 1, 128, 254, 255}) {
            unsigned char byte = UInt8(v);
            EXPECT_EQ(getNewByteValueLUT(byte, value, value, value, value), 0);
            unsigned char other = UInt8(v);
            EXPECT_EQ(getNewByteValue(&other, value, 0, 0, value), 0);
        }
    }
    // The pointer form can be given no byte at all, and that is its one refusal here.
    EXPECT_EQ(getNewByteValue(nullptr, 0, 0, 0, 0), -1);
}

TEST(ColorAdjustRange, AcceptsMinus32To32) {
    EXPECT_FALSE(checkColorAdjRange(-33));
    EXPECT_TRUE(checkColorAdjRange(-32));
    EXPECT_TRUE(checkColorAdjRange(0));
    EXPECT_TRUE(checkColorAdjRange(32));
    EXPECT_FALSE(checkColorAdjRange(33));
    // -32768 has no positive counterpart in a short, so a range check that stored the absolute
    // value in a short would let it through.
    EXPECT_FALSE(checkColorAdjRange(-32768));
}

struct tRefusedCase {
    const char* name;
    myImageColorAdjustInfo values;
};
void PrintTo(const tRefusedCase& c, std::ostream* os) { *os << c.name; }

// Each row puts a single field out of range, in the order red, green, blue, dark, light, gamma, so
// leaving out the check of one field fails its own row. The list serves the table, buffer and
// offscreen tests alike.
const tRefusedCase kRefused[] = {
    {"red", {33, 0, 0, 0, 0, 0}},        {"green", {0, 33, 0, 0, 0, 0}},  {"blue", {0, 0, -33, 0, 0, 0}},
    {"dark", {0, 0, 0, 33, 0, 0}},       {"light", {0, 0, 0, 0, -33, 0}}, {"gamma", {0, 0, 0, 0, 0, 33}},
    {"lowest", {0, 0, 0, 0, 0, -32768}},
};

class RefusedValues : public testing::TestWithParam<tRefusedCase> {};

TEST_P(RefusedValues, RefuseTheTables) {
    tChannelTables tables;
    // A marker at an arbitrary place: a refused build must leave the tables of the caller as they
    // were, not half filled.
    tables[0][7] = 99;
    EXPECT_FALSE(vorn::buildColorAdjustTables(GetParam().values, tables));
    EXPECT_EQ(tables[0][7], 99);
}

TEST_P(RefusedValues, LeaveTheRGBBufferAlone) {
    const myImageColorAdjustInfo& v = GetParam().values;
    // Six bytes are two whole pixels, a size that is accepted, so the refusal can come from the
    // values alone.
    Handle buffer = NewHandle(6);
    for (int i = 0; i < 6; ++i)
        (*buffer)[i] = char(100 + i);
    EXPECT_EQ(upd2500ColorAdjustRGBHandle(buffer, v.red, v.green, v.blue, v.dark, v.light, v.gamma), -1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((*buffer)[i], char(100 + i));
    DisposeHandle(buffer);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, RefusedValues, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The packed RGB buffer ----

TEST(RGBBuffer, EachByteThroughItsChannelTable) {
    Handle buffer = NewHandle(6);
    const UInt8 bytes[6] = {200, 200, 200, 100, 0, 255};
    std::copy(bytes, bytes + 6, reinterpret_cast<UInt8*>(*buffer));
    // Red 32 scales by 319 / 255 and blue -32 by 191 / 255: red 200 becomes 250 and 100 becomes
    // 125, while blue 200 becomes 150 and 255 becomes 191. Green is 0 and passes unchanged.
    EXPECT_EQ(upd2500ColorAdjustRGBHandle(buffer, 32, 0, -32, 0, 0, 0), 0);
    const auto* out = reinterpret_cast<const UInt8*>(*buffer);
    EXPECT_EQ(out[0], 250);
    EXPECT_EQ(out[1], 200);
    EXPECT_EQ(out[2], 150);
    EXPECT_EQ(out[3], 125);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[5], 191);
    // The table of the last adjustment stays in the global.
    EXPECT_EQ(myLUT[0][200], 250);
    EXPECT_EQ(myLUT[2][255], 191);
    DisposeHandle(buffer);
}

TEST(RGBBuffer, RefusesMissingEmptyAndUnevenBuffers) {
    EXPECT_EQ(upd2500ColorAdjustRGBHandleLUT(nullptr, 1, 0, 0, 0, 0, 0), -1);
    Handle empty = NewHandle(0);
    EXPECT_EQ(upd2500ColorAdjustRGBHandleLUT(empty, 1, 0, 0, 0, 0, 0), -1);
    DisposeHandle(empty);
    // Four bytes are one pixel and a remainder. The buffer is refused as a whole: had the first
    // pixel been adjusted, its red would read 250.
    Handle uneven = NewHandle(4);
    std::fill(*uneven, *uneven + 4, char(200));
    EXPECT_EQ(upd2500ColorAdjustRGBHandleLUT(uneven, 32, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(UInt8((*uneven)[0]), 200);
    DisposeHandle(uneven);
}

TEST(RGBBuffer, KeepsTheHandleState) {
    Handle buffer = NewHandle(3);
    // The state holds the lock and purge flags of the handle. A routine that locks the block for
    // its work has to put them back, because the caller may depend on them.
    const SInt8 before = HGetState(buffer);
    EXPECT_EQ(upd2500ColorAdjustRGBHandle(buffer, 1, 2, 3, 0, 0, 0), 0);
    EXPECT_EQ(HGetState(buffer), before);
    DisposeHandle(buffer);
}

// ---- The in-place kernel ----

// The adjustment as the RGB-buffer route makes it: packed, adjusted, unpacked.
void adjustThroughRGBBuffer(const vorn::tPixelView& view, const myImageColorAdjustInfo& v) {
    // Three bytes a pixel without row padding. The cast comes first so that the product is
    // computed in size_t and not in int.
    Handle buffer = NewHandle(std::size_t(view.width) * view.height * 3);
    // Alpha has no place in the packed buffer; unpacking later writes the colours back into the
    // same view.
    vorn::packPixelsAsRGB(view, reinterpret_cast<UInt8*>(*buffer));
    ASSERT_EQ(upd2500ColorAdjustRGBHandle(buffer, v.red, v.green, v.blue, v.dark, v.light, v.gamma), 0);
    vorn::unpackRGBToPixels(reinterpret_cast<const UInt8*>(*buffer), view);
    DisposeHandle(buffer);
}

TEST(ChannelTables, InPlaceMatchesTheRGBBufferRoute) {
    const myImageColorAdjustInfo values{12, -7, 30, 5, -3, -20};
    // Both images start out equal, which the comparison at the end relies on. An odd width leaves
    // a remainder for a kernel that takes several pixels at once.
    TestPixels inPlace(37, 23), packed(37, 23);
    tChannelTables tables;
    ASSERT_TRUE(vorn::buildColorAdjustTables(values, tables));
    // Source and destination may be the same view, since each pixel depends on nothing but itself.
    vorn::applyChannelTables(tables, inPlace.view(), inPlace.view());
    adjustThroughRGBBuffer(packed.view(), values);
    EXPECT_TRUE(inPlace == packed);
    // The guard lies outside the image, so this catches writes past the rows that comparing pixels
    // would miss.
    EXPECT_TRUE(inPlace.guardIntact());
}

TEST(ChannelTables, KeepTheDestinationAlpha) {
    TestPixels source(5, 4), destination(5, 4);
    // One fixed word replaces the destination's contents, so its alpha 0x7F can be told from the
    // source's, and the colours found later must come from the call.
    destination.fill(0x7F000000);
    tChannelTables tables;
    ASSERT_TRUE(vorn::buildColorAdjustTables({32, 0, 0, 0, 0, 0}, tables));
    vorn::applyChannelTables(tables, source.view(), destination.view());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const UInt32 in = source.at(y, x), out = destination.at(y, x);
            EXPECT_EQ(out >> 24, 0x7Fu);
            EXPECT_EQ((out >> 16) & 0xFF, tables[0][(in >> 16) & 0xFF]);
            // Green and blue have the value 0, so their tables map each byte to itself.
            EXPECT_EQ((out >> 8) & 0xFF, (in >> 8) & 0xFF);
            EXPECT_EQ(out & 0xFF, in & 0xFF);
        }
    }
    EXPECT_TRUE(destination.guardIntact());
    EXPECT_TRUE(source.guardIntact());
}

// One destination differs in width alone and the other in height alone, so both comparisons are
// needed to pass. The kernel returns nothing, and the unchanged copies are the sole sign of the
// refusal.
TEST(ChannelTables, DifferentSizesWriteNothing) {
    TestPixels source(5, 4), wider(6, 4), taller(5, 5);
    const TestPixels widerBefore = wider, tallerBefore = taller;
    tChannelTables tables;
    ASSERT_TRUE(vorn::buildColorAdjustTables({32, 32, 32, 0, 0, 0}, tables));
    vorn::applyChannelTables(tables, source.view(), wider.view());
    vorn::applyChannelTables(tables, source.view(), taller.view());
    EXPECT_TRUE(wider == widerBefore);
    EXPECT_TRUE(taller == tallerBefore);
}

TEST(ChannelTables, EmptyViewsAreFine) {
    tChannelTables tables;
    ASSERT_TRUE(vorn::buildColorAdjustTables({}, tables));
    // A view with nothing in it, next to one below that has a width but no rows; neither may lead
    // to a read or a write.
    const vorn::tPixelView none{};
    vorn::applyChannelTables(tables, none, none);
    TestPixels noRows(5, 0);
    vorn::applyChannelTables(tables, noRows.view(), noRows.view());
    EXPECT_TRUE(noRows.guardIntact());
}

// Cut into slices for the job pool, the result is the one of a single pass.
TEST(ChannelTables, SlicedOnThePoolMatchesOnePass) {
    // The pool has to run before the tables are applied, otherwise this test would not exercise
    // the slices.
    ASSERT_EQ(MPJobs_Init(), noErr);
    const myImageColorAdjustInfo values{-9, 14, 3, -2, 8, 11};
    TestPixels sliced(400, 300), packed(400, 300);
    tChannelTables tables;
    ASSERT_TRUE(vorn::buildColorAdjustTables(values, tables));
    vorn::applyChannelTables(tables, sliced.view(), sliced.view());
    // The packed route serves as the reference, as in the small test above, now with 120000
    // pixels.
    adjustThroughRGBBuffer(packed.view(), values);
    EXPECT_TRUE(sliced == packed);
    EXPECT_TRUE(sliced.guardIntact());
    // Stopped again so that later tests in the same program do not find a running pool.
    MPJobs_Stop();
}

// ---- Sepia curves ----

struct tCurveCase {
    const char* name;
    double strength;
    UInt8 in;
    UInt8 out;
};
void PrintTo(const tCurveCase& c, std::ostream* os) { *os << c.name; }

class SepiaCurveTests : public testing::TestWithParam<tCurveCase> {};

TEST_P(SepiaCurveTests, FollowThePowerCurve) {
    const tCurveCase& c = GetParam();
    tChannelTables curves;
    // One call covers both signs: red takes the strength, blue its opposite, and green 0, which
    // must leave each byte as it is.
    ASSERT_TRUE(vorn::buildSepiaCurves(c.strength, 0.0, -c.strength, curves));
    EXPECT_EQ(int(curves[0][c.in]), int(c.out));
    EXPECT_EQ(int(curves[1][c.in]), int(c.in));
}

// Bytes are divided by 256, so 128 is exactly 0.5 while white is 255 / 256, just below 1. That is
// why nearly_full_down_white loses a level: 256 * (255 / 256)^1.999 + 0.5 is 254.5, cut to 254. An
// upward strength s uses the exponent 1 / (1 + s), a downward one 1 + |s|.
INSTANTIATE_TEST_SUITE_P(Strengths, SepiaCurveTests,
                         testing::Values(tCurveCase{"none_mid", 0.0, 128, 128}, tCurveCase{"none_white", 0.0, 255, 255},
                                         // 256 * 0.5^(1 / 1.5) + 0.5 = 161.8.
                                         tCurveCase{"half_up", 0.5, 128, 161},
                                         // 256 * 0.5^1.5 + 0.5 = 91.0.
                                         tCurveCase{"half_down", -0.5, 128, 91},
                                         tCurveCase{"nearly_full_up_white", 0.999, 255, 255},
                                         tCurveCase{"nearly_full_up_black", 0.999, 0, 0},
                                         tCurveCase{"nearly_full_down_white", -0.999, 255, 254}),
                         [](const auto& info) { return std::string(info.param.name); });

// Strengths must lie strictly between -1 and 1. NaN is in the list because each ordered comparison
// with it is false, so a check that merely looks for values too large or too small would accept
// it.
TEST(SepiaCurves, RefuseWholeStrengths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double refused : {1.0, -1.0, 1.5, -7.0, nan, std::numeric_limits<double>::infinity()}) {
        UInt8 bytes[3] = {10, 20, 30};
        // The refused strength is green's, between two valid ones, so the check has to look at
        // more than the first.
        EXPECT_EQ(SCadjustRGB(bytes, 3, 0.0, refused, 0.0), -1) << refused;
        EXPECT_EQ(bytes[1], 20);
    }
    UInt8 bytes[3] = {128, 128, 128};
    // Byte 128 at strengths 0.5, 0 and -0.5 gives the numbers of the curve cases above: 161, 128
    // and 91.
    EXPECT_EQ(SCadjustRGB(bytes, 3, 0.5, 0.0, -0.5), 0);
    EXPECT_EQ(bytes[0], 161);
    EXPECT_EQ(bytes[1], 128);
    EXPECT_EQ(bytes[2], 91);
}

TEST(SepiaCurves, CurveRoutineRefusals) {
    UInt8 curve[256];
    // The inverted curve changes every byte value, so a mapped byte can always be told from one
    // left alone.
    for (int v = 0; v < 256; ++v)
        curve[v] = UInt8(255 - v);
    UInt8 bytes[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(SCcurveRGB(nullptr, 3, curve, curve, curve, 3), -1);
    EXPECT_EQ(SCcurveRGB(bytes, 3, nullptr, curve, curve, 3), -1);
    // A stride of 2 cannot hold the three bytes of a group, and in the next call 7 bytes do not
    // divide into strides of 3. Both are refused before the first byte is mapped.
    EXPECT_EQ(SCcurveRGB(bytes, 2, curve, curve, curve, 2), -1);
    EXPECT_EQ(SCcurveRGB(bytes, 7, curve, curve, curve, 3), -1);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(SCcurveRGB(bytes, 9, curve, curve, curve, 3), 0);
    EXPECT_EQ(bytes[0], 255);
    // The last byte, 8, becomes 255 - 8 = 247, which shows that the third group was reached.
    EXPECT_EQ(bytes[8], 247);
}

// A wider stride still moves three bytes at a time: 8 bytes with stride 4 map two groups.
TEST(SepiaCurves, StrideCountsDownTheBytes) {
    // Adding 1 makes repeats visible: a byte mapped twice would read 2. The entry for 255 wraps to
    // 0 but is not used here.
    UInt8 curve[256];
    for (int v = 0; v < 256; ++v)
        curve[v] = UInt8(v + 1);
    UInt8 bytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SCcurveRGB(bytes, 8, curve, curve, curve, 4), 0);
    const UInt8 expected[8] = {1, 1, 1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << i;
}

// ---- Offscreens ----

UInt32 channel(UInt32 word, int shift) { return (word >> shift) & 0xFF; }

// Offscreens with padded rows; the messages shown are recorded.
class ColorAdjustOffscreen : public ImagingTest {};

// The expected colours are read from myLUT after the call, which therefore has to be the last
// adjustment made. Green has the value 0 and is compared with the original bytes instead.
TEST_F(ColorAdjustOffscreen, AdjustsInPlaceKeepingAlpha) {
    const tOwnedOffscreen image = makeTestWorld(9, 7);
    const std::vector<UInt32> before = worldPixels(image.get());
    EXPECT_TRUE(ApplyColorSettingsToOffscreen(image.get(), {32, 0, -32, 0, 0, 0}, image.get()));
    const std::vector<UInt32> after = worldPixels(image.get());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i] >> 24, before[i] >> 24);
        EXPECT_EQ(channel(after[i], 16), myLUT[0][channel(before[i], 16)]);
        EXPECT_EQ(channel(after[i], 8), channel(before[i], 8));
        EXPECT_EQ(channel(after[i], 0), myLUT[2][channel(before[i], 0)]);
    }
    // A successful adjustment is silent; messages are for errors.
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(rowPaddingUntouched(image.get()));
}

TEST_F(ColorAdjustOffscreen, AllZeroOnItselfTouchesNothing) {
    const tOwnedOffscreen image = makeTestWorld(4, 3);
    const std::vector<UInt32> before = worldPixels(image.get());
    EXPECT_TRUE(ApplyColorSettingsToOffscreen(image.get(), {}, image.get()));
    EXPECT_EQ(worldPixels(image.get()), before);
    // With nothing to adjust and the same pointer on both sides, the call answers true without
    // needing an offscreen, so even a null pair is accepted. With any value set, null is an error,
    // as MissingOffscreenIsReported shows.
    EXPECT_TRUE(ApplyColorSettingsToOffscreen(nullptr, {}, nullptr));
}

// A separate destination receives the source's colours even when there is nothing to adjust.
TEST_F(ColorAdjustOffscreen, AllZeroWritesASeparateDestination) {
    const tOwnedOffscreen source = makeTestWorld(4, 3), destination = makeTestWorld(4, 3);
    // Clears the colours that makeTestWorld put there. Otherwise a destination that was never
    // written could already equal the source.
    fillWorld(destination.get(), 0x80000000);
    EXPECT_TRUE(ApplyColorSettingsToOffscreen(source.get(), {}, destination.get()));
    const std::vector<UInt32> in = worldPixels(source.get()), out = worldPixels(destination.get());
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[i], 0x80000000u | (in[i] & 0x00FFFFFF));
    EXPECT_TRUE(rowPaddingUntouched(destination.get()));
}

class RefusedOnOffscreen : public ColorAdjustOffscreen, public testing::WithParamInterface<tRefusedCase> {};

// Tried in place and into a second offscreen, because the two could take different paths. No
// message appears: an out-of-range value is answered with false alone.
TEST_P(RefusedOnOffscreen, AnswerFalseAndWriteNothing) {
    const tOwnedOffscreen source = makeTestWorld(4, 3), destination = makeTestWorld(4, 3);
    const std::vector<UInt32> sourceBefore = worldPixels(source.get()),
                              destinationBefore = worldPixels(destination.get());
    EXPECT_FALSE(ApplyColorSettingsToOffscreen(source.get(), GetParam().values, source.get()));
    EXPECT_FALSE(ApplyColorSettingsToOffscreen(source.get(), GetParam().values, destination.get()));
    EXPECT_EQ(worldPixels(source.get()), sourceBefore);
    EXPECT_EQ(worldPixels(destination.get()), destinationBefore);
    EXPECT_TRUE(shown().empty());
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, RefusedOnOffscreen, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorAdjustOffscreen, DifferentSizesWriteNothing) {
    // Both images have 12 pixels, so comparing areas would not be enough; width and height have to
    // match one by one.
    const tOwnedOffscreen source = makeTestWorld(4, 3), destination = makeTestWorld(3, 4);
    const std::vector<UInt32> before = worldPixels(destination.get());
    EXPECT_FALSE(ApplyColorSettingsToOffscreen(source.get(), {5, 0, 0, 0, 0, 0}, destination.get()));
    EXPECT_FALSE(ConvertOffscreenToSepia(source.get(), {40, 0, 0, 0, 0, 0}, destination.get()));
    EXPECT_EQ(worldPixels(destination.get()), before);
}

TEST_F(ColorAdjustOffscreen, MissingOffscreenIsReported) {
    const tOwnedOffscreen image = makeTestWorld(2, 2);
    // The record must hold a value other than 0, or the all-zero shortcut could come into play
    // before the missing image is noticed.
    EXPECT_FALSE(ApplyColorSettingsToOffscreen(nullptr, {1, 0, 0, 0, 0, 0}, image.get()));
    EXPECT_FALSE(ApplyColorSettingsToOffscreen(image.get(), {1, 0, 0, 0, 0, 0}, nullptr));
    EXPECT_FALSE(ConvertOffscreenToSepia(nullptr, {1, 0, 0, 0, 0, 0}, image.get()));
    // The same message, index 2, appears for a missing source and a missing destination, and for
    // adjustment and sepia alike.
    const std::vector<std::string> expected = ShownMessages::entries(4101, {2, 2, 2});
    EXPECT_EQ(shown(), expected);
}

TEST_F(ColorAdjustOffscreen, SepiaTonesByTheCurves) {
    const tOwnedOffscreen source = makeTestWorld(6, 5), destination = makeTestWorld(6, 5);
    fillWorld(destination.get(), 0x80000000);
    EXPECT_TRUE(ConvertOffscreenToSepia(source.get(), {43, -9, -31, 0, 0, 0}, destination.get()));
    tChannelTables curves;
    // The record holds strengths in hundredths, so 43 becomes 0.43. The limit of 32 for colour
    // adjustment does not apply to sepia.
    ASSERT_TRUE(vorn::buildSepiaCurves(0.43, -0.09, -0.31, curves));
    const std::vector<UInt32> in = worldPixels(source.get()), out = worldPixels(destination.get());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i] >> 24, 0x80u);
        EXPECT_EQ(channel(out[i], 16), curves[0][channel(in[i], 16)]);
        EXPECT_EQ(channel(out[i], 8), curves[1][channel(in[i], 8)]);
        EXPECT_EQ(channel(out[i], 0), curves[2][channel(in[i], 0)]);
    }
    EXPECT_TRUE(rowPaddingUntouched(destination.get()));
}

// Dark, light and gamma only count in the all-zero test: strengths 0 map every byte to itself.
TEST_F(ColorAdjustOffscreen, SepiaWithOnlyDarkKeepsTheColours) {
    const tOwnedOffscreen image = makeTestWorld(4, 3);
    const std::vector<UInt32> before = worldPixels(image.get());
    // The record is not all zero, so the toning really runs, with curves that change nothing.
    EXPECT_TRUE(ConvertOffscreenToSepia(image.get(), {0, 0, 0, 5, 0, 0}, image.get()));
    EXPECT_EQ(worldPixels(image.get()), before);
}

// The all-zero note is a diagnostic: it never reaches the operator.
TEST_F(ColorAdjustOffscreen, SepiaAllZeroShowsNothing) {
    const tOwnedOffscreen image = makeTestWorld(4, 3), destination = makeTestWorld(4, 3);
    EXPECT_TRUE(ConvertOffscreenToSepia(image.get(), {}, image.get()));
    // A separate destination still has to receive the source's colours, even though there is
    // nothing to tone.
    EXPECT_TRUE(ConvertOffscreenToSepia(image.get(), {}, destination.get()));
    EXPECT_TRUE(shown().empty());
    const std::vector<UInt32> in = worldPixels(image.get()), out = worldPixels(destination.get());
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[i] & 0x00FFFFFF, in[i] & 0x00FFFFFF);
}

struct tSepiaRefusal {
    const char* name;
    myImageColorAdjustInfo values;
};
void PrintTo(const tSepiaRefusal& c, std::ostream* os) { *os << c.name; }

class SepiaRefused : public ColorAdjustOffscreen, public testing::WithParamInterface<tSepiaRefusal> {};

// The separate destination and the in-place call are both checked, so the strengths have to be
// judged before the first pixel is written.
TEST_P(SepiaRefused, AnswersFalseAndWritesNothing) {
    const tOwnedOffscreen source = makeTestWorld(4, 3), destination = makeTestWorld(4, 3);
    const std::vector<UInt32> before = worldPixels(destination.get()), sourceBefore = worldPixels(source.get());
    EXPECT_FALSE(ConvertOffscreenToSepia(source.get(), GetParam().values, destination.get()));
    EXPECT_FALSE(ConvertOffscreenToSepia(source.get(), GetParam().values, source.get()));
    EXPECT_EQ(worldPixels(destination.get()), before);
    EXPECT_EQ(worldPixels(source.get()), sourceBefore);
}

// Divided by 100, the first two become 1.0 and -1.0, the nearest whole strengths on each side that
// are refused. The last one is the lowest short.
INSTANTIATE_TEST_SUITE_P(Strengths, SepiaRefused,
                         testing::Values(tSepiaRefusal{"red_full", {100, 0, 0, 0, 0, 0}},
                                         tSepiaRefusal{"green_full_down", {0, -100, 0, 0, 0, 0}},
                                         tSepiaRefusal{"blue_beyond", {0, 0, 250, 0, 0, 0}},
                                         tSepiaRefusal{"lowest", {-32768, 0, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Grey plus sepia, and the old-time photo ----

UInt32 greyToned(UInt32 word, const tChannelTables& curves) {
    // The three curves are read at the same grey level, so the tint depends on brightness alone
    // and the original hue is lost. The alpha of the word is carried over.
    const UInt8 grey = vorn::greyValue(UInt8(word >> 16), UInt8(word >> 8), UInt8(word));
    return (word & 0xFF000000u) | UInt32(curves[0][grey]) << 16 | UInt32(curves[1][grey]) << 8 | curves[2][grey];
}

TEST_F(ColorAdjustOffscreen, SepiaToneGreysTheSourceAndTonesTheDestination) {
    const tOwnedOffscreen source = makeTestWorld(6, 4), destination = makeTestWorld(6, 4);
    // Kept aside because the call turns the source itself grey; afterwards the original colours
    // can no longer be read from it.
    const std::vector<UInt32> original = worldPixels(source.get());
    EXPECT_TRUE(ConvertOffscreenToSepiaNew(source.get(), {20, 0, -20, 0, 0, 0}, destination.get(), kSepiaToneMode));
    tChannelTables curves;
    ASSERT_TRUE(vorn::buildSepiaCurves(0.2, 0.0, -0.2, curves));
    const std::vector<UInt32> grey = worldPixels(source.get()), toned = worldPixels(destination.get());
    for (std::size_t i = 0; i < original.size(); ++i) {
        const UInt32 g = vorn::greyValue(UInt8(original[i] >> 16), UInt8(original[i] >> 8), UInt8(original[i]));
        EXPECT_EQ(grey[i], (original[i] & 0xFF000000u) | g << 16 | g << 8 | g);
        // Alpha is left out of this comparison, since greyToned carries over the source's alpha
        // and the destination's is not tested here.
        EXPECT_EQ(toned[i] & 0x00FFFFFFu, greyToned(original[i], curves) & 0x00FFFFFFu);
    }
}

// A refused toning is answered false; the source stays grey.
TEST_F(ColorAdjustOffscreen, SepiaToneRefusedAnswersFalse) {
    const tOwnedOffscreen image = makeTestWorld(4, 3);
    // Strength 100 is refused, but by then the greying has already been done. A caller that needs
    // the colours after a false answer must keep its own copy.
    EXPECT_FALSE(ConvertOffscreenToSepiaNew(image.get(), {100, 0, 0, 0, 0, 0}, image.get(), kSepiaToneMode));
    for (UInt32 word : worldPixels(image.get())) {
        EXPECT_EQ(channel(word, 16), channel(word, 8));
        EXPECT_EQ(channel(word, 8), channel(word, 0));
    }
}

// Both modes must cope with a missing image. The test asks for some message but does not fix which
// one or how many.
TEST_F(ColorAdjustOffscreen, SepiaToneWithoutAnImage) {
    EXPECT_FALSE(ConvertOffscreenToSepiaNew(nullptr, {20, 0, 0, 0, 0, 0}, nullptr, kSepiaToneMode));
    EXPECT_FALSE(ConvertOffscreenToSepiaNew(nullptr, {20, 0, 0, 0, 0, 0}, nullptr, kOldTimePhotoMode));
    EXPECT_FALSE(shown().empty());
}

struct tOldTimeCase {
    const char* name;
    vorn::OldTimePhotoSource source;
    // The part of the untoned image laid back, out of 255 (the mask is 255 minus it).
    int untonedShare;
};
void PrintTo(const tOldTimeCase& c, std::ostream* os) { *os << c.name; }

// The source of the settings is a global, so TearDown removes it after each case and the next test
// starts from the factory values.
class OldTimePhoto : public ColorAdjustOffscreen, public testing::WithParamInterface<tOldTimeCase> {
protected:
    void TearDown() override { vorn::gOldTimePhotoSource.install(nullptr); }
};

TEST_P(OldTimePhoto, LaysThePartOfTheOriginalBackOverTheToning) {
    const tOldTimeCase& c = GetParam();
    vorn::gOldTimePhotoSource.install(c.source);
    // No installed source means a default-built record, and the test relies on that being what the
    // code itself falls back to.
    const vorn::tOldTimePhotoValues settings = c.source ? c.source() : vorn::tOldTimePhotoValues{};
    const tOwnedOffscreen image = makeTestWorld(5, 4);
    // The same offscreen is source and destination here, so the untoned colours needed for the mix
    // have to be saved by the call before it greys the image.
    const std::vector<UInt32> original = worldPixels(image.get());
    // The record passed in is not used by the old-time photo.
    EXPECT_TRUE(ConvertOffscreenToSepiaNew(image.get(), {1, 2, 3, 0, 0, 0}, image.get(), kOldTimePhotoMode));
    tChannelTables curves;
    ASSERT_TRUE(vorn::buildSepiaCurves(settings.color.red / 100.0, settings.color.green / 100.0,
                                       settings.color.blue / 100.0, curves));
    const std::vector<UInt32> result = worldPixels(image.get());
    // m is the weight of the toned pixel and 255 - m that of the original: 255 gives the toning
    // alone, and 0 gives the original back.
    const int m = 255 - c.untonedShare;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const UInt32 toned = greyToned(original[i], curves);
        for (int shift : {16, 8, 0}) {
            // Adding 127 before the division rounds to the nearest level. With original 200, toned
            // 100 and m = 204 the sum is 10200 + 20400 + 127 = 30727, and dividing by 255 gives
            // 120.
            const int expected =
                (int(channel(original[i], shift)) * (255 - m) + int(channel(toned, shift)) * m + 127) / 255;
            EXPECT_EQ(int(channel(result[i], shift)), expected) << "pixel " << i << " shift " << shift;
        }
    }
    EXPECT_TRUE(rowPaddingUntouched(image.get()));
}

// The opacity is the percentage of the original laid back: 20 percent of 255 is 51, which leaves
// 204 for the toning. Values outside 0 ... 100 behave like the nearest end, so 250 gives back the
// original and -5 leaves the full toning.
INSTANTIATE_TEST_SUITE_P(Opacities, OldTimePhoto,
                         testing::Values(
                             // Factory values: 20 percent gives a mask of level 204.
                             tOldTimeCase{"factory", nullptr, 255 - 204},
                             tOldTimeCase{"opacity_100_black_mask",
                                          [] {
                                              return vorn::tOldTimePhotoValues{{43, -9, -31, 0, 0, 0}, 100};
                                          },
                                          255},
                             tOldTimeCase{"opacity_0_white_mask",
                                          [] {
                                              return vorn::tOldTimePhotoValues{{43, -9, -31, 0, 0, 0}, 0};
                                          },
                                          0},
                             tOldTimeCase{"opacity_past_100",
                                          [] {
                                              return vorn::tOldTimePhotoValues{{10, 0, -10, 0, 0, 0}, 250};
                                          },
                                          255},
                             tOldTimeCase{"opacity_below_0",
                                          [] {
                                              return vorn::tOldTimePhotoValues{{10, 0, -10, 0, 0, 0}, -5};
                                          },
                                          0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorAdjustOffscreen, OldTimePhotoRefusedToningAnswersFalse) {
    // The strength that is refused comes from the installed settings. The record passed in the
    // call is empty, so it cannot be the cause of the false answer.
    vorn::gOldTimePhotoSource.install([] { return vorn::tOldTimePhotoValues{{100, 0, 0, 0, 0, 0}, 20}; });
    const tOwnedOffscreen image = makeTestWorld(4, 3);
    EXPECT_FALSE(ConvertOffscreenToSepiaNew(image.get(), {}, image.get(), kOldTimePhotoMode));
    // This fixture has no TearDown that removes the source, so it is done by hand. The check above
    // is an EXPECT, which lets the test reach this line even when it fails.
    vorn::gOldTimePhotoSource.install(nullptr);
}

} // namespace
