/*
 * Checks the matching of bitmap pixels, in place, through colour worlds made from two profiles, or
 * from three for a proof. The tests open profiles, build a world from them, describe a pixel
 * buffer as a CMBitmap and compare the buffer after the match. Most lean on one known pair, sRGB
 * 128 against linear 55, so that a wrong curve or direction shows as a wrong number. Transforms
 * are kept in a cache shared by the process, which the counting test clears first.
 */
#include "platform/color/ColorWorlds.h"

#include "platform/color/ColorProfiles.h"
#include "platform/color/TestProfiles.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// A failed open is recorded with EXPECT, since a function that returns a value cannot use ASSERT;
// the caller then carries on with whatever the pointer holds.
tOwnedProfile openBytes(const std::vector<UInt8>& bytes) {
    CMProfileRef profile = nullptr;
    EXPECT_EQ(CMOpenProfileMemory(bytes, &profile), noErr);
    return tOwnedProfile(profile);
}

tOwnedProfile openSRGB() {
    CMProfileRef profile = nullptr;
    EXPECT_EQ(CMGetDefaultProfileBySpace(cmRGBData, &profile), noErr);
    return tOwnedProfile(profile);
}

tOwnedProfile openLinear() { return openBytes(testprofiles::rgbProfile("Linear", cmDisplayClass, 1.0)); }

// Perceptual is the intent unless a test names another. The world is returned with its owner, so
// callers pass on get() and keep the owner alive while matching.
tOwnedColorWorld newWorld(CMProfileRef source, CMProfileRef destination, UInt32 intent = kCMPerceptual) {
    CMWorldRef world = nullptr;
    EXPECT_EQ(CWNewColorWorld(&world, source, destination, intent), noErr);
    return tOwnedColorWorld(world);
}

// sRGB 128 is linear 0.216, which is 55 in 8 bits and 14145 in 16 bits.
constexpr int kSRGBMid = 128, kLinearMid8 = 55, kLinearMid16 = 14145;

// The tolerance is inclusive: with 55 expected and 1 allowed, 54, 55 and 56 pass.
void expectNear(int actual, int expected, int tolerance, const char* what) {
    EXPECT_LE(std::abs(actual - expected), tolerance) << what << ": expected " << expected << ", got " << actual;
}

// Two rows of two pixels with 8 bytes of padding per row that nothing may touch.
struct tArgbImage {
    // A row is 2 * 4 + 8 = 16 bytes, of which the first 8 are pixels; the whole buffer is 32
    // bytes.
    static constexpr SInt32 kWidth = 2, kHeight = 2, kRowBytes = kWidth * 4 + 8;
    UInt8 bytes[kRowBytes * kHeight];
    // The whole buffer is filled with 0xEE first and the pixels are laid over it, so bytes 8 to 15
    // of a row keep the marker. Pixels are stored as alpha, red, green, blue: the first has alpha
    // 0x10 and red 128, the second alpha 0xF0 and blue 128.
    tArgbImage() {
        for (UInt8& b : bytes)
            b = 0xEE;
        for (int y = 0; y < kHeight; ++y) {
            UInt8* row = bytes + y * kRowBytes;
            const UInt8 pixels[8] = {0x10, kSRGBMid, 255, 0, 0xF0, 0, 0, kSRGBMid};
            std::copy(std::begin(pixels), std::end(pixels), row);
        }
    }
    // The bitmap points into this object and copies nothing, so the image has to outlive it and a
    // match changes `bytes` directly.
    CMBitmap bitmap() { return {reinterpret_cast<char*>(bytes), kWidth, kHeight, kRowBytes, 32, cmARGB32Space}; }
};

TEST(ColorWorlds, ArgbPixelsAreMatchedChannelByChannelKeepingAlphaAndPadding) {
    tOwnedProfile srgb = openSRGB(), linear = openLinear();
    tOwnedColorWorld world = newWorld(srgb.get(), linear.get());
    tArgbImage image;
    ASSERT_EQ(CWMatchBitmap(world.get(), image.bitmap()), noErr);
    for (int y = 0; y < tArgbImage::kHeight; ++y) {
        const UInt8* row = image.bytes + y * tArgbImage::kRowBytes;
        EXPECT_EQ(row[0], 0x10) << "alpha of the first pixel";
        expectNear(row[1], kLinearMid8, 1, "red");
        // The ends of the range map onto themselves between these two profiles, which share
        // primaries and white and differ in their curves, so 255 and 0 are compared exactly.
        EXPECT_EQ(row[2], 255);
        EXPECT_EQ(row[3], 0);
        EXPECT_EQ(row[4], 0xF0) << "alpha of the second pixel";
        expectNear(row[7], kLinearMid8, 1, "blue");
        for (int i = tArgbImage::kWidth * 4; i < tArgbImage::kRowBytes; ++i)
            EXPECT_EQ(row[i], 0xEE) << "padding byte " << i;
    }
}

