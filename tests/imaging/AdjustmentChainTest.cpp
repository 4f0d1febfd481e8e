/*
 * Checks the chain of image adjustments from single pixels up to whole offscreens. Single
 * adjustments are held against values worked out by hand, and all ten together against a slow
 * reference in doubles that runs stage by stage. The remaining tests compare ways of running the
 * same chain: in place or into another buffer, in one pass or in bands, on the job pool or under a
 * progress callback. Sharpening is what makes these differ, as it reads neighbouring rows, so a
 * band must see the rows beyond its edge as they were before any adjustment.
 */
#include "imaging/AdjustmentChain.h"

#include "TestPixels.h"
#include "TestWorlds.h"
#include "platform/threads/MPJobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <vector>

using vorn::AdjustmentChain;
using vorn::tAdjustment;
using vorn::tImageAdjustments;

namespace {

using tRGB = std::array<int, 3>;

// Starts from the default values, which the identity test shows to be neutral, so a case names
// only what it changes. If an adjustment is listed twice, the later value stays.
tImageAdjustments with(std::initializer_list<std::pair<tAdjustment, double>> changes) {
    tImageAdjustments a;
    for (const auto& [which, value] : changes)
        a[which] = value;
    return a;
}

// Takes the row before the column, like TestPixels::at, and drops the alpha in the top byte.
tRGB rgbAt(TestPixels& pixels, int y, int x) {
    const UInt32 w = pixels.at(y, x);
    return {int(w >> 16 & 0xFF), int(w >> 8 & 0xFF), int(w & 0xFF)};
}

// The reverse of rgbAt with the alpha added. Channels must lie in 0 to 255, as a larger or
// negative one would spill into the bits of its neighbours.
UInt32 argb(int alpha, const tRGB& c) {
    return UInt32(alpha) << 24 | UInt32(c[0]) << 16 | UInt32(c[1]) << 8 | UInt32(c[2]);
}

// Allows one level per channel. BrightnessDownClipsAtBlack needs it: 200 - 127.5 is 72.5, which
// may come out as 72 or 73.
bool near(const tRGB& a, const tRGB& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1) // the float chain may round a half the other way
            return false;
    return true;
}

// ---- One pixel, one adjustment: values worked out by hand ----

struct tPixelCase {
    const char* name;
    tImageAdjustments adjustments;
    tRGB in;
    tRGB out;
};
// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const tPixelCase& c, std::ostream* os) { *os << c.name; }

class AdjustedPixelTests : public testing::TestWithParam<tPixelCase> {};

TEST_P(AdjustedPixelTests, GivesTheWorkedValueAndKeepsAlpha) {
    const tPixelCase& c = GetParam();
    TestPixels pixels(3, 3);
    // One colour all over, so every pixel has the same expected value whatever its neighbours are.
    // The alpha of 0x7F is neither clear nor opaque, which would show a chain that writes its own.
    pixels.fill(argb(0x7F, c.in));
    ASSERT_TRUE(AdjustmentChain(c.adjustments).apply(pixels.view(), pixels.view()));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const tRGB got = rgbAt(pixels, y, x);
            EXPECT_TRUE(near(got, c.out)) << got[0] << " " << got[1] << " " << got[2];
            EXPECT_EQ(pixels.at(y, x) >> 24, 0x7Fu);
        }
    EXPECT_TRUE(pixels.guardIntact());
}

