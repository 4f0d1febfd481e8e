/*
 * Runs the defocus and compositing routines on small made-up pictures and compares the results
 * with a reference blur, worked-out pixel values or a one-channel formula. Pictures are flat
 * row-by-row arrays of pixeli, and the defocus calls work in place, so a second call sees what the
 * first one left. The band count and the injected band faults live outside the pictures and affect
 * how a call runs.
 */
#include "chromakey/DefocusCompositing.h"

#include "BandFault.h"
#include "BlurReference.h"
#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace keying_test;

TEST(DefocusCompositing, BlurMatchesThePaddedWorkBufferExactly) {
    struct Case {
        int W, H, R;
    };
    // With 5x3 and radius 8 the blur reaches past the whole picture from any pixel, and 1x1 has no
    // neighbours at all, so border handling decides those results.
    const Case cases[] = {{17, 11, 3}, {40, 70, 30}, {5, 3, 8}, {1, 1, 1}};
    const int oldBands = vorn::setKeyingBandCount(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " R " << c.R);
        std::vector<pixeli> ours = noise(c.W, c.H, unsigned(c.W * 31 + c.R));
        std::vector<pixeli> reference = ours;
        ASSERT_TRUE(doDefocus(ours.data(), c.W, c.H, c.R));
        referenceBlur(reference, c.W, c.H, c.R, false);
        EXPECT_TRUE(same(ours, reference));

        // Starts from the buffers the first blur left, so it compares cleanly only if those
        // agreed. Inward 0 and shrink 0 leave the blur as the only change to the matte.
        ASSERT_TRUE(doDefocusMask(ours.data(), c.W, c.H, c.R, 0, 0.0f));
        referenceBlur(reference, c.W, c.H, c.R, true);
        EXPECT_TRUE(same(ours, reference));
    }
    vorn::setKeyingBandCount(oldBands);
}

TEST(DefocusCompositing, FlatAreaKeepsItsLevelAndBordersDarken) {
    const int W = 400, H = 300;
    std::vector<pixeli> map(std::size_t(W) * H, pixeli{30000, 30000, 30000, 1234});
    ASSERT_TRUE(doDefocus(map.data(), W, H, 30));
    const pixeli centre = map[std::size_t(H / 2) * W + W / 2];
    EXPECT_NEAR(centre.r, 30000, 3);
    EXPECT_EQ(centre.a, 1234) << "alpha untouched";
    EXPECT_LT(map[0].r, 20000);
    EXPECT_LT(map[std::size_t(H - 1) * W + W - 1].g, 20000);

    std::vector<pixeli> white(std::size_t(W) * H, pixeli{65535, 65535, 65535, 65535});
    ASSERT_TRUE(doDefocus(white.data(), W, H, 30));
    for (const pixeli& p : white)
        ASSERT_LE(p.r, 65534);
}

TEST(DefocusCompositing, MatteMovesAndShrinks) {
    struct Case {
        const char* name;
        int radius, inward;
        float shrink;
        UInt16 in, expected;
    };
    // The expected values follow (m - s) / (1 - s) with a floor of 0, for matte fraction m and
    // shrink s. 49151 is about 0.75, so s = 0.5 gives 0.5, near 32767; 30000 is about 0.46 and
    // drops to 0. At s = 1 the divisor would be zero, and the matte is expected to clear.
    const Case cases[] = {
        {"radius 0, inward, no shrink: nothing", 0, 1, 0.0f, 65535, 65535},
        {"inward with radius 0 still caps full", 0, 1, 0.5f, 65535, 65534},
        {"shrink 1 clears full", 0, 0, 1.0f, 65535, 0},
        {"shrink 1 clears partial", 0, 0, 1.0f, 40000, 0},
        {"shrink half: below half vanishes", 0, 0, 0.5f, 30000, 0},
        {"shrink half stretches the rest", 0, 0, 0.5f, 49151, 32766},
    };
    for (const Case& c : cases) {
        std::vector<pixeli> map(4, pixeli{1, 2, 3, c.in});
        ASSERT_TRUE(doDefocusMask(map.data(), 2, 2, c.radius, c.inward, c.shrink));
        EXPECT_NEAR(map[3].a, c.expected, 2) << c.name;
        EXPECT_EQ(map[3].g, 2) << c.name;
    }
    // The second value is 1, as 2 * 32768 - 65535 gives; a matte of 0 must stop at 0 and not wrap
    // round in 16 bits.
    EXPECT_EQ(vorn::inwardMatte(0, 20), 0);
    EXPECT_EQ(vorn::inwardMatte(32768, 20), 32768 - 32767);
}

