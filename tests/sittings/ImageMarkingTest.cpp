/*
 * Exercises the operations on a list that is already filled: finding, marking, moving, sorting and
 * rotating images. They address images by positions that start at 1, and a failed lookup gives -1.
 * Moves and sorts change which image a position means, so the order of steps within a test
 * matters. Questions the handler asks are answered from fQuestions, and its announcements are read
 * back from fChanges.
 */
#include "HandlerFixture.h"
#include "sittings/ChangeCodes.h"

#include <gtest/gtest.h>

namespace {

// Starts each test with six images whose name numbers equal their positions, so position 4 holds
// IMG_0004.png until something reorders the list.
class ImageMarkingTest : public HandlerFixture {
protected:
    // The base SetUp runs first because the folder helpers and the handler are used straight
    // afterwards. Clearing the codes last keeps the announcements of loading out of the tests.
    void SetUp() override {
        HandlerFixture::SetUp();
        fFolder = makeFolder("sitting");
        for (const char* name : {"IMG_0001.png", "IMG_0002.png", "IMG_0003.png", "IMG_0004.png", "IMG_0005.png",
                                 "IMG_0006.png"})
            makeImage(fFolder, name);
        loadFolder(fFolder);
        fChanges.fCodes.clear();
    }
    // Marks the images at the positions without re-sorting.
    void mark(std::initializer_list<short> positions) {
        // Positions stay valid through the loop because marking an image directly does not move
        // it.
        for (short p : positions)
            fHandler->GetImage(p)->MarkImage(true);
    }
    std::filesystem::path fFolder;
};

TEST_F(ImageMarkingTest, CountingAndFindingMarkedImages) {
    mark({2, 4, 5});
    EXPECT_EQ(fHandler->GetNumberOfMarkedImages(), 3);
    struct Case {
        const char* name;
        short result;
        short expected;
    };
    // The results are computed while this array is built, so the marks must be set before it. The
    // page lookups return a rank among the marked images, not a list position: with two per page,
    // page 2 starts at rank (2 - 1) * 2 + 1 = 3. Page 3 would start at rank 5, beyond the three
    // marked images, and gives -1.
    const Case cases[] = {
        {"first marked", fHandler->GetMarkedImageNumber(1), 2},
        {"third marked", fHandler->GetMarkedImageNumber(3), 5},
        {"fourth of three", fHandler->GetMarkedImageNumber(4), -1},
        {"next from 0", fHandler->FindNextMarkedFile(0), 2},
        {"next from 3", fHandler->FindNextMarkedFile(3), 4},
        {"next from 6", fHandler->FindNextMarkedFile(6), -1},
        {"page 1 of 2", fHandler->FindFirstMarkedFileForPage(2, 1), 1},
        {"page 2 of 2", fHandler->FindFirstMarkedFileForPage(2, 2), 3},
        {"page 3 of 2", fHandler->FindFirstMarkedFileForPage(2, 3), -1},
        {"page 2 of 4", fHandler->FindFirstMarkedFileForPage(4, 2), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST_F(ImageMarkingTest, FindingByNameAndNumber) {
    struct Case {
        const char* name;
        short result;
        short expected;
    };
    // Name lookup ignores case and accepts a prefix, so img_0003 finds IMG_0003.png without its
    // extension.
    const Case cases[] = {
        {"lower case prefix", fHandler->FindImageName(Str255("img_0003")), 3},
        {"empty name matches the first", fHandler->FindImageName(Str255("")), 1},
        {"no such name", fHandler->FindImageName(Str255("DSC")), -1},
        {"image number", fHandler->FindImageSpecialNumber(5), 5},
        {"missing number", fHandler->FindImageSpecialNumber(9), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    EXPECT_EQ(fHandler->FindImageByFile(itemSpec(fFolder, "IMG_0004.png")), 4);
    EXPECT_EQ(fHandler->FindImageByFile(itemSpec(fFolder, "IMG_0009.png")), -1);
}

TEST_F(ImageMarkingTest, MarkingRangesAndAnnouncing) {
    // A range whose first position lies after its last is empty: nothing is marked and nothing is
    // announced.
    fHandler->MarkRange(true, 4, 2, true);
    EXPECT_EQ(fHandler->GetNumberOfMarkedImages(), 0);
    EXPECT_TRUE(fChanges.fCodes.empty());

    fHandler->MarkRange(true, 2, 3, true);
    EXPECT_EQ(fHandler->GetNumberOfMarkedImages(), 2);
    // Marking two images gives two pairs of codes, one pair per image, rather than one
    // announcement for the range.
    EXPECT_EQ(fChanges.fCodes, (std::vector<long>{cManyImagesChanged, cImageStateChanged, cManyImagesChanged,
                                                  cImageStateChanged}));
    fChanges.fCodes.clear();
    // With false as the last argument the marks change silently, and images 2 and 3, marked
    // already, simply stay marked.
    fHandler->MarkAllImages(true, false);
    EXPECT_EQ(fHandler->GetNumberOfMarkedImages(), 6);
    EXPECT_TRUE(fChanges.fCodes.empty());
    fHandler->MarkAllImages(false, false);
    EXPECT_EQ(fHandler->GetNumberOfMarkedImages(), 0);
}

TEST_F(ImageMarkingTest, MovingAndResorting) {
    fHandler->MoveToTop(5);
    EXPECT_EQ(listedNames().front(), "IMG_0005.png");
    // Position 1 now holds the image just moved up, so the same image travels to the end and the
    // order becomes 1, 2, 3, 4, 6, 5. Position 4 therefore still means IMG_0004.png below.
    fHandler->MoveToBottom(1);
    EXPECT_EQ(listedNames().back(), "IMG_0005.png");
    EXPECT_EQ(fChanges.fCodes, (std::vector<long>{cImageMovedToTop, cImageMovedToBottom}));

    // Re-sorting puts marked images first.
    fHandler->GetImage(4)->MarkImage(true);
    fHandler->RetileImages();
    EXPECT_EQ(listedNames().front(), "IMG_0004.png");
    EXPECT_EQ(fChanges.fCodes.back(), cImagesResorted);
}

TEST_F(ImageMarkingTest, DatabaseSortLastsOneSortOnly) {
    fQuestions.fSortAnswer = true;
    fHandler->SortByDbField();
    // The list is back to sorting by file as soon as the call returns, so a later re-sort does not
    // repeat the database order.
    EXPECT_TRUE(fHandler->GetFileList()->SortsByFile());
    EXPECT_EQ(fChanges.fCodes, (std::vector<long>{cImagesResorted}));

    fChanges.fCodes.clear();
    fQuestions.fSortAnswer = false;
    fHandler->SortByDbField();
    EXPECT_TRUE(fChanges.fCodes.empty());
}

TEST_F(ImageMarkingTest, CustomRotationTurnsTheChosenImages) {
    // The selection, rotation and answer are fed to the dialog, while preset is the choice the
    // handler should offer by itself: the marked images if there are some, otherwise all of them.
    struct Case {
        const char* name;
        std::initializer_list<short> marked;
        OSType selection;
        OSType answer;
        OSType preset;
        long rotated;
    };
    const Case cases[] = {
        {"marked, none marked", {}, fourCC("mari"), kAnswerOK, fourCC("alli"), 0},
        {"cancelled", {2}, fourCC("alli"), kAnswerCancel, fourCC("mari"), 0},
        {"marked", {2, 3}, fourCC("mari"), kAnswerOK, fourCC("mari"), 2},
        {"all", {}, fourCC("alli"), kAnswerOK, fourCC("alli"), 6},
        {"current", {}, fourCC("curi"), kAnswerOK, fourCC("alli"), 1},
    };
    for (const Case& c : cases) {
        // Marks outlast a case and would change the next preset and count, so they are removed
        // first.
        fHandler->MarkAllImages(false, false);
        mark(c.marked);
        // Cleared after marking, so the count below covers the rotation alone.
        fChanges.fCodes.clear();
        fQuestions.fSelection = c.selection;
        fQuestions.fRotation = fourCC("90CW");
        fQuestions.fRotationAnswer = c.answer;
        fHandler->CustomRotation(1);
        EXPECT_EQ(fQuestions.fPresetSelection, c.preset) << c.name;
        EXPECT_EQ(countOf(cImageRotationChanged), c.rotated) << c.name;
    }
    // Rotations add up across the cases: image 1 is turned by 90 degrees twice, while the "marked"
    // case turns images 2 and 3.
    EXPECT_EQ(fHandler->GetImage(1)->GetRotation(), 180.f); // "all" and "current" both turned it
}

} // namespace
