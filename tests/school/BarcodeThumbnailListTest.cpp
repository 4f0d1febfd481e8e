/*
 * Checks the row of thumbnails shown for a barcode: the placing of cells, the marking of images,
 * and the turn and source of a thumbnail. The list tests first set the images and then create the
 * cells, the order CBarcodeThumbnailList works in, and need no files because the paths are never
 * opened. The preview tests use real files, since a preview made on the first read is stored in
 * the picture file itself.
 */
#include "school/BarcodeThumbnailList.h"

#include "SchoolFixture.h"
#include "imaging/OwnedOffscreen.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

std::vector<std::filesystem::path> imagesOf(std::size_t count) {
    std::vector<std::filesystem::path> images;
    for (std::size_t n = 1; n <= count; ++n)
        images.push_back("/sitting/" + std::to_string(n) + ".JPG");
    return images;
}

TEST(BarcodeThumbnailList, CellsLieSideBySideOnePixelApart) {
    CBarcodeThumbnailList list;
    list.SetImageList(imagesOf(3));
    // The Point is height, then width: cells 90 high and 80 wide.
    list.CreateThumbNailViews(3, Point{90, 80});
    ASSERT_EQ(list.Cells().size(), 3u);
    // A cell starts 81 after the one before, its 80 of width and one pixel of gap. The third runs
    // from 162 to 242, and RightEdge() counts the gap after it, giving 243.
    const short lefts[] = {0, 81, 162};
    for (std::size_t n = 0; n < 3; ++n) {
        const tThumbnailCell& cell = list.Cells()[n];
        EXPECT_EQ(cell.number, n + 1);
        EXPECT_EQ(cell.frame.left, lefts[n]);
        EXPECT_EQ(cell.frame.right, lefts[n] + 80);
        EXPECT_EQ(cell.frame.top, 1);
        EXPECT_EQ(cell.frame.bottom, 91);
    }
    EXPECT_EQ(list.RightEdge(), 243);
    EXPECT_EQ(thumbnailCellIdentifier(1), fourCC("tn01"));
    EXPECT_EQ(thumbnailCellIdentifier(3), fourCC("tn03"));
}

TEST(BarcodeThumbnailList, MarkedImagesComeInCellOrder) {
    CBarcodeThumbnailList list;
    list.SetImageList(imagesOf(3));
    list.CreateThumbNailViews(3, Point{90, 80});
    EXPECT_FALSE(list.IsAnyFileMarked());
    // Marked in reverse, so the order of the result comes from the cells and not from the marking.
    list.SetMark(3, true);
    list.SetMark(1, true);
    EXPECT_TRUE(list.IsAnyFileMarked());
    EXPECT_EQ(list.MarkedFiles(), (std::vector<std::filesystem::path>{"/sitting/1.JPG", "/sitting/3.JPG"}));
    list.MarkAll(false);
    EXPECT_TRUE(list.MarkedFiles().empty());
    list.MarkAll(true);
    EXPECT_EQ(list.MarkedFiles().size(), 3u);
}

TEST(BarcodeThumbnailList, RemovingTakesEveryCellOfALongList) {
    CBarcodeThumbnailList list;
    list.SetImageList(imagesOf(130));
    list.CreateThumbNailViews(130, Point{90, 80});
    ASSERT_EQ(list.Cells().size(), 130u);
    list.MarkAll(true);
    // Removing the cells drops the images and marks too, so SetImageList() has to come again
    // before new cells are made.
    list.RemoveViews();
    EXPECT_TRUE(list.Cells().empty());
    EXPECT_TRUE(list.Images().empty());
    EXPECT_FALSE(list.IsAnyFileMarked());
    EXPECT_EQ(list.RightEdge(), 0);
    // Fewer cells than images asked for: only those.
    list.SetImageList(imagesOf(2));
    list.CreateThumbNailViews(5, Point{10, 10});
    EXPECT_EQ(list.Cells().size(), 2u);
}

} // namespace

namespace {

TEST(BarcodeThumbnailList, AThumbnailTurnsByItsRecordElseByTheDefaultRotation) {
    struct Case {
        const char* name;
        std::optional<float> record;
        short defaultCode;
        float degrees;
    };
    // A record is brought into 0 to 360: 450 becomes 90 and -90 becomes 270. The default code
    // counts only without a record, where 2 gives 90, 1 gives 270 and 3 gives 0. A record of 0 is
    // still a record, so it beats default code 2.
    const Case cases[] = {
        {"a record's quarter turn", 90.0f, 0, 90},      {"a record of none wins over the default", 0.0f, 2, 0},
        {"a record past a full turn", 450.0f, 0, 90},   {"a negative record", -90.0f, 0, 270},
        {"no record: default clockwise", std::nullopt, 2, 90}, {"no record: default counter-clockwise", std::nullopt, 1, 270},
        {"no record: default none", std::nullopt, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer stands for no record, which keeps it apart from a record of 0.
        EXPECT_EQ(thumbnailTurnDegrees(c.record ? &*c.record : nullptr, c.defaultCode), c.degrees);
    }
}

class BarcodeThumbnailPreview : public SchoolFixture {};

// A picture with no thumbnail inside it gets its preview on the first read, kept in the file, so
// that the next scan showing it decodes nothing.
TEST_F(BarcodeThumbnailPreview, APictureWithoutThumbnailGetsAPreviewMadeAndKept) {
    const std::filesystem::path red = picture("1234_01.JPG", 0xFFE01010);
    // This asks only for what the file already stores, so it does not make the preview the next
    // call is meant to make.
    EXPECT_EQ(vorn::tOwnedOffscreen(getStoredThumbnailOffscreen(red)), nullptr) << "no preview before";
    const vorn::tOwnedOffscreen made(getThumbnailOffscreen(red));
    ASSERT_NE(made, nullptr);
    const UInt32 middle = argbAt(made.get(), worldHeight(made.get()) / 2, worldWidth(made.get()) / 2);
    // The picture's red is 0xE0 and its green 0x10; the bounds leave room for small colour changes
    // on the way to the preview.
    EXPECT_GT((middle >> 16) & 0xFF, 0xC0u) << std::hex << middle << ": the picture's red";
    EXPECT_LT((middle >> 8) & 0xFF, 0x40u) << std::hex << middle;
    const vorn::tOwnedOffscreen kept(getStoredThumbnailOffscreen(red));
    ASSERT_NE(kept, nullptr) << "the preview is kept in the file";
    EXPECT_EQ(worldWidth(kept.get()), worldWidth(made.get()));
}

TEST(BarcodeThumbnailList, AFileWithoutThumbnailOrPreviewHasNoThumbnail) {
    TempDir folder;
    std::ofstream(folder / "plain.JPG") << "not a picture";
    // Text under a picture's name and a missing file both end in null.
    EXPECT_EQ(getThumbnailOffscreen(folder / "plain.JPG"), nullptr);
    EXPECT_EQ(getThumbnailOffscreen(folder / "missing.JPG"), nullptr);
}

} // namespace
