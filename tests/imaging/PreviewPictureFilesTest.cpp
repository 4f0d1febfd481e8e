// The preview pictures kept on disk: their size, made once per version of a file, none for
// small files and files with alpha, a folder that cannot take them, and the background maker.

#include "support/TempDir.h"

#include "imaging/OffscreenDecoding.h"
#include "imaging/PreviewPictureFiles.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/files/DirectoryIds.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/startup/CacheFileHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

using namespace vorn;
namespace fs = std::filesystem;

namespace {

// A file of one colour (0xRRGGBB; `alpha` below 255 makes a PNG with alpha), or false.
bool writePreviewTestImage(const fs::path& file, int width, int height, UInt32 rgb, int alpha = 255) {
    // Four bytes a pixel in the order alpha, red, green, blue, with no padding between rows, which
    // is why the row step below is width * 4.
    std::vector<UInt8> argb(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < argb.size(); i += 4) {
        argb[i] = UInt8(alpha);
        // The casts keep the low byte of each shift: 0x3080C0 gives 0x30, then 0x3080 cut to 0x80,
        // then 0xC0.
        argb[i + 1] = UInt8(rgb >> 16), argb[i + 2] = UInt8(rgb >> 8), argb[i + 3] = UInt8(rgb);
    }
    const tImageRows rows{argb.data(), std::ptrdiff_t(width) * 4, width, height};
    // JPEG has no alpha channel, so an alpha below 255 has to go out as PNG to survive in the
    // file.
    return bool(writeImageFile(file, alpha < 255 ? tWriteFormat::png : tWriteFormat::jpeg, rows, tWriteOptions{}));
}

// Gives each test its own empty picture folder inside a temporary directory. fFolder is built from
// fDir, so fDir has to stay declared before it.
class PreviewPictureFiles : public ::testing::Test {
protected:
    TempDir fDir;
    const fs::path fFolder = fDir / "cache";
    void SetUp() override { fs::create_directories(fFolder); }
};

// The longer side becomes 1600 and the other is scaled and rounded: 6000 x 4000 gives 4000 * 1600
// / 6000 = 1066.7, so 1067. A Point of zeros means no preview: the longer side is already 1600 or
// less, or a side is zero. The 1601 x 10 case is the first size past the limit, and its short side
// of 9.99 rounds back to 10.
TEST(PreviewPictureSize, FitsTheLongerSideIntoTheKeptSideNeverEnlarging) {
    const struct {
        int width, height;
        Point expected; // (height, width)
    } cases[] = {
        {6000, 4000, {1067, 1600}}, {4000, 6000, {1600, 1067}}, {1601, 10, {10, 1600}},
        {1600, 1200, {0, 0}},       {800, 600, {0, 0}},         {0, 4000, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(previewPictureSize(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

// Follows one picture from its expected path through making and decoding, then asks for it again.
// 2400 x 1800 scales by two thirds to 1600 x 1200.
TEST_F(PreviewPictureFiles, MadeOnceAsAReducedJpegOfTheImage) {
    const fs::path image = fDir / "photo.jpg";
    ASSERT_TRUE(writePreviewTestImage(image, 2400, 1800, 0x3080C0));
    const fs::path kept = previewPictureFile(fFolder, image);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.parent_path(), fFolder);
    ASSERT_TRUE(makePreviewPicture(image, fFolder));
    ASSERT_TRUE(fs::exists(kept));
    tDecodedOffscreen read = decodeFileToOffscreen(kept, tImagePart::image, nullptr);
    ASSERT_TRUE(read.result) << read.result.detail;
    EXPECT_EQ(read.info.format, tImageFormat::jpeg);
    EXPECT_EQ(read.info.width, 1600);
    EXPECT_EQ(read.info.height, 1200);
    // Looks at the first pixel, where p[0] is the alpha byte. The image is one flat colour, so one
    // pixel stands for all, and the tolerance of 3 allows for two lossy JPEG passes.
    const UInt8* p = reinterpret_cast<const UInt8*>(GetPixBaseAddr(GetGWorldPixMap(read.world.get())));
    EXPECT_NEAR(p[1], 0x30, 3);
    EXPECT_NEAR(p[2], 0x80, 3);
    EXPECT_NEAR(p[3], 0xC0, 3);
    // Asked again, the picture there is kept as it is.
    const auto written = fs::last_write_time(kept);
    // Setting the time back an hour makes a rewrite show up even if it came within one tick of the
    // file system's clock.
    fs::last_write_time(kept, written - std::chrono::hours(1));
    EXPECT_TRUE(makePreviewPicture(image, fFolder));
    EXPECT_EQ(fs::last_write_time(kept), written - std::chrono::hours(1));
    // Only the picture is in the folder: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 1);
}

// The path of a kept picture serves as its key: the same for an unchanged file, different once the
// modification time or the location changes, and empty for a file that does not exist.
TEST_F(PreviewPictureFiles, AnotherVersionOrPlaceOfTheFileHasAnotherPicture) {
    const fs::path image = fDir / "photo.jpg";
    ASSERT_TRUE(writePreviewTestImage(image, 2400, 1800, 0x3080C0));
    const fs::path first = previewPictureFile(fFolder, image);
    EXPECT_EQ(previewPictureFile(fFolder, image), first);
    fs::last_write_time(image, fs::last_write_time(image) + std::chrono::seconds(5));
    const fs::path touched = previewPictureFile(fFolder, image);
    EXPECT_NE(touched, first);
    fs::copy_file(image, fDir / "copy.jpg");
    // The copy has the same bytes and is given the same modification time, so its location is what
    // is left to tell the two apart.
    fs::last_write_time(fDir / "copy.jpg", fs::last_write_time(image));
    EXPECT_NE(previewPictureFile(fFolder, fDir / "copy.jpg"), touched);
    EXPECT_TRUE(previewPictureFile(fFolder, fDir / "missing.jpg").empty());
}

// In each refused case makePreviewPicture returns false. The small file sits right at the limit,
// with a longer side of exactly 1600, while the PNG is large enough and is refused for its alpha.
TEST_F(PreviewPictureFiles, NoneForSmallFilesFilesWithAlphaOrAFolderThatCannotTakeIt) {
    const struct {
        const char* name;
        int width, height, alpha;
    } cases[] = {
        {"small.jpg", 1600, 1200, 255},
        {"alpha.png", 2400, 1800, 128},
    };
    for (const auto& c : cases) {
        const fs::path image = fDir / c.name;
        ASSERT_TRUE(writePreviewTestImage(image, c.width, c.height, 0x808080, c.alpha)) << c.name;
        EXPECT_FALSE(makePreviewPicture(image, fFolder)) << c.name;
        EXPECT_FALSE(fs::exists(previewPictureFile(fFolder, image))) << c.name;
    }
    const fs::path damaged = fDir / "damaged.jpg";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // picture is asked for.
    std::ofstream(damaged) << "not a picture";
    EXPECT_FALSE(makePreviewPicture(damaged, fFolder));
    const fs::path image = fDir / "photo.jpg";
    ASSERT_TRUE(writePreviewTestImage(image, 2400, 1800, 0x3080C0));
    EXPECT_FALSE(makePreviewPicture(image, fDir / "no such folder"));
    EXPECT_FALSE(makePreviewPicture(image, {}));
}

// The background maker takes its folder from shared state, so the order matters:
// gMiscellaneousFolder is set first, then the cache file handler is created, and from then on
// previewPictureFolder gives a path.
TEST_F(PreviewPictureFiles, BackgroundMakerNeedsTheCacheFilesFolder) {
    const fs::path image = fDir / "photo.jpg";
    ASSERT_TRUE(writePreviewTestImage(image, 2400, 1800, 0x3080C0));
    const FSSpec before = gMiscellaneousFolder;
    ASSERT_EQ(previewPictureFolder(), fs::path());
    // With no folder yet, queueing must be harmless and the wait must still return.
    queuePreviewPicture(image);
    waitForPreviewPictures();
    ASSERT_EQ(directoryIdForPath(fFolder, &gMiscellaneousFolder.vRefNum, &gMiscellaneousFolder.parID), noErr);
    createCacheFileHandler();
    const fs::path folder = previewPictureFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.parent_path(), fFolder);
    EXPECT_FALSE(fs::exists(previewPictureFile(folder, image)));
    queuePreviewPicture(image);
    // The same image queued twice must still end in one finished picture. The wait is needed
    // because the work is done in the background, and the check after it would otherwise race with
    // it.
    queuePreviewPicture(image);
    waitForPreviewPictures();
    EXPECT_TRUE(fs::exists(previewPictureFile(folder, image)));
    // The station empties the folder when it closes.
    deleteCacheFileHandler();
    // The folder global is shared by the whole process, so its earlier value is put back for the
    // tests that follow.
    gMiscellaneousFolder = before;
    EXPECT_FALSE(fs::exists(previewPictureFile(folder, image)));
}

} // namespace

namespace {

// The sizes read must match those the files were written with, for JPEG and for PNG with alpha.
// The damaged file begins with JPEG marker bytes and then breaks off, so recognising the signature
// is not enough to succeed.
TEST_F(PreviewPictureFiles, NaturalSizeFromTheHeaderAloneAgreesWithTheDecoder) {
    const struct {
        const char* name;
        int width, height, alpha;
        bool readable;
    } cases[] = {
        {"photo.jpg", 640, 480, 255, true},
        {"upright.jpg", 31, 1203, 255, true},
        {"alpha.png", 300, 200, 128, true},
        {"damaged.jpg", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const fs::path image = fDir / c.name;
        if (c.readable)
            ASSERT_TRUE(writePreviewTestImage(image, c.width, c.height, 0x808080, c.alpha)) << c.name;
        else
            std::ofstream(image) << "\xFF\xD8\xFF\xE0 cut short";
        // Starting at -1, which no image has, shows up a call that reports success without setting
        // the sizes.
        int width = -1, height = -1;
        EXPECT_EQ(readNaturalImageSize(image, width, height), c.readable) << c.name;
        if (c.readable) {
            EXPECT_EQ(width, c.width) << c.name;
            EXPECT_EQ(height, c.height) << c.name;
        }
    }
}

} // namespace
