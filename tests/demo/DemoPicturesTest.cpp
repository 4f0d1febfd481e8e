/*
 * Paints the demo pictures offscreen and checks that a number settles the pixels, the sky colour
 * and the file name. rgbAt() reads one pixel and samePixels() compares two worlds through it,
 * stopping at the first difference.
 */
#include "demo/DemoPictures.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using vorn::tOwnedOffscreen;

UInt32 rgbAt(GWorldPtr world, int x, int y) {
    PixMapHandle pixels = GetGWorldPixMap(world);
    const auto* base = reinterpret_cast<const unsigned char*>(GetPixBaseAddr(pixels));
    // Rows are stepped by the pixmap's row bytes, which may be more than width times 4. The mask
    // drops the alpha byte, so pixels that differ in alpha alone compare equal.
    return loadPixelARGB(base + size_t(y) * size_t(GetPixRowBytes(pixels)) + size_t(x) * 4) & 0xFFFFFF;
}

bool samePixels(GWorldPtr a, GWorldPtr b, short width, short height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgbAt(a, x, y) != rgbAt(b, x, y))
                return false;
    return true;
}

TEST(DemoPictures, TheSameNumberPaintsTheSamePixels) {
    constexpr short kWidth = 300, kHeight = 200;
    tOwnedOffscreen first(paintDemoPicture(1, kWidth, kHeight));
    tOwnedOffscreen again(paintDemoPicture(1, kWidth, kHeight));
    tOwnedOffscreen second(paintDemoPicture(2, kWidth, kHeight));
    // The pixel readers use the worlds without a null check, so a failed painting must stop the
    // test here.
    ASSERT_TRUE(first && again && second);
    EXPECT_TRUE(samePixels(first.get(), again.get(), kWidth, kHeight));
    EXPECT_FALSE(samePixels(first.get(), second.get(), kWidth, kHeight));
}

// The top middle of the picture is its sky colour, by which a printed page shows which sample
// it holds; every sample has a sky of its own.
TEST(DemoPictures, EverySampleHasASkyOfItsOwn) {
    constexpr short kWidth = 300, kHeight = 200;
    std::set<UInt32> skies;
    for (int number = 1; number <= kDemoPictureCount; ++number) {
        tOwnedOffscreen picture(paintDemoPicture(number, kWidth, kHeight));
        ASSERT_TRUE(picture);
        EXPECT_EQ(rgbAt(picture.get(), kWidth / 2, 0), demoPictureSkyColor(number)) << number;
        skies.insert(demoPictureSkyColor(number));
    }
    // A set drops duplicates: two samples sharing a sky would leave it one short of the picture
    // count.
    EXPECT_EQ(skies.size(), size_t(kDemoPictureCount));
}

TEST(DemoPictures, NamesAreThoseOfACamera) {
    EXPECT_EQ(demoPictureName(1), "IMG_0001.jpg");
    // The number is padded to four digits, so 12 gives 0012.
    EXPECT_EQ(demoPictureName(12), "IMG_0012.jpg");
}

} // namespace
