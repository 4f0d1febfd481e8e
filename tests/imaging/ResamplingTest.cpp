// The scaler on pixel buffers: its results against the slow model of the rules, the worked
// examples of the rules, the kernels and the scale record.

#include "imaging/ResampleBands.h"
#include "imaging/ResampleScale.h"
#include "imaging/ResamplingReference.h"
#include "imaging/ResamplingSizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// ---- whole runs against the model -------------------------------------------------------

class ResampleAgainstModel : public testing::TestWithParam<tCaseAndType> {};

TEST_P(ResampleAgainstModel, GivesTheModelsBytesAndStaysInsideTheBuffers) {
    const auto& [c, type] = GetParam();
    TestPixels source(c.srcWidth, c.srcHeight);
    bool guardIntact = false;
    const std::vector<UInt8> ours = engineResize(c, type, 1, &guardIntact);
    EXPECT_EQ(ours, referenceResize(source.view(), c.dstWidth, c.dstHeight, type));
    EXPECT_TRUE(guardIntact) << "a byte outside the pixels was written";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResampleAgainstModel,
                         testing::Combine(testing::ValuesIn(resizeCases()), testing::ValuesIn(resizeTypes())),
                         caseAndTypeName);

TEST(Resample, EqualSizesGiveTheSourceBackWhateverTheType) {
    for (scaleType type : resizeTypes()) {
        TestPixels source(9, 7);
        TestPixels destination(9, 7);
        ASSERT_EQ(vorn::resizePixels(source.view(), destination.view(), type, 1, nullptr), vorn::EResizeOutcome::done);
        EXPECT_TRUE(destination == source) << typeName(type);
    }
}

// ---- the worked examples ------------------------------------------------------------------

// A row or column of grey levels, every byte of a pixel alike.
TestPixels greyLine(const std::vector<UInt8>& levels, bool vertical) {
    const int n = int(levels.size());
    TestPixels pixels(vertical ? 1 : n, vertical ? n : 1);
    for (int i = 0; i < n; ++i)
        pixels.set(vertical ? i : 0, vertical ? 0 : i, UInt32(levels[std::size_t(i)]) * 0x01010101u);
    return pixels;
}

std::vector<UInt8> greyLevels(TestPixels& pixels) {
    std::vector<UInt8> levels;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const UInt32 word = pixels.at(y, x);
            EXPECT_EQ(word, (word & 0xFF) * 0x01010101u) << "the four bytes of a pixel were filtered differently";
            levels.push_back(UInt8(word));
        }
    return levels;
}

struct tLineCase {
    const char* name;
    scaleType type;
    std::vector<UInt8> source;
    std::vector<UInt8> expected;
};

class ResampleLine : public testing::TestWithParam<std::tuple<tLineCase, bool>> {};

