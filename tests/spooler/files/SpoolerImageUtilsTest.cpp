/*
 * Checks the spooler's image helpers on small offscreens of one colour, where the result of a
 * pixel can be worked out by hand. A helper makes the filled offscreen, the code under test
 * changes it, and a second helper reads back single channels. Covered are the unpacking of a
 * colour record, the copying of a mask into alpha, old-time toning, and saving by format code,
 * which goes through real files in a temporary folder.
 */
#include "spooler/files/SpoolerImageUtils.h"

#include "imaging/ColorAdjust.h"
#include "imaging/LockedPixels.h"
#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The offscreen is 32 bits deep so that it has an alpha byte beside the colours; color is given as
// 0xRRGGBB.
vorn::tOwnedOffscreen filled(SInt16 width, SInt16 height, long color) {
    Rect r;
    SetRect(r, 0, 0, width, height);
    vorn::tOwnedOffscreen world(myNewGWorld(&r, 32));
    fillPixelMap(world.get(), color);
    return world;
}

// The pixels are locked just for this one read. Mind the order: pixel takes the row first, then
// the column.
UInt8 channelAt(GWorldPtr world, int x, int y, int channel) {
    vorn::CLockedPixels pixels(world);
    return pixels.view().pixel(y, x)[channel];
}

TEST(UpdateColorRecord, GivesEntries0To4And6AsTheSixValues) {
    myUpdColorAdjustInfo record;
    // Entry 5 holds 99 so that a reader taking it for gamma would be noticed. Entry 6 has a high
    // half too: 0x00010007 must give 7, not 65543.
    const SInt32 values[10] = {1, -2, 3, -4, 5, 99, 0x00010007, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        record.values[i].value = values[i];
    const myImageColorAdjustInfo color = imageColorFromUpdateRecord(record);
    EXPECT_EQ(color.red, 1);
    EXPECT_EQ(color.green, -2);
    EXPECT_EQ(color.blue, 3);
    EXPECT_EQ(color.dark, -4);
    EXPECT_EQ(color.light, 5);
    EXPECT_EQ(color.gamma, 7) << "the low 16 bits; the sharpness entry is not used";
}

TEST(MaskToAlpha, OrsTheMaskLuminanceIntoTheImageRectangle) {
    vorn::tOwnedOffscreen image = filled(20, 20, 0x102030);
    vorn::tOwnedOffscreen mask = filled(10, 10, 0xFFFFFF);
    // Alpha has to start at 0, because the mask is ORed into it and older bits would hide the
    // result. The colour bytes outlast this call: red is still expected to be 0x10 below.
    ASSERT_TRUE(myClearOffscreen(image.get()));
    // The mask's right half red: luminance 0.3 × 255 = 76.
    {
        vorn::CLockedPixels pixels(mask.get());
        for (int y = 0; y < 10; ++y)
            for (int x = 5; x < 10; ++x) {
                pixels.view().pixel(y, x)[vorn::kGreenByte] = 0;
                pixels.view().pixel(y, x)[vorn::kBlueByte] = 0;
            }
    }
    Rect imageRect, maskRect;
    // Right and bottom edges lie outside a rectangle, so the last pixel covered is (13, 15), which
    // takes mask pixel (9, 9) in the red half. Pixel (4, 6) takes mask pixel (0, 0), still white.
    SetRect(imageRect, 4, 6, 14, 16);
    SetRect(maskRect, 0, 0, 10, 10);
    ASSERT_TRUE(myCopyMaskGworldToAlphaChannel(image.get(), mask.get(), imageRect, maskRect));
    EXPECT_EQ(channelAt(image.get(), 4, 6, vorn::kAlphaByte), 255) << "white";
    EXPECT_EQ(channelAt(image.get(), 13, 15, vorn::kAlphaByte), 76) << "red";
    EXPECT_EQ(channelAt(image.get(), 3, 6, vorn::kAlphaByte), 0) << "left of the rectangle";
    EXPECT_EQ(channelAt(image.get(), 4, 16, vorn::kAlphaByte), 0) << "below the rectangle";
    EXPECT_EQ(channelAt(image.get(), 4, 6, vorn::kRedByte), 0x10) << "colours stay";

    // A rectangle reaching outside the image loses the same part of the mask.
    ASSERT_TRUE(myClearOffscreen(image.get()));
    // Image column x now takes mask column x + 5: columns 0 to 4 get the red mask columns 5 to 9,
    // and column 5 is already past the rectangle.
    SetRect(imageRect, -5, 0, 5, 10);
    ASSERT_TRUE(myCopyMaskGworldToAlphaChannel(image.get(), mask.get(), imageRect, maskRect));
    EXPECT_EQ(channelAt(image.get(), 0, 0, vorn::kAlphaByte), 76) << "mask column 5 lands on image column 0";
    EXPECT_EQ(channelAt(image.get(), 5, 0, vorn::kAlphaByte), 0);
    EXPECT_FALSE(myCopyMaskGworldToAlphaChannel(image.get(), nullptr, imageRect, maskRect));
}

TEST(SepiaSpooler, OldTimeLaysTheJobsShareOfTheUntonedImageBack) {
    tOldTimePhotoPrefs oldTime;
    oldTime.oldTimeColor = {43, -9, -31, 0, 0, 0};
    oldTime.oldTimeOpacity = 20;
    vorn::tOwnedOffscreen page = filled(8, 8, 0x0000FF);
    vorn::tOwnedOffscreen toned = filled(8, 8, 0x0000FF);
    tOldTimePhotoPrefs toneOnly = oldTime;
    // With opacity 0 nothing of the untoned image is laid back, which gives the bare sepia to
    // compute the expected blend from.
    toneOnly.oldTimeOpacity = 0;
    ASSERT_TRUE(ConvertOffscreenToSepiaSpooler(toned.get(), {}, toned.get(), kOldTimePhotoMode, toneOnly));
    // Source and destination are the same offscreen, so the blend has to use the untoned pixels
    // although the toning writes over them.
    ASSERT_TRUE(ConvertOffscreenToSepiaSpooler(page.get(), {}, page.get(), kOldTimePhotoMode, oldTime));
    // Blue is 255 in the untoned image: 20 percent of it lifts the sepia's blue.
    const int sepiaBlue = channelAt(toned.get(), 4, 4, vorn::kBlueByte);
    // If the sepia's blue were 100, this would be (8000 + 5100) / 100 = 131. The check allows 2
    // either way for rounding.
    const int expected = (sepiaBlue * 80 + 255 * 20) / 100;
    EXPECT_NEAR(channelAt(page.get(), 4, 4, vorn::kBlueByte), expected, 2);
    EXPECT_FALSE(ConvertOffscreenToSepiaSpooler(nullptr, {}, nullptr, kSepiaToneMode, oldTime));
}

TEST(SaveByFormatCode, WritesKnownFormatsAndRefusesOthers) {
    TempDir dir;
    vorn::tOwnedOffscreen page = filled(6, 4, 0x336699);
    struct Case {
        short format;
        bool written;
    };
    for (const Case c : {Case{1, false}, Case{11, false}, Case{5, true}, Case{6, true}, Case{3, true}, Case{9, true}}) {
        const std::filesystem::path file = dir / ("page" + std::to_string(c.format));
        // The specification of a file still to be written: made while it exists, then removed.
        std::ofstream(file).close();
        FSSpec spec{};
        ASSERT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
        std::filesystem::remove(file);
        EXPECT_EQ(NewSaveOffscreenToFile(c.format, page.get(), spec, 300, 90), c.written) << c.format;
        // A refused format must not leave an empty file behind, so the file's presence has to
        // agree with the returned result.
        EXPECT_EQ(std::filesystem::exists(file), c.written) << c.format;
    }
    // Raw RGB is exactly the pixels.
    EXPECT_EQ(std::filesystem::file_size(dir / "page5"), 6u * 4u * 3u);
}

} // namespace
