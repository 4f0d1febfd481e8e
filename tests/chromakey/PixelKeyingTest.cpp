#include "chromakey/PixelKeying.h"

#include "chromakey/ImageKeying.h"
#include "chromakey/KeyShaping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

// A key at (10000, 40000, 10000) with spherical shells of radius 10000, 20000 and 30000. Pixels
// along +red from the key meet every shell at a vertex, so their ray parameters are exact.
fixcoef shellBlock(SInt32 flag, int innerRadius = 10000) {
    fixcoef block;
    block.center_r = 10000, block.center_g = 40000, block.center_b = 10000;
    makesphereshape(innerRadius, 0, &block);
    makesphereshape(innerRadius + 10000, 1, &block);
    makesphereshape(innerRadius + 20000, 2, &block);
    block.flag = flag;
    primcoef(&block);
    return block;
}

pixeli alongRed(int distance) { return {UInt16(10000 + distance), 40000, 10000, 0}; }

TEST(PixelKeying, RayParametersAgainstTheShells) {
    const fixcoef block = shellBlock(kKeyNoSpill);
    const pixeli p = alongRed(15000);
    float s[3];
    int middle = -1;
    crosspoint(p, s, middle, getsegment(p, block), block);
    EXPECT_NEAR(s[0], 10000 / 15000.0, 1e-4);
    EXPECT_NEAR(s[1], 30000 / 15000.0, 1e-4);
    EXPECT_NEAR(s[2], 20000 / 15000.0, 1e-4);
    EXPECT_EQ(middle, 1);
}

TEST(PixelKeying, PixelsByTheirPlaceAmongTheShells) {
    const fixcoef block = shellBlock(kKeyNoSpill);
    struct Case {
        const char* name;
        pixeli pixel;
        pixeli expected;
        int tolerance;
    };
    const Case cases[] = {
        {"the key colour", {10000, 40000, 10000, 0}, {0, 0, 0, 0}, 0},
        {"inside the inner shell", alongRed(5000), {0, 0, 0, 0}, 0},
        {"outside the outer shell", alongRed(45000), {55000, 40000, 10000, 65535}, 0},
        // Halfway from inner to middle: half matte, colour pushed out to the outer shell.
        {"between inner and middle", alongRed(15000), {40000, 40000, 10000, 32767}, 3},
        // Between middle and outer: opaque, colour still pushed out.
        {"between middle and outer", alongRed(25000), {40000, 40000, 10000, 65535}, 3},
    };
    for (const Case& c : cases) {
        pixeli out{1, 1, 1, 1};
        key_npm(&c.pixel, &c.pixel, nullptr, &out, &block);
        EXPECT_NEAR(out.r, c.expected.r, c.tolerance) << c.name;
        EXPECT_NEAR(out.g, c.expected.g, c.tolerance) << c.name;
        EXPECT_NEAR(out.b, c.expected.b, c.tolerance) << c.name;
        EXPECT_NEAR(out.a, c.expected.a, c.tolerance) << c.name;
    }
    EXPECT_EQ(iscenter({10000, 40000, 10000, 0}, block), 1);
    EXPECT_EQ(iscenter({10001, 40000, 10000, 0}, block), 0);
}

TEST(PixelKeying, PixelOnTheOuterSurfaceIsUnchanged) {
    const fixcoef block = shellBlock(kKeyNoSpill);
    const pixeli vertex = alongRed(30000);
    pixeli out;
    key_npm(&vertex, &vertex, nullptr, &out, &block);
    EXPECT_EQ(out.r, vertex.r);
    EXPECT_EQ(out.a, 65535);
}

