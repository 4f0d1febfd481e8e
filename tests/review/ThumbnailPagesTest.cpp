/*
 * Checks how the thumbnail strip divides its images into pages, and how it reacts to changes in
 * the sitting. CThumbnailPages has to be told the image count and widths with Calculate() before
 * it can load, scroll or jump. After that, the first shown image is the state that the moves
 * change. CThumbnailListReactions remembers whether a batch is under way, so the same change code
 * can lead to different actions.
 */
#include "review/ThumbnailPages.h"

#include "platform/toolbox/FourCharCode.h"
#include "sittings/ChangeCodes.h"

#include <gtest/gtest.h>

namespace {

// Slots of 10 pixels (8 + 2) in a strip of `slots` x 10 pixels.
CThumbnailPages pagesOf(long count, int slots) {
    CThumbnailPages pages;
    pages.Calculate(count, slots * 10, 8);
    // Page 0 means the current page, which is the first one for a new object.
    pages.LoadPage(0);
    return pages;
}

// 25 images in 10 slots need 3 pages. The last one starts at 25 - 10 + 1 = 16 and so overlaps the
// second, which keeps all slots filled.
TEST(ThumbnailPages, TheLastPageEndsWithTheLastImage) {
    CThumbnailPages pages = pagesOf(25, 10);
    EXPECT_EQ(pages.GetSlotsPerPage(), 10);
    EXPECT_EQ(pages.GetNumberOfPages(), 3);
    EXPECT_TRUE(pages.ScrollTo(fourCC("last"), true));
    EXPECT_EQ(pages.GetCurrentPage(), 3);
    EXPECT_EQ(pages.GetFirstShown(), 16); // 16 to 25, not 21 to 25 and five empty slots
    EXPECT_EQ(pages.GetCounter(), 16);
    EXPECT_TRUE(pages.Shows(25));
    EXPECT_FALSE(pages.Shows(15));
}

// The result says whether the strip moved or may quietly stay; false is the beep. The two ends
// differ: "frst" at image 1 and "next" at the last start give true, while "prev" at image 1 and
// "last" on the last page give false.
TEST(ThumbnailPages, PagingStopsAtEitherEnd) {
    struct tCase {
        const char* name;
        long startAt;
        OSType code;
        bool toEnd;
        bool went;
        long firstShown;
    };
    const tCase cases[] = {
        {"last steps a page", 1, fourCC("last"), false, true, 11},
        {"last on the last page beeps", 16, fourCC("last"), false, false, 16},
        {"last to the end", 1, fourCC("last"), true, true, 16},
        {"first on page 1 is quietly nothing", 1, fourCC("frst"), false, true, 1},
        {"first steps a page back", 11, fourCC("frst"), false, true, 1},
        {"first to the start", 16, fourCC("frst"), true, true, 1},
        {"next moves one image", 1, fourCC("next"), false, true, 2},
        {"next on the last start reloads the same images", 16, fourCC("next"), false, true, 16},
        {"prev moves one image back", 5, fourCC("prev"), false, true, 4},
        {"prev at image 1 beeps", 1, fourCC("prev"), false, false, 1},
        {"an unknown code stays", 11, fourCC("xxxx"), false, true, 11},
        {"up on one row loads the page again", 11, fourCC("up  "), false, true, 11},
        {"down on one row loads the page again", 16, fourCC("down"), false, true, 16},
    };
    for (const tCase& c : cases) {
        // A fresh strip for each case, so that no case starts where the one before it ended.
        CThumbnailPages pages = pagesOf(25, 10);
        ASSERT_TRUE(pages.JumpTo(c.startAt)) << c.name;
        EXPECT_EQ(pages.ScrollTo(c.code, c.toEnd), c.went) << c.name;
        EXPECT_EQ(pages.GetFirstShown(), c.firstShown) << c.name;
    }
}

TEST(ThumbnailPages, EachSizeHasItsSlotWithAndWithoutFileNames) {
    struct tCase {
        short size;
        bool names;
        short view;
    };
    // Sizes outside 1 to 3, here 0 and 7, get the slots of size 1.
    for (const tCase& c : {tCase{1, false, 1300}, tCase{1, true, 1315}, tCase{2, false, 1311}, tCase{2, true, 1313},
                           tCase{3, false, 1310}, tCase{3, true, 1314}, tCase{0, false, 1300}, tCase{7, true, 1315}})
        EXPECT_EQ(thumbnailSlotViewFor(c.size, c.names), c.view) << c.size << (c.names ? " with names" : "");
}

TEST(ThumbnailPages, JumpsOnlyToImagesOfTheList) {
    CThumbnailPages pages = pagesOf(25, 10);
    EXPECT_FALSE(pages.JumpTo(0));
    EXPECT_FALSE(pages.JumpTo(26));
    EXPECT_EQ(pages.GetFirstShown(), 1);
    EXPECT_TRUE(pages.JumpTo(7));
    EXPECT_EQ(pages.GetFirstShown(), 7);
    // The page number follows the first shown image, and 7 still lies on page 1.
    EXPECT_EQ(pages.GetCurrentPage(), 1);
    EXPECT_TRUE(pages.JumpTo(23));
    // Starting at 23 would leave slots empty, so the strip goes only as far as 16, where 23 is on
    // view as well.
    EXPECT_EQ(pages.GetFirstShown(), 16);

    // An empty list still counts one page, but has no slots, and the moves tried on it are
    // refused.
    CThumbnailPages empty = pagesOf(0, 10);
    EXPECT_EQ(empty.GetSlotsPerPage(), 0);
    EXPECT_EQ(empty.GetNumberOfPages(), 1);
    EXPECT_FALSE(empty.JumpTo(1));
    EXPECT_FALSE(empty.ScrollTo(fourCC("next"), false));
    EXPECT_FALSE(empty.ScrollTo(fourCC("last"), false));
}

// A slot takes 10 pixels, so these widths hold none; one slot is used all the same, which makes a
// page of each image.
TEST(ThumbnailPages, AStripNarrowerThanOneSlotStillShowsOneImage) {
    for (int width : {0, 5, 9}) {
        CThumbnailPages pages;
        pages.Calculate(4, width, 8);
        EXPECT_EQ(pages.GetSlotsPerPage(), 1) << width;
        EXPECT_EQ(pages.GetNumberOfPages(), 4) << width;
        EXPECT_TRUE(pages.ScrollTo(fourCC("last"), true)) << width;
        EXPECT_EQ(pages.GetFirstShown(), 4) << width;
        EXPECT_TRUE(pages.ScrollTo(fourCC("frst"), false)) << width;
        EXPECT_EQ(pages.GetFirstShown(), 3) << width;
    }
}

// The strip has room for 10, but the slots are cut to the 3 images there are.
TEST(ThumbnailPages, FewerImagesThanSlotsMakeOnePageOfThem) {
    CThumbnailPages pages = pagesOf(3, 10);
    EXPECT_EQ(pages.GetSlotsPerPage(), 3);
    EXPECT_EQ(pages.GetNumberOfPages(), 1);
    EXPECT_EQ(pages.GetFirstShown(), 1);
}

// The strip stood on page 3, and 12 images make only 2 pages. Loading the current page therefore
// falls back to page 2, which starts at 12 - 10 + 1 = 3.
TEST(ThumbnailPages, AShrunkListKeepsTheCurrentPageWithinIt) {
    CThumbnailPages pages = pagesOf(25, 10);
    pages.ScrollTo(fourCC("last"), true);
    pages.Calculate(12, 100, 8);
    pages.LoadPage(0);
    EXPECT_EQ(pages.GetCurrentPage(), 2);
    EXPECT_EQ(pages.GetFirstShown(), 3);
}

TEST(ThumbnailListReactions, ABatchImportReloadsOnceAtItsEnd) {
    CThumbnailListReactions reactions;
    int reloads = 0;
    // Counts only reloadAtEnd; another answer, such as a plain reload, would go unnoticed here.
    const auto react = [&](long change) {
        if (reactions.React(change) == tStripAction::reloadAtEnd)
            ++reloads;
    };
    react(cAddingFilesStarted);
    for (int i = 0; i < 30; ++i)
        react(cImageAdded);
    react(cAddingFilesEndedWithFiles);
    EXPECT_EQ(reloads, 1);
    react(cImageAdded); // a single capture afterwards shows at once
    EXPECT_EQ(reloads, 2);

    // An import that brought nothing must still end the batch. If it stayed open, later single
    // captures would be held back.
    react(cAddingFilesStarted);
    react(cAddingFilesEndedEmpty);
    EXPECT_FALSE(reactions.IsAddingFiles());
    EXPECT_EQ(reloads, 2);
}

// While printed images are being removed, a removal only asks for a new count, and the one reload
// comes when the run ends. After that a single removal reloads at once again, which shows that the
// state was put back.
TEST(ThumbnailListReactions, RemovingPrintedImagesReloadsOnlyAtTheEnd) {
    CThumbnailListReactions reactions;
    EXPECT_EQ(reactions.React(cImageRemoved), tStripAction::reload);
    EXPECT_EQ(reactions.React(cRemovingPrintedBegins), tStripAction::none);
    EXPECT_EQ(reactions.React(cImageRemoved), tStripAction::recount);
    EXPECT_EQ(reactions.React(cImageRemoved), tStripAction::recount);
    EXPECT_EQ(reactions.React(cRemovingPrintedEnds), tStripAction::reload);
    EXPECT_EQ(reactions.React(cImageRemoved), tStripAction::reload);
}

} // namespace