// The inputs are chosen so that clipping and order show. Doubled saturation moves 200, 100, 50
// away from 117.65 to 282, 82 and -18, and the ends clip to 255 and 0. With the exposure limited
// to 2 stops the factor is 4, so 10, 20, 70 give 40, 80 and a clipped 255.
INSTANTIATE_TEST_SUITE_P(
    AdjustmentChain, AdjustedPixelTests,
    testing::Values(
        tPixelCase{
            "ExposureUpOneStopDoublesAndClips", with({{tAdjustment::exposure, 1}}), {50, 100, 200}, {100, 200, 255}},
        tPixelCase{"ExposureDownOneStopHalves", with({{tAdjustment::exposure, -1}}), {50, 100, 200}, {25, 50, 100}},
        tPixelCase{"BrightnessAddsAFifth", with({{tAdjustment::brightness, 0.2}}), {0, 100, 250}, {51, 151, 255}},
        tPixelCase{
            "BrightnessDownClipsAtBlack", with({{tAdjustment::brightness, -0.5}}), {100, 200, 255}, {0, 73, 128}},
        // (v - 127.5) * 1.5 + 127.5
        tPixelCase{"ContrastAroundMidGrey", with({{tAdjustment::contrast, 1.5}}), {10, 128, 200}, {0, 128, 236}},
        // luminance 0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50 = 117.65
        tPixelCase{
            "NoSaturationIsLuminanceGrey", with({{tAdjustment::saturation, 0}}), {200, 100, 50}, {118, 118, 118}},
        tPixelCase{
            "DoubleSaturationPushesAwayFromGrey", with({{tAdjustment::saturation, 2}}), {200, 100, 50}, {255, 82, 0}},
        tPixelCase{"SaturationLeavesGrey", with({{tAdjustment::saturation, 2}}), {90, 90, 90}, {90, 90, 90}},
        tPixelCase{"ChannelGains",
                   with({{tAdjustment::red, 0.5}, {tAdjustment::green, 1.5}, {tAdjustment::blue, 2}}),
                   {200, 100, 50},
                   {100, 150, 100}},
        // 255 * (v / 255) ^ power
        tPixelCase{"GammaTwoDarkens", with({{tAdjustment::gamma, 2}}), {255, 128, 64}, {255, 64, 16}},
        tPixelCase{"GammaHalfLightens", with({{tAdjustment::gamma, 0.5}}), {0, 64, 16}, {0, 128, 64}},
        tPixelCase{"HueLeavesGrey", with({{tAdjustment::hue, 0.9}}), {77, 77, 77}, {77, 77, 77}},
        // exposure first: 2 * 50 = 100, then (100 - 127.5) * 0.5 + 127.5
        tPixelCase{"ExposureBeforeContrast",
                   with({{tAdjustment::exposure, 1}, {tAdjustment::contrast, 0.5}}),
                   {50, 50, 50},
                   {114, 114, 114}},
        // the gains after the brightness: (100 + 51) * 0.5
        tPixelCase{"BrightnessBeforeGains",
                   with({{tAdjustment::brightness, 0.2}, {tAdjustment::red, 0.5}}),
                   {100, 100, 100},
                   {76, 151, 151}},
        // clamped before the gamma: 1.5 is taken as 1
        tPixelCase{"ClampedBeforeGamma",
                   with({{tAdjustment::exposure, 1}, {tAdjustment::gamma, 2}}),
                   {200, 100, 10},
                   {255, 157, 2}},
        // values beyond the range are limited: exposure 2 stops at most
        tPixelCase{"ValuesLimitedToTheirRange", with({{tAdjustment::exposure, 9}}), {10, 20, 70}, {40, 80, 255}},
        tPixelCase{"NotANumberIsNeutral", with({{tAdjustment::gamma, std::nan("")}}), {10, 20, 70}, {10, 20, 70}}),
    [](const testing::TestParamInfo<tPixelCase>& info) { return std::string(info.param.name); });

// ---- The whole chain against a plain per-stage reference ----

struct tReference {
    int width, height;
    // Row by row, as fractions of 255. The values are not clamped when stored, so they may lie
    // outside 0 to 1.
    std::vector<std::array<double, 3>> colours;
};

