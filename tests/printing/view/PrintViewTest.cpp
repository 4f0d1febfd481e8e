/*
 * Checks how a print view chooses images for its slots, counts pages, reads templates and draws a
 * page. The tests work on the fixture's sitting of three images, marked or made static as each
 * case needs. A templateInfo carries the fill mode and the repeat flag into the view, which then
 * hands out image numbers, counts pages or draws. Image numbers start at 1, while 0 and -1 mean
 * that a slot gets no image. Handing out an image moves a cursor inside the view, so the order of
 * the calls matters.
 */
#include "printing/view/PrintView.h"

#include "imaging/Offscreen.h"
#include "layout/objects/PageObjects.h"
#include "printing/request/PrintSittingFixture.h"

namespace {

class PrintViewTest : public PrintSittingTest {
protected:
    templateInfo info(SInt16 fillMode, bool repeat) {
        templateInfo result;
        result.fillMode = fillMode;
        result.repeat = repeat;
        return result;
    }
    // Each call moves the view's cursor on, so the result shows the order in which successive
    // slots would be filled.
    std::vector<short> handOut(TPrintView& view, int slots) {
        std::vector<short> images;
        for (int i = 0; i < slots; ++i)
            images.push_back(view.GetNextImageFile());
        return images;
    }
    // A view of `slots` image slots.
    void fill(TPrintView& view, int slots) {
        for (int i = 0; i < slots; ++i)
            view.AddObject(TImageObject::New(pointsRect(0, 0, 10, 10)));
    }
};

// One row of the cursor table. marked and statics hold image positions counted from 1, and the
// length of expected is also the number of slots asked for.
struct tCursorCase {
    const char* name;
    SInt16 fillMode;
    bool repeat;
    std::vector<short> marked;
    std::vector<short> statics;
    std::vector<short> expected;
};

class PrintViewCursors : public PrintViewTest, public testing::WithParamInterface<tCursorCase> {};

// Marks and statics are in place before the view gets its template and cursors. For {1, 3, 0, 0,
// 0} the view is asked five times, which also checks that it stays at 0 once it has run out.
TEST_P(PrintViewCursors, HandsOutTheImagesOfTheFillMode) {
    const tCursorCase& c = GetParam();
    for (short position : c.marked)
        fSitting.GetImage(position)->MarkImage(true);
    for (short position : c.statics)
        ASSERT_TRUE(fSitting.GetImage(position)->MarkAsStaticImage(1));
    const templateInfo page = info(c.fillMode, c.repeat);
    TPrintView view;
    view.SetTemplateInfo(&page);
    view.SetImageCursors(1);
    EXPECT_EQ(handOut(view, int(c.expected.size())), c.expected);
}

// Fill mode 1 gives the current image, 2 the marked ones and 3 all of them. The two ends differ:
// marked images without repeat give 0 at once after the last, while all images without repeat give
// -1 once and then 0. With image 2 static and repeat on, the three images come out as 1, 3, 1, 3.
INSTANTIATE_TEST_SUITE_P(
    FillModes, PrintViewCursors,
    testing::Values(tCursorCase{"marked_without_repeat_runs_out", 2, false, {1, 3}, {}, {1, 3, 0, 0, 0}},
                    tCursorCase{"marked_with_repeat_starts_again", 2, true, {1, 3}, {}, {1, 3, 1, 3, 1}},
                    tCursorCase{"none_marked_with_repeat", 2, true, {}, {}, {-1, -1}},
                    tCursorCase{"all_without_repeat_gives_minus_one_once", 3, false, {}, {}, {1, 2, 3, -1, 0}},
                    tCursorCase{"all_with_repeat", 3, true, {}, {}, {1, 2, 3, 1, 2}},
                    tCursorCase{"statics_are_passed_over", 3, true, {}, {2}, {1, 3, 1, 3}},
                    tCursorCase{"a_static_last_image_is_never_handed_out", 3, false, {}, {3}, {1, 2, -1, 0}},
                    tCursorCase{"only_statics_hand_out_nothing", 3, true, {}, {1, 2, 3}, {-1, 0}},
                    tCursorCase{"current_image_every_slot", 1, false, {}, {}, {1, 1, 1}}),
    [](const testing::TestParamInfo<tCursorCase>& info) { return std::string(info.param.name); });

// Both cursors walk the same marked images 2 and 3. The calls are interleaved so that a shared
// cursor would show at once: the second chroma key call would otherwise not give 3 with the
// ordinary call after it giving 3 as well.
TEST_F(PrintViewTest, ChromaKeyCursorIsApartFromTheOrdinaryOne) {
    mark({2, 3});
    const templateInfo page = info(2, false);
    TPrintView view;
    view.SetTemplateInfo(&page);
    EXPECT_EQ(view.GetNextImageFile(), 2);
    EXPECT_EQ(view.GetNextCKImageFile(), 2);
    EXPECT_EQ(view.GetNextCKImageFile(), 3);
    EXPECT_EQ(view.GetNextImageFile(), 3);
    EXPECT_EQ(view.fImagesHandedOut, 2);
    EXPECT_EQ(view.fCKImagesHandedOut, 2);
    // The first image of the page is looked at without moving a cursor.
    TPrintView fresh;
    fresh.SetTemplateInfo(&page);
    EXPECT_EQ(fresh.GetFirstImageFile(), 2);
    EXPECT_EQ(fresh.GetFirstImageFile(), 2);
}

// With the review window on a composed page, the page's first image is that of the page's first
// image view, whatever the fill mode; in the other modes the fill mode's.
TEST_F(PrintViewTest, TheFirstImageOfAComposedPageIsItsFirstImageViews) {
    // The composed page answers with image 3 while the marked image is 2, so the result tells
    // which of the two sources was used.
    class TReviewOnPage : public TScriptedPrintHost {
    public:
        bool IsReviewWindowOpen() override { return true; }
        short ReviewWindowMode() override { return fMode; }
        short ComposedPageFirstImage() override { return 3; }
        short fMode = 1;
    } host;
    // The host is a local object, so the fixture's host must be installed again before it goes out
    // of scope. The loop uses EXPECT, not ASSERT, so that a failed case still reaches that line.
    gPrintRequestHost.install(&host);
    mark({2});
    const templateInfo page = info(kFillMarkedImages, false);
    struct tCase {
        SInt16 mode;
        short first;
    };
    // Only modes 5 and 6 take the composed page's image. The review window is open in the other
    // modes too, but they follow the fill mode.
    for (const tCase& c : {tCase{1, 2}, tCase{4, 2}, tCase{3, 2}, tCase{5, 3}, tCase{6, 3}}) {
        host.fMode = c.mode;
        TPrintView view;
        view.SetTemplateInfo(&page);
        EXPECT_EQ(view.GetFirstImageFile(), c.first) << "mode " << c.mode;
    }
    gPrintRequestHost.install(&fHost);
}

struct tPagesCase {
    const char* name;
    SInt16 fillMode;
    int images;
    int marked;
    int slots;
    long pages;
};

class PrintViewPages : public PrintViewTest, public testing::WithParamInterface<tPagesCase> {};

TEST_P(PrintViewPages, CountsThePagesOfARunRoundedUp) {
    const tPagesCase& c = GetParam();
    // The sitting starts with three images, and a case asking for more gets exactly one extra. The
    // list is cleared and read again from the folder so that the new file is in it.
    if (c.images > 3) {
        addImage("IMG_0004.jpg");
        fSitting.ClearFileList();
        fSitting.PutFilesInList(fSittingFolder.vRefNum, fSittingFolder.parID, false);
    }
    for (short position = 1; position <= c.marked; ++position)
        fSitting.GetImage(position)->MarkImage(true);
    // Repeat is on in each case, yet the count covers a single run through the images.
    const templateInfo page = info(c.fillMode, true);
    TPrintView view;
    view.SetTemplateInfo(&page);
    fill(view, c.slots);
    EXPECT_EQ(view.GetTotalNumberOfPages(), c.pages);
    if (c.fillMode != 1) {
        EXPECT_EQ(view.GetTotalNumberOfPagesNew(), c.pages);
    }
}

// Four images on two slots fill 2 pages, and three images need 1.5, rounded up to 2. A page
// without slots, or a run without marked images, still counts as one page.
INSTANTIATE_TEST_SUITE_P(Runs, PrintViewPages,
                         testing::Values(tPagesCase{"four_images_on_two_slots", 3, 4, 0, 2, 2},
                                         tPagesCase{"three_images_on_two_slots", 3, 3, 0, 2, 2},
                                         tPagesCase{"no_slot_is_one_page", 3, 3, 0, 0, 1},
                                         tPagesCase{"three_marked_on_two_slots", 2, 3, 3, 2, 2},
                                         tPagesCase{"nothing_marked_is_one_page", 2, 3, 0, 2, 1},
                                         tPagesCase{"current_image_is_one_page", 1, 3, 0, 2, 1}),
                         [](const testing::TestParamInfo<tPagesCase>& info) { return std::string(info.param.name); });

TEST_F(PrintViewTest, MarkedImageNodesAreCountedByTheirNumbers) {
    writeTemplate("unused", 0, true);
    TPrintView view;
    FSSpec nodeFile;
    nodeFile.name.assign("Frame");
    // Five nodes carry only two different numbers, so the distinct count is 2. The repeats are not
    // side by side, since number 1 comes back at the end.
    for (SInt16 number : {1, 1, 2, 2, 1}) {
        auto node = TNodeViewObject::New(pointsRect(0, 0, 10, 10), nodeFile);
        ASSERT_TRUE(node);
        // The number is set before the node is moved into the view, because the local pointer is
        // empty afterwards.
        node->fImagePosition = number;
        view.AddObject(std::move(node));
    }
    EXPECT_TRUE(view.IsSpecialMarkedLayout());
    EXPECT_EQ(view.SpecialCountImageObjects(), 3);
    EXPECT_EQ(view.GetNumberOfDifferentMarkedImageNumberNodes(), 2);
}

TEST_F(PrintViewTest, ReadsTheTemplateAndRefusesOtherFiles) {
    writeTemplate("Two Slots", 2, true);
    writeFile("App/Templates/Junk", "not a template at all");
    TPrintView view;
    EXPECT_EQ(view.ReadObjects(specIn("App/Templates", "Two Slots")), kPrintViewTemplateRead);
    EXPECT_EQ(view.CountImageObjects(), 3);
    // The width is kept in inches: 612 points at 72 to the inch are 8.5.
    EXPECT_FLOAT_EQ(view.fPageWidth, 612.0f / 72);
    TPrintView junk;
    EXPECT_EQ(junk.ReadObjects(specIn("App/Templates", "Junk")), kPrintViewTemplateRefused);
    EXPECT_EQ(fMessages.texts().back(),
              "The template \"Junk\" cannot be used: it is damaged, or not a template of this program.");
}

// The last page of a run: a slot the images do not reach stays blank, and what follows it on
// the page is still drawn.
TEST_F(PrintViewTest, ALastPageKeepsItsOtherObjectsWhenSlotsRunOut) {
    mark({2});
    tTemplateLayout layout = letterPage();
    auto background = TBackColorObject::New(pointsRect(500, 0, 792, 612));
    background->fColor = RGBColor{0, 0, 0xFFFF};
    // The background comes after both slots in the object list. It is drawn only if drawing goes
    // on past the slot that has no image.
    layout.objects.push_back(TImageObject::New(pointsRect(0, 0, 200, 200)));
    layout.objects.push_back(TImageObject::New(pointsRect(0, 300, 200, 500)));
    layout.objects.push_back(std::move(background));
    const tBytes bytes = writtenTemplate(layout);
    writeFile("App/Templates/Last Page", std::string(bytes.begin(), bytes.end()));

    TPrintView view;
    ASSERT_EQ(view.ReadObjects(specIn("App/Templates", "Last Page")), kPrintViewTemplateRead);
    const templateInfo page = info(2, false);
    // At 10 pixels to the inch, one pixel covers 7.2 points. Pixel (50, 10) is thus at 360 across
    // and 72 down, inside the second slot, and (50, 100) is 720 down, inside the background.
    GWorldPtr drawn = view.Draw4Printing(10, 1, &page, nullptr, Rect{}, false);
    ASSERT_NE(drawn, nullptr);
    theGworldInfoStruct pixels;
    initializeMyGworldInfo(&pixels);
    pixels.gworld = drawn;
    ASSERT_TRUE(getMyGworldInfo(&pixels));
    // Pixels are alpha, red, green, blue in memory.
    const auto rgb = [&](int x, int y) {
        // Rows are found by pixelsPerRow and not by the page width, as a row in memory may be
        // longer than the visible one. The alpha byte p[0] is left out of the result.
        const auto* p = reinterpret_cast<const unsigned char*>(pixels.baseAddr) + (y * pixels.pixelsPerRow + x) * 4;
        return UInt32(p[1]) << 16 | UInt32(p[2]) << 8 | p[3];
    };
    EXPECT_GT((rgb(10, 10) >> 16) & 0xFF, 200u) << "the first slot shows the marked image";
    EXPECT_EQ(rgb(50, 10), 0xFFFFFFu) << "the second slot stays blank";
    EXPECT_EQ(rgb(50, 100), 0x0000FFu) << "the background after the slots is drawn";
    myDisposeGWorld(drawn);
}

} // namespace
