// The scaler against the exact result of its filters in double precision, on a small picture
// like a photo: smooth shading, fine detail and a little noise.

#include "imaging/ResampleBands.h"
#include "imaging/ResampleExact.h"
#include "imaging/ResamplingSizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// With the usual definition for a peak of 255, 55 dB is a mean squared error of about 0.21, as if
// one byte in five were a single level off.
constexpr double kLeastPsnr = 55.0;
// Bytes more than one level from the exact result, at most one in this many.
constexpr std::size_t kFewestPerFarByte = 500;

TestPixels photo(int width, int height) {
    TestPixels pixels(width, height);
    // The seed must not be zero, because the shifts and exclusive ors below would turn zero into
    // zero for ever. Being fixed, it gives the same picture on each run.
    std::uint32_t noise = 0x9E3779B9u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            UInt32 word = 0;
            for (int c = 0; c < 4; ++c) {
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                // The top three bits of the noise give 0 to 7, so the last terms add -4 to 3. The
                // level stays between 19 and 236, inside the clamp. The wavelengths depend on c,
                // so the four channels differ and a mix-up between them would show.
                const double level = 128 + 80 * std::sin(x / (17.0 + 3 * c)) * std::cos(y / 13.0) +
                                     25 * std::sin((x + 2 * y) / (4.0 + c)) + double(noise >> 29) - 4;
                word = word << 8 | UInt32(std::clamp(level, 0.0, 255.0));
            }
            pixels.set(y, x, word);
        }
    return pixels;
}

struct tAccuracyCase {
    const char* name;
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

class ResampleAccuracy : public testing::TestWithParam<std::tuple<tAccuracyCase, scaleType>> {};

TEST_P(ResampleAccuracy, StaysWithinALevelOfTheExactResult) {
    const auto& [c, type] = GetParam();
    TestPixels source = photo(c.srcWidth, c.srcHeight);
    TestPixels destination(c.dstWidth, c.dstHeight);
    ASSERT_EQ(vorn::resizePixels(source.view(), destination.view(), type, 1, nullptr), vorn::EResizeOutcome::done);
    const std::vector<UInt8> ours = packedBytes(destination);
    const std::vector<UInt8> exact =
        vorn::exactResize(source.view(), c.dstWidth, c.dstHeight, type, vorn::EResampleMapping::ends);
    // The loop below indexes both vectors by the length of ours, so unequal lengths have to stop
    // the test here.
    ASSERT_EQ(ours.size(), exact.size());
    std::size_t far = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
        far += std::abs(int(ours[i]) - int(exact[i])) > 1;
    // The ratio bounds the average error, while the count of far bytes catches a few bad pixels
    // that would hardly move the average.
    EXPECT_GE(vorn::psnr(ours, exact), kLeastPsnr);
    // Multiplying avoids a division that rounds. An output of 60 x 40 has 9600 bytes and may have
    // 19 far ones, while one of 1 x 90 has 360 and may have none.
    EXPECT_LE(far * kFewestPerFarByte, ours.size()) << far << " bytes more than a level away";
}

// Nearest is left out because exactResize gives an empty result for it, as the last test checks.
INSTANTIATE_TEST_SUITE_P(Scales, ResampleAccuracy,
                         testing::Combine(testing::Values(tAccuracyCase{"down_2x", 120, 80, 60, 40},
                                                          tAccuracyCase{"down_3_7x", 148, 111, 40, 30},
                                                          tAccuracyCase{"up_1_5x", 80, 60, 120, 90},
                                                          tAccuracyCase{"down_to_one_pixel_wide", 120, 80, 1, 30},
                                                          tAccuracyCase{"one_pixel_wide_up", 1, 60, 1, 90}),
                                          testing::Values(kScaleBoxLinear, kScaleLanczos2, kScaleLanczos3)),
                         [](const testing::TestParamInfo<std::tuple<tAccuracyCase, scaleType>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + typeName(std::get<1>(info.param));
                         });

TEST(ResampleExact, KeepsAFlatLevelAndRefusesNearest) {
    TestPixels flat(9, 7);
    // Four different bytes, so that swapped channels could not pass for a flat level.
    flat.fill(0x20406080);
    const std::vector<UInt8> bigger =
        vorn::exactResize(flat.view(), 13, 4, kScaleLanczos3, vorn::EResampleMapping::ends);
    ASSERT_EQ(bigger.size(), std::size_t(13 * 4 * 4));
    for (std::size_t i = 0; i < bigger.size(); i += 4)
        EXPECT_EQ((std::vector<UInt8>(bigger.begin() + std::ptrdiff_t(i), bigger.begin() + std::ptrdiff_t(i) + 4)),
                  (std::vector<UInt8>{0x20, 0x40, 0x60, 0x80}));
    EXPECT_TRUE(vorn::exactResize(flat.view(), 3, 3, kScaleNearest, vorn::EResampleMapping::ends).empty());
    EXPECT_EQ(vorn::psnr({1, 2}, {1, 2, 3}), 0);
}

} // namespace