TEST(ColorWorlds, Rgb48PixelsAreHostOrderSixteenBitChannels) {
    tOwnedProfile srgb = openSRGB(), linear = openLinear();
    tOwnedColorWorld world = newWorld(srgb.get(), linear.get());
    UInt16 pixels[3] = {32896, 65535, 0}; // 128 * 257
    // One pixel of three 16-bit channels: 6 bytes per row and 48 bits per pixel.
    const CMBitmap bitmap{reinterpret_cast<char*>(pixels), 1, 1, 6, 48, cmRGB48Space};
    ASSERT_EQ(CWMatchBitmap(world.get(), bitmap), noErr);
    // 32896 is 0x8080 and reads alike in either byte order, so the order shows in the result:
    // 14145 is 0x3741, and with its bytes swapped it would be 16695, far outside the tolerance of
    // 80.
    expectNear(pixels[0], kLinearMid16, 80, "red");
    expectNear(pixels[1], 65535, 2, "green");
    expectNear(pixels[2], 0, 2, "blue");
}

TEST(ColorWorlds, GreySourceReadsEqualChannelsIntoArgb) {
    tOwnedProfile grey = openBytes(testprofiles::grayProfile("Linear Grey", 1.0)), srgb = openSRGB();
    tOwnedColorWorld world = newWorld(grey.get(), srgb.get());
    // The known pair is used backwards here: linear 55 in all three colour channels has to come
    // out near sRGB 128.
    UInt8 pixel[4] = {0x33, kLinearMid8, kLinearMid8, kLinearMid8};
    ASSERT_EQ(CWMatchBitmap(world.get(), {reinterpret_cast<char*>(pixel), 1, 1, 4, 32, cmARGB32Space}), noErr);
    EXPECT_EQ(pixel[0], 0x33);
    for (int c = 1; c < 4; ++c)
        expectNear(pixel[c], kSRGBMid, 3, "grey channel");
}

// One way to spoil a match. `make` gets a fresh image and returns its bitmap with at most one
// field changed, so the expected code belongs to that change; `greyDestination` spoils the world
// instead of the bitmap.
struct tRefusedMatch {
    const char* name;
    CMBitmap (*make)(tArgbImage&);
    bool greyDestination;
    OSErr expected;
};

const tRefusedMatch kRefusedMatches[] = {
    {"nullImage",
     [](tArgbImage& i) {
         auto b = i.bitmap();
         b.image = nullptr;
         return b;
     },
     false, paramErr},
    {"rowsShorterThanWidth",
     [](tArgbImage& i) {
         auto b = i.bitmap();
         // Two ARGB pixels need 8 bytes, so a row of 4 cannot hold the width.
         b.rowBytes = 4;
         return b;
     },
     false, paramErr},
    {"negativeHeight",
     [](tArgbImage& i) {
         auto b = i.bitmap();
         // A negative height is a parameter error, not a sign for rows stored bottom up.
         b.height = -1;
         return b;
     },
     false, paramErr},
    {"depthDoesNotFitSpace",
     [](tArgbImage& i) {
         auto b = i.bitmap();
         // The space still says 32-bit ARGB, so the depth of 48 contradicts it.
         b.pixelSize = 48;
         return b;
     },
     false, cmUnsupportedDataType},
    {"unknownSpace",
     [](tArgbImage& i) {
         auto b = i.bitmap();
         b.space = 0x1234;
         return b;
     },
     false, cmUnsupportedDataType},
    {"greyDestinationOfArgb", [](tArgbImage& i) { return i.bitmap(); }, true, cmUnsupportedDataType},
};

class RefusedMatch : public testing::TestWithParam<tRefusedMatch> {};