TEST_P(ResampleLine, GivesTheWorkedResult) {
    const auto& [c, vertical] = GetParam();
    TestPixels source = greyLine(c.source, vertical);
    const int n = int(c.expected.size());
    TestPixels destination(vertical ? 1 : n, vertical ? n : 1);
    ASSERT_EQ(vorn::resizePixels(source.view(), destination.view(), c.type, 1, nullptr), vorn::EResizeOutcome::done);
    EXPECT_EQ(greyLevels(destination), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ResampleLine,
    testing::Combine(testing::Values(
                         // Pairs averaged: (10 * 2 + 12 * 2) / 4 and (20 * 2 + 22 * 2) / 4.
                         tLineCase{"box_4_to_2", kScaleBoxLinear, {10, 12, 20, 22}, {11, 21}},
                         // Output pixels at 0, 1/3, 2/3 and 1 of the way.
                         tLineCase{"linear_2_to_4", kScaleBoxLinear, {0, 255}, {0, 85, 170, 255}},
                         // floor(3/4) = 0 and floor(9/4) = 2.
                         tLineCase{"nearest_3_to_2", kScaleNearest, {10, 20, 30}, {10, 30}},
                         // floor(4/4) = 1 and floor(12/4) = 3.
                         tLineCase{"nearest_4_to_2", kScaleNearest, {10, 20, 30, 40}, {20, 40}},
                         tLineCase{"nearest_2_to_5", kScaleNearest, {10, 20}, {10, 10, 20, 20, 20}},
                         // A single output lies at the source's middle: half way between 0 and 200.
                         tLineCase{"lanczos3_2_to_1", kScaleLanczos3, {0, 200}, {100}},
                         tLineCase{"lanczos2_3_to_1", kScaleLanczos2, {40, 40, 40}, {40}}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<tLineCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_column" : "_row");
    });

// An exact half goes down across and up down the image, so that a reduction in both directions
// does not gain half a level on average.
TEST(Resample, BoxHalvesGoDownAcrossAndUpDown) {
    const std::vector<UInt8> levels = {10, 11, 20, 21};
    TestPixels row = greyLine(levels, false), column = greyLine(levels, true);
    TestPixels across(2, 1), down(1, 2);
    ASSERT_EQ(vorn::resizePixels(row.view(), across.view(), kScaleBoxLinear, 1, nullptr), vorn::EResizeOutcome::done);
    ASSERT_EQ(vorn::resizePixels(column.view(), down.view(), kScaleBoxLinear, 1, nullptr), vorn::EResizeOutcome::done);
    EXPECT_EQ(greyLevels(across), (std::vector<UInt8>{10, 20}));
    EXPECT_EQ(greyLevels(down), (std::vector<UInt8>{11, 21}));
}

// Overshoot at a sharp edge is cut at 0 and 255, never wrapped round.
TEST(Resample, LanczosHoldsOvershootToTheByteRange) {
    for (scaleType type : {kScaleLanczos2, kScaleLanczos3}) {
        std::vector<UInt8> step(8, 0);
        std::fill(step.begin() + 4, step.end(), 255);
        TestPixels source = greyLine(step, false);
        TestPixels destination(29, 1);
        ASSERT_EQ(vorn::resizePixels(source.view(), destination.view(), type, 1, nullptr), vorn::EResizeOutcome::done);
        const std::vector<UInt8> levels = greyLevels(destination);
        // Output x lies at source position x * 7 / 28; the edge is between 3 and 4.
        const std::vector<UInt8> dark(levels.begin(), levels.begin() + 12);
        const std::vector<UInt8> bright(levels.begin() + 17, levels.end());
        EXPECT_TRUE(std::all_of(dark.begin(), dark.end(), [](UInt8 v) { return v < 128; })) << typeName(type);
        EXPECT_TRUE(std::all_of(bright.begin(), bright.end(), [](UInt8 v) { return v > 128; })) << typeName(type);
        EXPECT_NE(std::find(dark.begin(), dark.end(), 0), dark.end());
        EXPECT_NE(std::find(bright.begin(), bright.end(), 255), bright.end());
    }
}

// ---- the kernels ----------------------------------------------------------------------------

TEST(ResampleKernels, AreOneAtZeroAndZeroOutsideTheirRadius) {
    EXPECT_EQ(lanczos2(0.0), 1.0);
    EXPECT_EQ(lanczos3(0.00005), 1.0);
    EXPECT_EQ(lanczos2(2.0001), 0.0);
    EXPECT_EQ(lanczos2(-2.5), 0.0);
    EXPECT_EQ(lanczos3(3.0001), 0.0);
    EXPECT_EQ(lanczos3(-7.0), 0.0);
    EXPECT_NEAR(lanczos3(1.0), 0.0, 1e-15);
    // sin(pi / 2) * sin(pi / 6) / (pi^2 / 12)
    EXPECT_NEAR(lanczos3(0.5), 6.0 / (3.141592653589793 * 3.141592653589793), 1e-12);
    EXPECT_NEAR(lanczos2(0.5), lanczos2(-0.5), 1e-15);
    EXPECT_LT(lanczos3(1.5), 0.0);
}

// ---- the scale record -------------------------------------------------------------------

struct tVerticalSetup {
    const char* name;
    scaleType type;
    int srcHeight, dstHeight;
    int ringRows, vAccum, vStart;
    double vWeightScale;
};

class ResampleVerticalSetup : public testing::TestWithParam<tVerticalSetup> {};

TEST_P(ResampleVerticalSetup, HoldsTheRingRowsAndCountersOfItsType) {
    const tVerticalSetup& c = GetParam();
    vorn::ScalePtr record(initScale(c.type, c.type, 4, 5, 3, c.srcHeight, c.dstHeight));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ringRows, c.ringRows);
    if (c.type <= kScaleBoxLinear)
        EXPECT_EQ(record->vAccum, c.vAccum);
    else
        EXPECT_EQ(record->vStart, c.vStart);
    EXPECT_EQ(record->vBits, 14);
    EXPECT_EQ(record->vError, 0);
    EXPECT_DOUBLE_EQ(record->vWeightScale, c.vWeightScale);
    EXPECT_EQ(record->ringRowBytes, 3 * 4);
    EXPECT_EQ(record->ringFilled, 0);
    EXPECT_EQ(record->rowsTaken, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ResampleVerticalSetup,
    testing::Values(
        // One row more than (D + H - 1) / D, so the row an output takes is always held.
        tVerticalSetup{"nearest_reduction", kScaleNearest, 10, 4, 4, 10, 0, 4.0 / 10},
        tVerticalSetup{"nearest_enlargement", kScaleNearest, 4, 10, 3, 4, 0, 1.0},
        tVerticalSetup{"box_reduction", kScaleBoxLinear, 10, 4, 4, 4, 0, 4.0 / 10},
        tVerticalSetup{"linear_enlargement", kScaleBoxLinear, 4, 10, 2, 9, 0, 1.0},
        tVerticalSetup{"lanczos2_reduction", kScaleLanczos2, 10, 4, 13, 0, -6, 4.0 / 10},
        tVerticalSetup{"lanczos2_enlargement", kScaleLanczos2, 4, 10, 5, 0, -2, 1.0},
        tVerticalSetup{"lanczos3_reduction", kScaleLanczos3, 4000, 1200, 24, 0, -12, 1200.0 / 4000},
        tVerticalSetup{"lanczos3_enlargement", kScaleLanczos3, 1200, 2400, 7, 0, -3, 1.0},
        tVerticalSetup{"lanczos3_equal", kScaleLanczos3, 6, 6, 7, 0, -3, 1.0},
        // A single output row is centred on the source's middle row, (9 - 1) / 2 = 4.
        tVerticalSetup{"lanczos3_one_row", kScaleLanczos3, 9, 1, 63, 0, 4 - 31, 1.0 / 9}),
    [](const testing::TestParamInfo<tVerticalSetup>& info) { return std::string(info.param.name); });

TEST(ResampleScaleRecord, LanczosTableSamplesTheKernelEvery512thPixel) {
    // Reduction 6000 -> 1800: factor 0.3, support (6000 * 3 + 1799) / 1800 = 10.
    vorn::ScalePtr reduction(initScale(kScaleLanczos3, kScaleLanczos3, 4, 6000, 1800, 4, 2));
    ASSERT_TRUE(reduction);
    EXPECT_EQ(reduction->hTableRes, 512);
    EXPECT_EQ(reduction->hBits, 14);
    EXPECT_EQ(reduction->hSupport, 10);
    EXPECT_DOUBLE_EQ(reduction->hTable[0], 0.3);
    const double dx = 1800.0 / (512.0 * 6000.0);
    for (int i : {1, 100, 511, 512, 2000, 5119, 5120})
        EXPECT_DOUBLE_EQ(reduction->hTable[i], lanczos3(i * dx) * 0.3) << i;

    vorn::ScalePtr enlargement(initScale(kScaleLanczos2, kScaleLanczos2, 4, 10, 25, 4, 2));
    ASSERT_TRUE(enlargement);
    EXPECT_EQ(enlargement->hSupport, 2);
    EXPECT_EQ(enlargement->hTable[0], 1.0);
    EXPECT_NEAR(enlargement->hTable[512], 0, 1e-15);
    EXPECT_NEAR(enlargement->hTable[1024], 0, 1e-15);
    EXPECT_DOUBLE_EQ(enlargement->hTable[256], lanczos2(0.5));
}

TEST(ResampleScaleRecord, RefusesSizesAndTypesOutsideItsRange) {
    EXPECT_EQ(initScale(0, 1, 4, 5, 5, 5, 4), nullptr);
    EXPECT_EQ(initScale(1, 5, 4, 5, 5, 5, 4), nullptr);
    EXPECT_EQ(initScale(2, 2, 4, 0, 5, 5, 4), nullptr);
    EXPECT_EQ(initScale(2, 2, 4, 5, 0, 5, 4), nullptr);
    EXPECT_EQ(initScale(2, 2, 4, 5, 5, -1, 4), nullptr);
    EXPECT_EQ(initScale(2, 2, 0, 5, 5, 5, 4), nullptr);
    finishScale(nullptr);
}

// Box reduction of 4 rows to 2, ring of 3 rows: rows 0 and 1 go in, row 2 fills the ring and
// output 0 drops two rows; row 3 goes in; with no rows left the ring counts as full and output 1
// comes out.
TEST(ResampleScaleRecord, StreamsRowsThroughTheRing) {
    vorn::ScalePtr record(initScale(kScaleBoxLinear, kScaleBoxLinear, 1, 1, 1, 4, 2));
    ASSERT_TRUE(record);
    unsigned char rows[4][1] = {{10}, {20}, {30}, {50}};
    unsigned char out[2][1] = {};
    std::vector<int> results;
    int y = 0, i = 0;
    bool loaded = false;
    unsigned char* current = nullptr;
    while (y < 2) {
        if (!loaded) {
            if (i < 4)
                current = rows[i++];
            loaded = true;
        }
        const int result = doScale(current, out[y], record.get());
        results.push_back(result);
        if (result != 1)
            loaded = false;
        if (result != 0)
            ++y;
    }
    EXPECT_EQ(results, (std::vector<int>{0, 0, 2, 0, 2}));
    EXPECT_EQ(out[0][0], 15); // (10 * 2 + 20 * 2 + 2) / 4
    EXPECT_EQ(out[1][0], 40);
}

// Rows of other widths than four bytes a pixel go through the plain loops.
TEST(ResampleScaleRecord, FiltersEveryByteOfOtherPixelSizesAlike) {
    for (scaleType type : resizeTypes()) {
        vorn::ScalePtr narrow(initScale(type, type, 3, 7, 4, 1, 1));
        vorn::ScalePtr wide(initScale(type, type, 4, 7, 4, 1, 1));
        ASSERT_TRUE(narrow && wide);
        unsigned char rgb[7 * 3], argb[7 * 4];
        for (int x = 0; x < 7; ++x)
            for (int c = 0; c < 4; ++c) {
                argb[x * 4 + c] = UInt8(x * 37 + c * 71);
                if (c > 0)
                    rgb[x * 3 + c - 1] = argb[x * 4 + c];
            }
        unsigned char rgbOut[4 * 3], argbOut[4 * 4];
        // The single row goes in, then the ring counts as full and the output row comes.
        EXPECT_EQ(doScale(rgb, rgbOut, narrow.get()), 0);
        EXPECT_NE(doScale(rgb, rgbOut, narrow.get()), 0);
        EXPECT_EQ(doScale(argb, argbOut, wide.get()), 0);
        EXPECT_NE(doScale(argb, argbOut, wide.get()), 0);
        for (int x = 0; x < 4; ++x)
            for (int c = 1; c < 4; ++c)
                EXPECT_EQ(rgbOut[x * 3 + c - 1], argbOut[x * 4 + c]) << typeName(type) << " pixel " << x;
    }
}

} // namespace