TEST(PixelKeying, WithoutSpillTheBackgroundDoesNotMatter) {
    const fixcoef block = shellBlock(kKeyNoSpill);
    const pixeli p{UInt16(10000 + 9000), UInt16(40000 + 9000), 10000, 0};
    pixeli withBlack, withWhite;
    const pixeli black{}, white{65535, 65535, 65535, 65535};
    key_npm(&p, &p, &black, &withBlack, &block);
    key_npm(&p, &p, &white, &withWhite, &block);
    EXPECT_EQ(withBlack.r, withWhite.r);
    EXPECT_EQ(withBlack.g, withWhite.g);
    EXPECT_EQ(withBlack.a, withWhite.a);
    EXPECT_GT(withBlack.a, 0);
    EXPECT_LT(withBlack.a, 65535);
}

TEST(PixelKeying, WholeMapModes) {
    // Backdrop, an opaque pixel and a partly transparent one.
    const std::vector<pixeli> fg{{10000, 40000, 10000, 0}, alongRed(45000), alongRed(15000)};
    const std::vector<pixeli> bg(3, pixeli{20000, 20000, 20000, 0});
    struct Case {
        const char* name;
        SInt32 flag;
        bool withMask;
        pixeli backdrop;
        UInt16 opaqueMatte;
    };
    const Case cases[] = {
        {"no spill", kKeyNoSpill, false, {0, 0, 0, 0}, 65535},
        {"spill from trans", kKeySpillFromTransColor, false, {32767, 32767, 32767, 0}, 65535},
        // The background blurred with radius 30 over three pixels keeps little of its level.
        {"spill from background", 0, false, {0, 0, 0, 0}, 65535},
        {"external mask", kKeyNoSpill | kKeyExternalMask, true, {0, 0, 0, 0}, 255},
        {"mask bit without a mask", kKeyNoSpill | kKeyExternalMask, false, {0, 0, 0, 0}, 65535},
    };
    const std::vector<pixeli> mask(3, pixeli{0, 65280, 0, 0});
    for (const Case& c : cases) {
        fixcoef block = shellBlock(c.flag);
        std::vector<pixeli> out(3);
        ASSERT_EQ(doPrimProc(fg.data(), out.data(), bg.data(), c.withMask ? mask.data() : nullptr, 3, 1, &block),
                  kKeyingDone)
            << c.name;
        EXPECT_EQ(out[0].a, 0) << c.name;
        if (c.flag != 0) {
            EXPECT_EQ(out[0].r, c.backdrop.r) << c.name;
            EXPECT_EQ(out[0].g, c.backdrop.g) << c.name;
        }
        EXPECT_EQ(out[1].a, c.opaqueMatte) << c.name;
        EXPECT_EQ(block.flag, c.flag) << c.name << ": the flag is restored";
    }
}

// The spill reference is made in the output map; keying a map onto itself must still read every
// foreground pixel before the reference takes its place.
TEST(PixelKeying, KeyingInPlaceGivesTheSameMap) {
    const int W = 40, H = 30;
    std::vector<pixeli> fg(std::size_t(W) * H), bg(fg.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int distance = (x * 1500 + y * 700) % 40000;
            fg[std::size_t(y) * W + x] = alongRed(distance);
            bg[std::size_t(y) * W + x] = {UInt16(x * 1600), UInt16(y * 2000), 30000, 0};
        }
    for (SInt32 flag : {SInt32(0), SInt32(kKeySpillFromTransColor), SInt32(kKeyNoSpill)}) {
        fixcoef block = shellBlock(flag);
        std::vector<pixeli> apart(fg.size()), inPlace = fg;
        ASSERT_EQ(doPrimProc(fg.data(), apart.data(), bg.data(), nullptr, W, H, &block), kKeyingDone);
        ASSERT_EQ(doPrimProc(inPlace.data(), inPlace.data(), bg.data(), nullptr, W, H, &block), kKeyingDone);
        int differing = 0;
        for (std::size_t i = 0; i < fg.size(); ++i)
            differing += apart[i].r != inPlace[i].r || apart[i].g != inPlace[i].g || apart[i].b != inPlace[i].b ||
                         apart[i].a != inPlace[i].a;
        EXPECT_EQ(differing, 0) << "flag " << flag;
    }
}