TEST(DefocusCompositing, CompositeAndFinalComposite) {
    // Mattes of none, full and half: the last gives 60000 * 32768 / 65535, about 30000.
    const pixeli keyed[3] = {{60000, 0, 0, 0}, {60000, 0, 0, 65535}, {60000, 0, 0, 32768}};
    const pixeli bg[3] = {{0, 40000, 0, 0}, {0, 40000, 0, 0}, {0, 40000, 0, 0}};
    pixeli out[3] = {}, matte[3] = {};
    ASSERT_TRUE(doComposite(keyed, bg, out, matte, 3, 1));
    EXPECT_EQ(out[0].r, 0);
    EXPECT_EQ(out[0].g, 40000);
    EXPECT_EQ(out[1].r, 60000);
    EXPECT_NEAR(out[2].r, 30000, 1);
    EXPECT_EQ(matte[2].b, 32768);

    const pixeli front[2] = {{0x1200, 0x3400, 0x5600, 0}, {0x12FF, 0x3400, 0x5600, 65535}};
    const pixeli back[2] = {{0xAB00, 0xCD00, 0xEF00, 0}, {0xAB00, 0xCD00, 0xEF00, 0}};
    pixeli final[2] = {};
    ASSERT_EQ(doFinalComposite(front, back, nullptr, final, 2, 1), 0);
    EXPECT_EQ(final[0].r, 0xAB00);
    EXPECT_EQ(final[0].b, 0xEF00);
    // The front's 0x12FF comes out as 0x1200: the final composite keeps only the high byte of a
    // channel.
    EXPECT_EQ(final[1].r, 0x1200);
    EXPECT_EQ(final[1].g, 0x3400);
    EXPECT_EQ(doFinalComposite(front, back, nullptr, final, -1, 1), -1);
    EXPECT_EQ(getUInt8ToFloatTablePtr()[255], 1.0f);
    EXPECT_EQ(convertUInt8ToFloat(0), 0.0f);
}

// A band that fails anywhere fails the whole call: a composite with a band missing is not a
// picture.
TEST(DefocusCompositing, AFailedBandFailsTheCall) {
    const int W = 40, H = 30;
    const std::vector<pixeli> keyed = noise(W, H, 7), background = noise(W, H, 8);
    std::vector<pixeli> out(keyed.size()), matte(keyed.size()), map = keyed;
    for (long band : {0L, 2L}) {
        SCOPED_TRACE(testing::Message() << "failed band " << band);
        tBandFault fault(band);
        EXPECT_FALSE(doComposite(keyed.data(), background.data(), out.data(), matte.data(), W, H));
        EXPECT_EQ(doFinalComposite(keyed.data(), background.data(), nullptr, out.data(), W, H), -1);
        EXPECT_FALSE(doDefocus(map.data(), W, H, 2));
        EXPECT_FALSE(doDefocusMask(map.data(), W, H, 2, 1, 0.1f));
    }
}

// The display's composite of all three channels at once gives, for every matte, the bytes of the
// one-channel formula.
TEST(DefocusCompositing, CompositeOverBytesMatchesTheChannelFormula) {
    std::mt19937 random(5);
    // The fixed mattes sit at both ends, around the step from low to high byte, around half, and
    // at 0xFEFF, just under the top byte value.
    std::vector<UInt16> mattes{0, 1, 255, 256, 32767, 32768, 65279, 65534, 65535};
    for (int k = 0; k < 200; ++k)
        mattes.push_back(UInt16(random()));
    int wrong = 0;
    for (UInt16 a : mattes)
        for (int k = 0; k < 50; ++k) {
            // Pass 0 puts full red over full red and pass 1 zero green over zero green, where
            // rounding could overflow or fall below zero. The braces evaluate left to right, so
            // the seed gives the same pixels on each run.
            const pixeli keyed{UInt16(k == 0 ? 65535 : random()), UInt16(k == 1 ? 0 : random()), UInt16(random()), a};
            const UInt8 background[4] = {UInt8(random()), UInt8(k == 0 ? 255 : random()), UInt8(k == 1 ? 0 : random()),
                                         UInt8(random())};
            UInt8 rgb[3];
            vorn::compositeOverBytes(keyed, background, rgb);
            const float f = a / 65535.0f;
            const UInt16 channels[3] = {keyed.r, keyed.g, keyed.b};
            // The background byte is raised to the high byte, 255 becoming 65280, and the 16-bit
            // result is cut back to a byte. Index c + 1 skips the background's first byte, which
            // is not a colour.
            for (int c = 0; c < 3; ++c)
                wrong += rgb[c] != UInt8(vorn::compositeChannel(channels[c], UInt16(background[c + 1] << 8), f) >> 8);
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