// Works in two passes over the picture: first what a pixel needs from itself alone, then the
// sharpening and what follows it. The adjustments are used as given, without the limits the chain
// puts on them, so a caller must pass values within range for the two to agree.
tReference referenceAdjust(TestPixels& pixels, const tImageAdjustments& a) {
    const int w = pixels.width(), h = pixels.height();
    tReference out{w, h, {}};
    const double luma[3] = {0.2126, 0.7152, 0.0722};
    auto L = [&](const std::array<double, 3>& c) { return luma[0] * c[0] + luma[1] * c[1] + luma[2] * c[2]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const tRGB in = rgbAt(pixels, y, x);
            std::array<double, 3> c{in[0] / 255.0, in[1] / 255.0, in[2] / 255.0};
            for (double& v : c)
                v *= std::pow(2.0, a[tAdjustment::exposure]);
            // The grey is taken after the exposure, so saturation spreads the channels around the
            // brightened luminance. A factor of 0 leaves only the grey, and 1 changes nothing.
            const double grey = L(c);
            for (double& v : c)
                v = grey + a[tAdjustment::saturation] * (v - grey);
            // Brightness is added before the contrast turns around mid grey, so the contrast
            // scales it too: 0.4 with brightness 0.2 and contrast 2 gives (0.6 - 0.5) * 2 + 0.5 =
            // 0.7.
            for (double& v : c)
                v = (v + a[tAdjustment::brightness] - 0.5) * a[tAdjustment::contrast] + 0.5;
            c[0] *= a[tAdjustment::red], c[1] *= a[tAdjustment::green], c[2] *= a[tAdjustment::blue];
            out.colours.push_back(c);
        }
    // Outside the picture the nearest edge pixel is repeated, so the blur's weights still add up
    // to 16 at the borders. It reads the stored colours, and may be called only once all of them
    // are there.
    auto lumaAt = [&](int y, int x) {
        return L(out.colours[std::size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))]);
    };
    // Filled for the whole picture before any colour changes. Were this joined with the loop
    // below, the blur would read neighbours that already have their gamma and hue.
    std::vector<double> detail;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double blurred = 0;
            // The weights are 4 for the pixel itself, 2 for each of its four sides and 1 for each
            // corner, 16 in all.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    blurred += lumaAt(y + dy, x + dx) * (2 - std::abs(dy)) * (2 - std::abs(dx)) / 16.0;
            // One amount for all three channels, taken from the luminance, so sharpening alone
            // does not change the differences between them.
            detail.push_back(a[tAdjustment::sharpness] * (lumaAt(y, x) - blurred));
        }
    // The angle is in radians.
    const double hc = std::cos(a[tAdjustment::hue]), hs = std::sin(a[tAdjustment::hue]);
    for (std::size_t i = 0; i < out.colours.size(); ++i) {
        auto& c = out.colours[i];
        // The clamp has to come before the power: a negative base with a fractional exponent gives
        // not-a-number.
        for (double& v : c)
            v = std::pow(std::clamp(v + detail[i], 0.0, 1.0), a[tAdjustment::gamma]);
        // rotation around the grey axis
        const std::array<double, 3> k = c;
        // In each of the three rows the constant parts add up to 1 and the cosine and sine parts
        // to 0, so equal channels stay as they are at any angle. The rows read the copy k, because
        // c[0] is overwritten before the other two are worked out.
        c[0] = (0.213 + hc * 0.787 - hs * 0.213) * k[0] + (0.715 - hc * 0.715 - hs * 0.715) * k[1] +
               (0.072 - hc * 0.072 + hs * 0.928) * k[2];
        c[1] = (0.213 - hc * 0.213 + hs * 0.143) * k[0] + (0.715 + hc * 0.285 + hs * 0.140) * k[1] +
               (0.072 - hc * 0.072 - hs * 0.283) * k[2];
        c[2] = (0.213 - hc * 0.213 - hs * 0.787) * k[0] + (0.715 - hc * 0.715 + hs * 0.715) * k[1] +
               (0.072 + hc * 0.928 + hs * 0.072) * k[2];
    }
    return out;
}

tRGB referenceAt(const tReference& r, int y, int x) {
    const auto& c = r.colours[std::size_t(y * r.width + x)];
    tRGB out;
    // The hue rotation can push a channel out of range again, hence a second clamp before rounding
    // to a byte.
    for (int i = 0; i < 3; ++i)
        out[std::size_t(i)] = int(std::lround(std::clamp(c[std::size_t(i)], 0.0, 1.0) * 255));
    return out;
}

// None of the values is 0 or 1, the neutral ones, so every stage has work to do and a skipped or
// misplaced one can show.
const tImageAdjustments kAllTen{{1.3, 0.05, 1.2, 0.9, 1.1, 1.05, 0.7, 1.4, 0.3, 0.4}};

TEST(AdjustmentChain, AllTenValuesMatchTheStageByStageReference) {
    TestPixels pixels(23, 17);
    // The reference reads the source and leaves it unchanged, so the chain then starts from the
    // same pixels.
    const tReference expected = referenceAdjust(pixels, kAllTen);
    TestPixels adjusted(23, 17);
    ASSERT_TRUE(AdjustmentChain(kAllTen).apply(pixels.view(), adjusted.view()));
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            const tRGB got = rgbAt(adjusted, y, x), want = referenceAt(expected, y, x);
            ASSERT_TRUE(near(got, want)) << "at " << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2]
                                         << " for " << want[0] << " " << want[1] << " " << want[2];
            EXPECT_EQ(adjusted.at(y, x) >> 24, TestPixels::patternWord(y, x) >> 24) << "the destination's alpha";
        }
    EXPECT_TRUE(adjusted.guardIntact());
}

