/*
 * Checks the rules of the slide show without showing anything: which images fill a page, when the
 * next page is due, which display comes next and what the status line says. The caller keeps the
 * position between calls, and nextSlidePage works out a page and the position to go on from. The
 * timer works on tick counts passed in, so the tests make time pass by adding to a number.
 */
#include "review/SlideShowStepping.h"

#include "preferences/general/ExternalDisplaySettings.h"

#include <gtest/gtest.h>

namespace {

using Images = std::vector<short>;

// The image numbers of `pages` pages in turn; an unchanged page shows as {}.
std::vector<Images> pagesOf(int pages, short cells, bool markedOnly, const tSlideImages& images) {
    std::vector<Images> shown;
    // 0 stands before the first image, so the first page starts at image 1, or at the first marked
    // one.
    short position = 0;
    for (int page = 0; page < pages; ++page) {
        const tSlidePage next = nextSlidePage(position, cells, markedOnly, images);
        shown.push_back(next.images);
        // An unchanged page leaves the position alone, so the next call starts from the same place
        // and again finds nothing to change.
        if (!next.unchanged)
            position = next.position;
    }
    return shown;
}

// With five images and two cells the third page is {5, 1}: it wraps in the middle, and the fourth
// goes on with 2. Four marked images in four cells are all on view after the first page, so the
// later pages are unchanged. With three cells they have to take turns. An empty sitting still
// gives number 1 in its cells, though there is no such image.
TEST(SlideShowStepping, PagesRunThroughTheImagesAsTheSettingsSay) {
    const tSlideImages five{5, {}};
    const tSlideImages fiveTwoMarked{5, {2, 4}};
    const tSlideImages sevenFourMarked{7, {1, 3, 5, 7}};
    struct tCase {
        const char* name;
        short cells;
        bool markedOnly;
        tSlideImages images;
        std::vector<Images> pages;
    };
    const tCase cases[] = {
        {"one at a time, starting again after the last", 1, false, five, {{1}, {2}, {3}, {4}, {5}, {1}, {2}}},
        {"two cells a page wrap within the page", 2, false, five, {{1, 2}, {3, 4}, {5, 1}, {2, 3}}},
        {"a 2 x 3 page over five images", 6, false, five, {{1, 2, 3, 4, 5, 1}, {2, 3, 4, 5, 1, 2}}},
        {"marked only, one a page", 1, true, fiveTwoMarked, {{2}, {4}, {2}, {4}}},
        {"marked only that fit a page stay on it", 4, true, sevenFourMarked, {{1, 3, 5, 7}, {}, {}}},
        {"marked only beyond a page move on", 3, true, sevenFourMarked, {{1, 3, 5}, {7, 1, 3}, {5, 7, 1}}},
        {"an empty sitting leaves every cell empty", 2, false, tSlideImages{0, {}}, {{1, 1}, {1, 1}}},
        // Past the last image the position starts again at 1, within the page as between pages.
        {"three images on a 2 x 2 page show the first again in the fourth cell",
         4,
         false,
         tSlideImages{3, {}},
         {{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}, {1, 2, 3, 1}}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of expected pages decides how many are run.
        EXPECT_EQ(pagesOf(int(c.pages.size()), c.cells, c.markedOnly, c.images), c.pages);
    }
}

// With marked images only, the position counts within the marked list: position 2 of {2, 4} is
// image 4. Position 3 is past that list and starts again at position 1, image 2. Without marking,
// positions outside 1 to 5 become 1.
TEST(SlideShowStepping, ThePositionStandsForAnImageOrStartsAgain) {
    const tSlideImages images{5, {2, 4}};
    struct tCase {
        short position;
        bool markedOnly;
        short image;
        short positionAfter;
    };
    const tCase cases[] = {
        {3, false, 3, 3},   {6, false, 1, 1}, {0, false, 1, 1}, {-4, false, 1, 1},
        {999, false, 1, 1}, {2, true, 4, 2},  {3, true, 2, 1},  {0, true, 2, 1},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << (c.markedOnly ? " marked" : ""));
        // A copy, since the call writes the corrected position back into its argument.
        short position = c.position;
        EXPECT_EQ(getNextImageFile(position, c.markedOnly, images), c.image);
        EXPECT_EQ(position, c.positionAfter);
    }
}

TEST(SlideShowStepping, MarkedOnlyNeedsEnoughMarkedImages) {
    EXPECT_FALSE(slideShowMarkedOnly(true, tSlideImages{5, {}}));
    EXPECT_TRUE(slideShowMarkedOnly(true, tSlideImages{5, {3}}));
    EXPECT_FALSE(slideShowMarkedOnly(false, tSlideImages{5, {3}}));
    EXPECT_FALSE(slideShowMarkedOnly(true, tSlideImages{5, {3}}, 2)) << "side by side needs two";
}

TEST(SlideShowStepping, GridPagesRunAlongTheExtraDisplaysFromTheNewestImagesDisplay) {
    EXPECT_EQ(slideShowDisplayOrder(3, kNewestOnFirstDisplay), (std::vector<short>{1, 2, 3}));
    EXPECT_EQ(slideShowDisplayOrder(3, kNewestOnLastDisplay), (std::vector<short>{3, 2, 1}));
    // Asking for the display gives the same order as starting from the last one.
    EXPECT_EQ(slideShowDisplayOrder(2, kAskForDisplay), (std::vector<short>{2, 1}));
    EXPECT_TRUE(slideShowDisplayOrder(0, kNewestOnFirstDisplay).empty());
}

// 12 - 2 * 3 = 6. The result is not held at 0: 1 - 2 = -1 is passed on as it is, and
// getNextImageFile takes positions below 1 to the start.
TEST(SlideShowStepping, ThePreviousPageIsTwiceTheColumnsBack) {
    EXPECT_EQ(previousPagePosition(12, 3), 6);
    EXPECT_EQ(previousPagePosition(1, 1), -1);
    EXPECT_EQ(previousPagePosition(4, 0), 2) << "no columns count as one";
}

TEST(SlideShowStepping, APageThatTakesLongToDrawSkipsNoPage) {
    // 240 ticks a page; drawing each page takes 300 ticks.
    TSlideShowTimer timer;
    UInt32 now = 1000;
    timer.PageShown(now);
    int pages = 0;
    for (int idlePass = 0; idlePass < 200; ++idlePass) {
        now += 30;
        if (timer.Due(now, 240)) {
            ++pages;
            now += 300; // the page drawn
            timer.PageShown(now);
            EXPECT_FALSE(timer.Due(now + 30, 240)) << "the next page waits its whole delay";
        }
    }
    // Every ninth pass (270 ticks after the page was shown); timed from before the drawing, a
    // page would be due at the first pass after it.
    EXPECT_EQ(pages, 200 / 9);
    // The elapsed time is an unsigned difference, which stays right across the wrap: from
    // 0xFFFFFF00 to 0x100 is 512 ticks, more than 240, and to 0xFFFFFF10 only 16.
    TSlideShowTimer wrapped;
    wrapped.PageShown(0xFFFFFF00u);
    EXPECT_TRUE(wrapped.Due(0x00000100u, 240)) << "the tick count wrapped";
    EXPECT_FALSE(wrapped.Due(0xFFFFFF10u, 240));
}

// A message is shown as it is while the show runs. Once the show has stopped, the cancelling text
// replaces it. Paused counts only while the show runs.
TEST(SlideShowStepping, TheStatusSaysWhatTheOperatorDoesNext) {
    EXPECT_EQ(slideShowStatus("", false, false), "Press the [Start] Button to Start the Slide Show\xE2\x80\xA6");
    EXPECT_EQ(slideShowStatus("", true, false), "Press the [Stop] Button to Stop the Slide Show\xE2\x80\xA6");
    EXPECT_EQ(slideShowStatus("", true, false, true), "Paused - Press the [Resume] Button to Go On\xE2\x80\xA6");
    EXPECT_EQ(slideShowStatus("", false, false, true), "Press the [Start] Button to Start the Slide Show\xE2\x80\xA6")
        << "a stopped show is paused no longer";
    EXPECT_EQ(slideShowStatus("Loading Image: A.JPG", true, true), "Loading Image: A.JPG");
    EXPECT_EQ(slideShowStatus("Loading Image: A.JPG", false, true), "Please Wait - Cancelling Slide Show\xE2\x80\xA6");
}

} // namespace
