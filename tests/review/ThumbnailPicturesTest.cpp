/*
 * Checks loadThumbnailPicture against real image files in a temporary folder: the size it fits a
 * picture into, the turn, the cache file it leaves behind, and the input it answers with no
 * picture. A test paints a one-colour PNG with picture(), loads it through the cache folder and
 * measures the result with sizeOf() or redOf(). Plain colours let a single pixel tell which file a
 * thumbnail was made from.
 */
#include "review/ThumbnailPictures.h"

#include "imaging/ImageFileWriting.h"
#include "imaging/Offscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/QuickDraw.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

class ThumbnailPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(fCache); }

    // A PNG `width` by `height` of one colour.
    std::filesystem::path picture(const std::string& name, short width, short height, const RGBColor& colour) {
        const auto path = fTemp / name;
        // Opening the stream empties a file already of that name, so a second call with the same
        // name replaces the earlier picture.
        std::ofstream(path) << "";
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(path, &spec), noErr);
        // A Rect is filled top, left, bottom, right, so the height comes before the width.
        const Rect bounds{0, 0, height, width};
        vorn::tOwnedOffscreen world(myNewColoredGWorld(&bounds, colour));
        EXPECT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypePNG, 72), noErr);
        return path;
    }
    static Point sizeOf(GWorldPtr world) {
        Rect bounds;
        GetPortBounds(world, &bounds);
        return Point{SInt16(bounds.height()), SInt16(bounds.width())};
    }
    static UInt8 redOf(GWorldPtr world) {
        PixMapHandle pixels = GetGWorldPixMap(world);
        // One row down plus four bytes is the pixel at row 1, column 1, so the picture must be at
        // least 2 by 2. The shift drops green and blue, and the cast cuts off alpha.
        return UInt8(loadPixelARGB(GetPixBaseAddr(pixels) + GetPixRowBytes(pixels) + 4) >> 16);
    }

    TempDir fTemp;
    // Built from fTemp, so it must stay declared after it.
    std::filesystem::path fCache = fTemp / "cache";
};

TEST_F(ThumbnailPicturesTest, FittedIntoTheSlotAndTurnedByTheRotation) {
    const auto wide = picture("wide.png", 400, 200, RGBColor{65535, 0, 0});
    struct tCase {
        float rotation;
        Point expected; // v height, h width
    };
    // Upright, the width limits: 56/400 is 0.14, and 200 high becomes 28. Turned by 90 the picture
    // is 200 wide and 400 high, so the height limits: 48/400 is 0.12, and the width becomes 24.
    for (const tCase& c : {tCase{0, Point{28, 56}}, tCase{90, Point{48, 24}}, tCase{180, Point{28, 56}}}) {
        vorn::tOwnedOffscreen read = loadThumbnailPicture(wide, c.rotation, Point{48, 56}, fCache);
        ASSERT_TRUE(read) << c.rotation;
        EXPECT_EQ(sizeOf(read.get()), c.expected) << c.rotation;
    }
}

TEST_F(ThumbnailPicturesTest, TheSecondReadComesFromTheCacheFileUntilTheImageChanges) {
    const auto file = picture("red.png", 300, 200, RGBColor{65535, 0, 0});
    const Point slot{40, 56};
    ASSERT_TRUE(loadThumbnailPicture(file, 0, slot, fCache));
    const auto cacheFile = thumbnailCacheFile(fCache, file, 0, slot);
    ASSERT_TRUE(std::filesystem::exists(cacheFile));

    // The cache file answers: its picture is what it holds, not what the photo would give.
    {
        const auto stand = picture("stand.png", 10, 10, RGBColor{0, 0, 65535});
        // The different date is what marks a cache made from this picture as not belonging to
        // red.png.
        std::filesystem::last_write_time(stand, std::filesystem::last_write_time(file) - std::chrono::seconds(100));
        ASSERT_TRUE(loadThumbnailPicture(stand, 0, slot, fCache));
        std::filesystem::copy_file(thumbnailCacheFile(fCache, stand, 0, slot), cacheFile,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The copied cache still carries the other file's dates: refused, the photo read again.
    vorn::tOwnedOffscreen again = loadThumbnailPicture(file, 0, slot, fCache);
    ASSERT_TRUE(again);
    // The copied cache holds a blue picture, whose red is 0, so 255 can only come from the photo.
    EXPECT_EQ(redOf(again.get()), 255);

    // Written again by that read, the cache serves the next one.
    const auto written = std::filesystem::last_write_time(cacheFile);
    vorn::tOwnedOffscreen cached = loadThumbnailPicture(file, 0, slot, fCache);
    ASSERT_TRUE(cached);
    EXPECT_EQ(redOf(cached.get()), 255);
    // An unchanged write time shows that the read did not write the cache anew.
    EXPECT_EQ(std::filesystem::last_write_time(cacheFile), written);

    // A photo edited afterwards (a new modification date) is read again.
    picture("red.png", 200, 300, RGBColor{0, 65535, 0});
    // Set by hand, so the date differs from the first photo's however fast the test runs.
    std::filesystem::last_write_time(file, written + std::chrono::seconds(5));
    vorn::tOwnedOffscreen edited = loadThumbnailPicture(file, 0, slot, fCache);
    ASSERT_TRUE(edited);
    EXPECT_EQ(redOf(edited.get()), 0);
    // The new photo is 200 by 300, upright, where the first one was wider than high.
    EXPECT_GT(sizeOf(edited.get()).v, sizeOf(edited.get()).h);
}

TEST_F(ThumbnailPicturesTest, ADamagedOrMissingFileGivesNoPicture) {
    const auto damaged = fTemp / "damaged.jpg";
    std::ofstream(damaged) << "not a picture";
    EXPECT_FALSE(loadThumbnailPicture(damaged, 0, Point{40, 56}, fCache));
    EXPECT_FALSE(loadThumbnailPicture(fTemp / "missing.jpg", 0, Point{40, 56}, fCache));
    EXPECT_FALSE(loadThumbnailPicture(fCache, 0, Point{40, 56}, fCache)) << "a folder";
    // Without a cache folder the picture is still read.
    EXPECT_TRUE(loadThumbnailPicture(picture("ok.png", 20, 20, RGBColor{}), 0, Point{40, 56}, ""));
}

} // namespace