// A bright dot on grey: the sharpening lifts the dot by the sharpness times its difference from
// the 1 2 1 blur, and lowers its neighbours by as much in all.
TEST(AdjustmentChain, SharpeningLiftsADotAndDarkensItsRing) {
    TestPixels pixels(5, 5);
    pixels.fill(argb(0xFF, {100, 100, 100}));
    // The dot is 60 above its surroundings. The blur gives it a weight of 4/16 at its own place,
    // 2/16 at a side and 1/16 at a corner, hence 115, 107.5 and 103.75. The dot gains 36; four
    // sides lose 6 and four corners lose 3, which is 36 as well. Pixels two away do not see it.
    pixels.set(2, 2, argb(0xFF, {160, 160, 160}));
    ASSERT_TRUE(AdjustmentChain(with({{tAdjustment::sharpness, 0.8}})).apply(pixels.view(), pixels.view()));
    EXPECT_EQ(rgbAt(pixels, 2, 2), (tRGB{196, 196, 196})); // blur 115: 160 + 0.8 * 45
    EXPECT_EQ(rgbAt(pixels, 1, 2), (tRGB{94, 94, 94}));    // blur 107.5
    EXPECT_EQ(rgbAt(pixels, 3, 3), (tRGB{97, 97, 97}));    // blur 103.75
    EXPECT_EQ(rgbAt(pixels, 0, 0), (tRGB{100, 100, 100}));
    EXPECT_EQ(rgbAt(pixels, 4, 2), (tRGB{100, 100, 100}));
}

TEST(AdjustmentChain, IdentityLeavesEveryByteAsItWas) {
    TestPixels pixels(31, 9), untouched(31, 9);
    const AdjustmentChain identity{tImageAdjustments{}};
    ASSERT_TRUE(identity.isIdentity());
    ASSERT_TRUE(identity.apply(pixels.view(), pixels.view()));
    EXPECT_TRUE(pixels == untouched);

    TestPixels copy(31, 9);
    // An alpha of 0x11 marks the destination: even with nothing to adjust, the colours are copied
    // over and the destination keeps its own alpha.
    copy.fill(0x11223344);
    ASSERT_TRUE(identity.apply(pixels.view(), copy.view()));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 31; ++x)
            EXPECT_EQ(copy.at(y, x), (pixels.at(y, x) & 0x00FFFFFF) | 0x11000000);
}

// Sharpening reads the rows above and below: in place it must read them as they were.
TEST(AdjustmentChain, InPlaceEqualsIntoAnotherBuffer) {
    TestPixels inPlace(40, 30), source(40, 30), other(40, 30);
    const AdjustmentChain chain(kAllTen);
    ASSERT_TRUE(chain.apply(inPlace.view(), inPlace.view()));
    ASSERT_TRUE(chain.apply(source.view(), other.view()));
    // Only the colours are compared; the alpha is masked out.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(inPlace.at(y, x) & 0x00FFFFFF, other.at(y, x) & 0x00FFFFFF) << x << "," << y;
    EXPECT_TRUE(inPlace.guardIntact());
}

// Cut into bands on the job pool, each band sharpens across its edges as one pass does.
TEST(AdjustmentChain, BandsOnThePoolMatchOnePass) {
    TestPixels onePass(300, 301), banded(300, 301);
    const AdjustmentChain chain(kAllTen);
    // Run before the pool is started, so this result does not come from its workers.
    ASSERT_TRUE(chain.apply(onePass.view(), onePass.view()));
    ASSERT_EQ(MPJobs_Init(), noErr);
    ASSERT_GT(MPJobs_WorkerCount(), 0u);
    // The answer is kept until the pool has stopped, because a failing ASSERT leaves the test at
    // once and would leave the workers running for the tests after it.
    const bool applied = chain.apply(banded.view(), banded.view());
    MPJobs_Stop();
    ASSERT_TRUE(applied);
    EXPECT_TRUE(onePass == banded);
}

