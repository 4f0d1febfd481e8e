#include "chromakey/KeyingBlur.h"

#include "BlurReference.h"
#include "chromakey/KeyingBands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace keying_test;

// How the blurred channels lie in memory: `channels` of every `pixelStride` values, from
// `first` (0 red ... 3 alpha, in pixeli order).
struct tLayout {
    const char* name;
    int pixelStride;
    int channels;
    int first;
};

constexpr tLayout kLayouts[] = {
    {"colours of pixeli", 4, 3, 0},
    {"interleaved colours", 3, 3, 0},
    {"matte of pixeli", 4, 1, 3},
    {"matte plane", 1, 1, 3},
};

UInt16& channelOf(pixeli& p, int c) {
    UInt16* channels[4] = {&p.r, &p.g, &p.b, &p.a};
    return *channels[c];
}

struct tSize {
    int W, H, R;
};

// Sizes with whole in-place strips, a narrower last strip and a few channels left for blocks;
// a radius beyond the image; one pixel.
constexpr tSize kSizes[] = {{70, 45, 30}, {45, 29, 4}, {9, 5, 12}, {1, 1, 1}, {300, 40, 1}, {40, 300, 50}};

// Mostly zeros with a few bright values: the accumulators decay towards subnormal floats over
// the zeros, which the loops take as 0.
std::vector<pixeli> sparse(int W, int H, unsigned seed) {
    std::vector<pixeli> map = noise(W, H, seed);
    for (pixeli& p : map)
        for (int c = 0; c < 4; ++c)
            if (channelOf(p, c) % 23 != 0)
                channelOf(p, c) = 0;
    return map;
}

// Every layout, read from the image itself, from 16-bit pixels or from 8-bit offscreen bytes,
// noisy or mostly zero, blurred with the wide and the baseline loops in one and in three bands,
// gives the bytes of the padded work buffer; the lanes between the channels are left alone.
TEST(KeyingBlur, EveryLayoutSourceAndLoopMatchesTheWorkBuffer) {
    enum tSource { kItself, kWide, kNarrow };
    const int oldBands = vorn::setKeyingBandCount(1);
    const bool oldWide = vorn::allowWideBlurLoops(true);
    for (const tLayout& layout : kLayouts)
        for (const tSize& size : kSizes)
            for (tSource from : {kItself, kWide, kNarrow})
                for (bool mostlyZero : {false, true})
                    for (bool wide : {true, false})
                        for (int bands : {1, 3}) {
                            SCOPED_TRACE(testing::Message() << layout.name << ", " << size.W << "x" << size.H << " R "
                                                            << size.R << ", source " << from << ", mostly zero "
                                                            << mostlyZero << ", wide " << wide << ", bands " << bands);
                            vorn::setKeyingBandCount(bands);
                            vorn::allowWideBlurLoops(wide);
                            const int W = size.W, H = size.H, count = W * H;
                            const unsigned seed = unsigned(W * 7 + H + size.R);
                            std::vector<pixeli> expected = mostlyZero ? sparse(W, H, seed) : noise(W, H, seed);
                            std::vector<UInt8> bytes(std::size_t(count) * 4);
                            if (from == kNarrow)
                                for (int i = 0; i < count; ++i)
                                    for (int c = 0; c < 4; ++c) {
                                        bytes[std::size_t(i) * 4 + std::size_t((c + 1) % 4)] =
                                            UInt8(channelOf(expected[i], c) >> 8);
                                        channelOf(expected[i], c) = UInt16(channelOf(expected[i], c) & 0xFF00);
                                    }
                            const std::vector<pixeli> input = expected;

                            // The image: the input's channels, or (read from a source) stale values.
                            std::vector<UInt16> image(std::size_t(count) * layout.pixelStride, 0x5A5A);
                            for (int i = 0; i < count; ++i)
                                for (int c = 0; c < layout.channels; ++c)
                                    if (from == kItself)
                                        image[std::size_t(i) * layout.pixelStride + c] =
                                            channelOf(expected[i], layout.first + c);
                            const std::vector<UInt16> before = image;
                            const vorn::tBlurImage target{image.data(), layout.pixelStride,
                                                          std::ptrdiff_t(W) * layout.pixelStride, layout.channels};
                            vorn::tBlurSource source;
                            if (from == kWide)
                                source = {&input[0].r + layout.first, nullptr, 4, std::ptrdiff_t(W) * 4};
                            if (from == kNarrow)
                                source = {nullptr, bytes.data() + (layout.first + 1) % 4, 4, std::ptrdiff_t(W) * 4};
                            ASSERT_TRUE(vorn::blurImage(target, W, H, size.R, from == kItself ? nullptr : &source));

                            referenceBlur(expected, W, H, size.R, layout.first == 3);
                            int wrong = 0, touched = 0;
                            for (int i = 0; i < count; ++i)
                                for (int k = 0; k < layout.pixelStride; ++k) {
                                    const std::size_t at = std::size_t(i) * layout.pixelStride + k;
                                    if (k < layout.channels)
                                        wrong += image[at] != channelOf(expected[i], layout.first + k);
                                    else
                                        touched += image[at] != before[at];
                                }
                            EXPECT_EQ(wrong, 0) << "channels that differ from the work buffer";
                            EXPECT_EQ(touched, 0) << "values between the channels that changed";
                        }
    vorn::allowWideBlurLoops(oldWide);
    vorn::setKeyingBandCount(oldBands);
}

} // namespace