// 8-bit planes (whose keyed colours are shared between pixels of one colour) key to the bytes of
// the same pixels widened, whatever the colours repeat or crowd one another out.
TEST(PixelKeying, EightBitPlanesKeyAsTheirWidenedPixels) {
    const int W = 180, H = 120;
    std::mt19937 random(11);
    std::vector<UInt8> fg8(std::size_t(W) * H * 4), bg8(fg8.size()), mask8(std::size_t(W) * H);
    for (std::size_t i = 0; i < fg8.size(); i += 4) {
        // Runs of a few colours near the shells, and scattered colours of every kind.
        const int distance = int(i / 4 % 7) * 2500 + 5000;
        const bool scattered = random() % 3 == 0;
        fg8[i] = UInt8(random());
        fg8[i + 1] = UInt8(scattered ? random() : (10000 + distance) >> 8);
        fg8[i + 2] = UInt8(scattered ? random() : 40000 >> 8);
        fg8[i + 3] = UInt8(scattered ? random() : 10000 >> 8);
        for (int c = 0; c < 4; ++c)
            bg8[i + std::size_t(c)] = UInt8(random());
    }
    for (UInt8& m : mask8)
        m = UInt8(random() % 4 == 0 ? 255 : 0);
    std::vector<pixeli> fg16(std::size_t(W) * H), bg16(fg16.size()), mask16(fg16.size());
    for (std::size_t i = 0; i < fg16.size(); ++i) {
        fg16[i] = vorn::widenPixel(&fg8[i * 4]);
        bg16[i] = vorn::widenPixel(&bg8[i * 4]);
        mask16[i].g = UInt16(mask8[i] << 8);
    }
    for (SInt32 flag : {SInt32(0), SInt32(kKeySpillFromTransColor), SInt32(kKeyNoSpill | kKeyExternalMask)}) {
        const fixcoef block = shellBlock(flag);
        vorn::tKeySources narrow, wide;
        narrow.width = wide.width = W, narrow.height = wide.height = H;
        narrow.foreground8 = fg8.data(), narrow.background8 = bg8.data(), narrow.mask8 = mask8.data();
        wide.foreground16 = fg16.data(), wide.background16 = bg16.data(), wide.mask16 = mask16.data();
        std::vector<pixeli> fromNarrow(fg16.size()), fromWide(fg16.size());
        ASSERT_TRUE(vorn::keyImage(narrow, fromNarrow.data(), block));
        ASSERT_TRUE(vorn::keyImage(wide, fromWide.data(), block));
        int differing = 0, between = 0;
        for (std::size_t i = 0; i < fg16.size(); ++i) {
            differing += fromNarrow[i].r != fromWide[i].r || fromNarrow[i].g != fromWide[i].g ||
                         fromNarrow[i].b != fromWide[i].b || fromNarrow[i].a != fromWide[i].a;
            between += fromWide[i].a > 0 && fromWide[i].a < 65535;
        }
        EXPECT_EQ(differing, 0) << "flag " << flag;
        EXPECT_GT(between, 0) << "flag " << flag << ": some pixels lie between the shells";
    }
}