TEST(AdjustmentChain, RefusesViewsOfDifferentSizes) {
    // One row short is enough to be refused, and the destination must then be left wholly
    // unwritten.
    TestPixels source(8, 8), destination(8, 7), untouched(8, 7);
    EXPECT_FALSE(AdjustmentChain(kAllTen).apply(source.view(), destination.view()));
    EXPECT_TRUE(destination == untouched);
}

class AdjustedOffscreens : public ImagingTest {};

TEST_F(AdjustedOffscreens, NewAdjustedCopyLeavesTheSource) {
    const auto world = makeTestWorld(20, 10);
    const std::vector<UInt32> before = worldPixels(world.get());
    // The copy belongs to the caller, so it goes straight into an owner. Without a source there is
    // no copy, only a null result.
    const vorn::tOwnedOffscreen copy(vorn::newAdjustedCopy(world.get(), AdjustmentChain(kAllTen)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(worldPixels(world.get()), before);
    EXPECT_NE(worldPixels(copy.get()), before);
    EXPECT_EQ(vorn::newAdjustedCopy(nullptr, AdjustmentChain(kAllTen)), nullptr);
    EXPECT_FALSE(vorn::applyImageAdjustments(world.get(), AdjustmentChain(kAllTen), nullptr));
}

// Band by band, as a full-size picture is adjusted under the progress window: the same pixels
// as one pass whatever the band height (sharpening reads across the band edges), the source left
// alone, and a stop asked for between bands gives no picture.
TEST_F(AdjustedOffscreens, BandByBandMatchesOnePassAndStopsWhenAsked) {
    const auto world = makeTestWorld(37, 29);
    const std::vector<UInt32> before = worldPixels(world.get());
    const AdjustmentChain chain(kAllTen);
    const vorn::tOwnedOffscreen whole(vorn::newAdjustedCopy(world.get(), chain));
    ASSERT_TRUE(whole);
    // With 29 rows these make 29, 5, 1 and 1 bands. A height of 7 leaves a last band of a single
    // row, and 100 is more than the picture has.
    for (int bandRows : {1, 7, 29, 100}) {
        SCOPED_TRACE(testing::Message() << bandRows << " rows a band");
        std::vector<int> asked;
        int bandsRun = 0;
        // The first callback hears how many rows are done and answers whether to go on. The second
        // is handed each band as a function and has to call it, which lets a caller choose where
        // the work runs.
        const vorn::tOwnedOffscreen banded(vorn::newAdjustedCopyInBands(
            world.get(), chain, bandRows,
            [&](int done, int total) {
                EXPECT_EQ(total, 29);
                asked.push_back(done);
                return true;
            },
            [&](const std::function<void()>& band) {
                ++bandsRun;
                band();
            }));
        ASSERT_TRUE(banded);
        EXPECT_EQ(worldPixels(banded.get()), worldPixels(whole.get()));
        // The division rounded up: for 7 rows a band, (29 + 6) / 7 = 5.
        EXPECT_EQ(bandsRun, (29 + bandRows - 1) / bandRows);
        EXPECT_EQ(asked.back(), 29) << "the last answer reports every row done";
        // Progress may repeat a count but must not go back.
        EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
    }
    int bands = 0;
    // The callback agrees twice and refuses the third time. The counter counts its calls, so 3
    // also shows that it is not asked again after refusing.
    EXPECT_EQ(vorn::newAdjustedCopyInBands(world.get(), chain, 4, [&](int, int) { return ++bands <= 2; }), nullptr);
    EXPECT_EQ(bands, 3) << "stopped before the third band";
    EXPECT_EQ(worldPixels(world.get()), before);
    EXPECT_EQ(vorn::newAdjustedCopyInBands(nullptr, chain, 4, {}), nullptr);
}

// Unlike apply, which accepts one buffer as source and destination, applyRows refuses it even when
// asked for all the rows at once, and writes nothing.
TEST(AdjustmentChain, RowsOfOneBufferAreRefused) {
    TestPixels pixels(8, 8), untouched(8, 8);
    EXPECT_FALSE(AdjustmentChain(kAllTen).applyRows(pixels.view(), pixels.view(), 0, 8))
        << "the sharpening would read rows already adjusted";
    EXPECT_TRUE(pixels == untouched);
}

} // namespace