TEST_P(RefusedMatch, LeavesEveryByteAsItWas) {
    tOwnedProfile srgb = openSRGB();
    // For the grey case the bitmap itself is valid; it is the one-channel destination that does
    // not fit ARGB pixels.
    tOwnedProfile destination =
        GetParam().greyDestination ? openBytes(testprofiles::grayProfile("Grey", 2.2)) : openLinear();
    tOwnedColorWorld world = newWorld(srgb.get(), destination.get());
    tArgbImage image;
    // The constructor gives every image the same bytes, so a second one serves as the reference,
    // padding included.
    const tArgbImage untouched;
    EXPECT_EQ(CWMatchBitmap(world.get(), GetParam().make(image)), GetParam().expected);
    EXPECT_TRUE(std::equal(std::begin(image.bytes), std::end(image.bytes), std::begin(untouched.bytes)));
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, RefusedMatch, testing::ValuesIn(kRefusedMatches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorWorlds, WorldsRefuseMissingProfilesLinksAndBadIntents) {
    tOwnedProfile srgb = openSRGB(), link = openBytes(testprofiles::linkProfile());
    // Starts as a non-null dummy, so the null check shows that a refused world clears the result.
    CMWorldRef world = reinterpret_cast<CMWorldRef>(1);
    EXPECT_EQ(CWNewColorWorld(&world, srgb.get(), nullptr), paramErr);
    EXPECT_EQ(world, nullptr);
    // ICC rendering intents run from 0 to 3, so 4 is the first value out of range.
    EXPECT_EQ(CWNewColorWorld(&world, srgb.get(), srgb.get(), 4), paramErr);
    EXPECT_EQ(CWNewColorWorld(&world, link.get(), srgb.get()), cmCantConcatenateError);
    // The link is refused in the middle place of a proof as well as at the end of a plain world.
    EXPECT_EQ(CWNewProofWorld(&world, srgb.get(), link.get(), srgb.get()), cmCantConcatenateError);
    EXPECT_EQ(world, nullptr);
    tArgbImage image;
    EXPECT_EQ(CWMatchBitmap(nullptr, image.bitmap()), paramErr);
}

TEST(ColorWorlds, TransformsAreKeptPerProfilePairIntentAndLayout) {
    clearColorTransformCache();
    const std::vector<UInt8> linearBytes = testprofiles::rgbProfile("Linear", cmDisplayClass, 1.0);
    auto matchOnce = [&](UInt32 intent, UInt32 space) {
        // Profiles opened afresh each time: the same content must find the kept transform.
        tOwnedProfile srgb = openSRGB(), linear = openBytes(linearBytes);
        tOwnedColorWorld world = newWorld(srgb.get(), linear.get(), intent);
        UInt16 pixels[3] = {1, 2, 3};
        // One row of 6 bytes serves both layouts: RGB48 uses all of it, ARGB32 the first 4 bytes.
        const CMBitmap bitmap{reinterpret_cast<char*>(pixels), 1, 1, 6, space == cmARGB32Space ? 32u : 48u, space};
        ASSERT_EQ(CWMatchBitmap(world.get(), bitmap), noErr);
    };
    matchOnce(kCMPerceptual, cmARGB32Space);
    matchOnce(kCMPerceptual, cmARGB32Space);
    EXPECT_EQ(cachedColorTransformCount(), 1u);
    matchOnce(kCMRelativeColorimetric, cmARGB32Space);
    matchOnce(kCMPerceptual, cmRGB48Space);
    // One transform from the two equal matches, one for the other intent and one for the other
    // layout.
    EXPECT_EQ(cachedColorTransformCount(), 3u);
    clearColorTransformCache();
    EXPECT_EQ(cachedColorTransformCount(), 0u);
}

TEST(ColorWorlds, RowsMatchedOnSeveralThreadsGiveTheSingleThreadResult) {
    clearColorTransformCache();
    constexpr SInt32 kWidth = 97, kHeight = 64;
    std::vector<UInt8> original(size_t(kWidth) * 4 * kHeight);
    // Varies the bytes from place to place so that a shifted or skipped row would show. At i = 7
    // the sum is 917 + 1 = 918, which is stored as 150.
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = UInt8(i * 131 + i / 7);
    std::vector<UInt8> single = original, split = original;
    tOwnedProfile srgb = openSRGB(), linear = openLinear();
    tOwnedColorWorld world = newWorld(srgb.get(), linear.get());
    auto bitmapOf = [&](std::vector<UInt8>& bytes) {
        return CMBitmap{reinterpret_cast<char*>(bytes.data()), kWidth, kHeight, kWidth * 4, 32, cmARGB32Space};
    };
    ASSERT_EQ(CWMatchBitmap(world.get(), bitmapOf(single)), noErr);

    // The threads share this one bitmap over `split`, while `single` already holds the result to
    // compare with.
    const CMBitmap shared = bitmapOf(split);
    std::vector<OSErr> results(4, 1);
    std::vector<std::thread> threads;
    // The end row is exclusive: the threads take rows 0 to 15, 16 to 31, 32 to 47 and 48 to 63.
    // The ranges must not overlap, because matching works in place and a row done twice would be
    // converted twice.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { results[t] = CWMatchBitmapRows(world.get(), shared, t * 16, t * 16 + 16); });
    for (std::thread& thread : threads)
        thread.join();
    for (OSErr result : results)
        EXPECT_EQ(result, noErr);
    EXPECT_EQ(split, single);
    // The bitmap ends at row 63, so an end of 65 is one too many even though rows 60 to 63 exist.
    EXPECT_EQ(CWMatchBitmapRows(world.get(), shared, 60, 65), paramErr) << "rows beyond the bitmap";
}

// A world prepared for one pixel layout still matches rows of another with that layout's
// transform.
TEST(ColorWorlds, RowsOfAnotherLayoutThanPreparedGetTheirOwnTransform) {
    tOwnedProfile srgb = openSRGB(), linear = openLinear();
    // Two worlds over the same profiles: one is prepared for ARGB below, the other meets RGB48
    // with no preparation and supplies the expected pixels.
    tOwnedColorWorld prepared = newWorld(srgb.get(), linear.get()), fresh = newWorld(srgb.get(), linear.get());
    tArgbImage image;
    ASSERT_EQ(CWPrepareBitmap(prepared.get(), image.bitmap()), noErr);
    UInt16 rows[2][3] = {{1000, 30000, 65535}, {kSRGBMid * 257, 0, 12345}};
    UInt16 expected[2][3] = {{1000, 30000, 65535}, {kSRGBMid * 257, 0, 12345}};
    ASSERT_EQ(
        CWMatchBitmapRows(prepared.get(), CMBitmap{reinterpret_cast<char*>(rows), 1, 2, 6, 48, cmRGB48Space}, 0, 2),
        noErr);
    ASSERT_EQ(CWMatchBitmap(fresh.get(), CMBitmap{reinterpret_cast<char*>(expected), 1, 2, 6, 48, cmRGB48Space}),
              noErr);
    EXPECT_EQ(std::memcmp(rows, expected, sizeof rows), 0);
    // Equal buffers alone would also result if neither call changed a pixel; this value shows that
    // 32896 really became linear.
    expectNear(rows[1][0], kLinearMid16, 64, "red of the second row");
}

TEST(ColorWorlds, SoftProofShowsWhatTheNarrowerPrinterCannotPrint) {
    tOwnedProfile srgb = openSRGB();
    tOwnedProfile printer =
        openBytes(testprofiles::rgbProfile("Narrow Printer", cmOutputClass, 2.2, testprofiles::kNarrowPrimaries));
    CMWorldRef made = nullptr;
    // The order is source, printer to be imitated, display. Source and display are the same sRGB
    // profile, so a visible change comes from the printer in between.
    ASSERT_EQ(CWNewProofWorld(&made, srgb.get(), printer.get(), srgb.get()), noErr);
    tOwnedColorWorld proof(made);
    // Pure sRGB green, with red and blue at 0; the check below looks for what the proof adds to
    // these two channels.
    UInt8 green[4] = {0xFF, 0, 255, 0};
    ASSERT_EQ(CWMatchBitmap(proof.get(), {reinterpret_cast<char*>(green), 1, 1, 4, 32, cmARGB32Space}), noErr);
    EXPECT_EQ(green[0], 0xFF);
    // Out of the printer's gamut, the proof on an sRGB display loses saturation.
    EXPECT_GT(green[1] + green[3], 40) << "red " << int(green[1]) << " blue " << int(green[3]);
}

} // namespace