// Keys a width x height picture of the colours on a grid of `grid` levels, repeated in shuffled
// orders, as 8-bit planes and as widened pixels, over a noisy background, with each of
// `blocks` in turn, and expects the same.
void keyEveryColourOfTheGrid(int W, int H, UInt32 grid, std::initializer_list<fixcoef> blocks) {
    std::vector<UInt32> once;
    for (UInt32 r = 0; r < 256; r += grid)
        for (UInt32 g = 0; g < 256; g += grid)
            for (UInt32 b = 0; b < 256; b += grid)
                once.push_back(r << 16 | g << 8 | b);
    std::vector<UInt32> colours = once;
    std::mt19937 random(5);
    while (colours.size() < std::size_t(W) * H) {
        std::shuffle(once.begin(), once.end(), random);
        colours.insert(colours.end(), once.begin(), once.end());
    }
    colours.resize(std::size_t(W) * H);
    std::vector<UInt8> fg8(colours.size() * 4), bg8(fg8.size()), mask8(colours.size());
    std::vector<pixeli> fg16(colours.size()), bg16(colours.size()), mask16(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        fg8[i * 4] = 255, fg8[i * 4 + 1] = UInt8(colours[i] >> 16), fg8[i * 4 + 2] = UInt8(colours[i] >> 8);
        fg8[i * 4 + 3] = UInt8(colours[i]);
        fg16[i] = vorn::widenPixel(&fg8[i * 4]);
        for (int c = 0; c < 4; ++c)
            bg8[i * 4 + std::size_t(c)] = UInt8(random());
        bg16[i] = vorn::widenPixel(&bg8[i * 4]);
        mask8[i] = UInt8(i % 5 == 0 ? 255 : i % 3 == 0 ? 100 : 0);
        mask16[i].g = UInt16(mask8[i] << 8);
    }
    for (const fixcoef& block : blocks) {
        const SInt32 flag = block.flag;
        vorn::tKeySources narrow, wide;
        narrow.width = wide.width = W, narrow.height = wide.height = H;
        narrow.foreground8 = fg8.data(), narrow.background8 = bg8.data(), narrow.mask8 = mask8.data();
        wide.foreground16 = fg16.data(), wide.background16 = bg16.data(), wide.mask16 = mask16.data();
        std::vector<pixeli> fromNarrow(fg16.size()), fromWide(fg16.size());
        ASSERT_TRUE(vorn::keyImage(narrow, fromNarrow.data(), block));
        ASSERT_TRUE(vorn::keyImage(wide, fromWide.data(), block));
        long differing = 0, kinds[3] = {};
        for (std::size_t i = 0; i < fg16.size(); ++i) {
            differing += fromNarrow[i].r != fromWide[i].r || fromNarrow[i].g != fromWide[i].g ||
                         fromNarrow[i].b != fromWide[i].b || fromNarrow[i].a != fromWide[i].a;
            if (i % 5 != 0 && i % 3 != 0) // unmasked
                ++kinds[fromWide[i].a == 0 ? 0 : fromWide[i].a == 65535 ? 1 : 2];
        }
        EXPECT_EQ(differing, 0) << "flag " << flag << ", " << W << " x " << H;
        for (long kind : kinds)
            EXPECT_GT(kind, 500) << "flag " << flag << ", " << W << " x " << H << ": every kind of pixel is met";
    }
}

// Pictures of more colours than the keying keeps (every colour of the cube on a grid, then all
// again in shuffled orders, so that colours are met, crowded out and met again) key as their
// widened pixels do one by one: a small picture, one large enough for the table of every colour,
// and one whose output is large enough to be written past the caches, its rows of an odd width
// so that its pixels are not all aligned as the wide writes want. Each with the spill reference
// from the background, from the transparency colour, and none (with the external mask).
TEST(PixelKeying, ColoursBeyondWhatTheKeyingKeepsKeyAsTheirWidenedPixels) {
    const fixcoef fromBackground = shellBlock(0), fromTrans = shellBlock(kKeySpillFromTransColor);
    const fixcoef masked = shellBlock(kKeyNoSpill | kKeyExternalMask);
    keyEveryColourOfTheGrid(256, 512, 8, {fromBackground, fromTrans, masked});
    keyEveryColourOfTheGrid(1024, 1024, 4, {fromBackground, fromTrans, masked});
    keyEveryColourOfTheGrid(2047, 2050, 4, {fromBackground, shellBlock(kKeyNoSpill)});
}

// The kinds of colours met by one keying serve the next with the same settings, and none with
// other settings: keys of wider and narrower shells in turn, each twice, over the same picture
// (large enough for the table of every colour) key as their widened pixels.
TEST(PixelKeying, KeysInTurnWithOtherSettingsKeyAsTheirWidenedPixels) {
    const fixcoef narrow = shellBlock(0), wider = shellBlock(0, 14000);
    keyEveryColourOfTheGrid(1024, 1024, 4, {narrow, narrow, wider, wider, narrow});
}

} // namespace
