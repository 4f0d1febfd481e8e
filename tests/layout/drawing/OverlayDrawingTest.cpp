/*
 * Checks how overlay graphics reach a page, from whole objects down to the channel helpers. The
 * fixture puts a frame picture with an opaque border and a clear window into a category folder,
 * and tests print it or preview it on a red page, where blue means border and red means the page
 * shows. Printing drops the graphic afterwards, while the preview path writes a reduced copy to a
 * cache file and still has to know the full size. The remaining tests need no files: they check
 * the real-size rectangle and the copying and resizing of alpha with small filled worlds.
 */
#include "layout/drawing/OverlayDrawing.h"
#include "layout/drawing/OverlayAlpha.h"
#include "layout/drawing/PageCheckSupport.h"
#include "layout/drawing/PrintRects.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "utilities/files/FolderTreeFixture.h"

namespace {

using namespace pagecheck;

// Serves both as the folder behind gOverlayFilesFSSpec and as the start of the paths the tests
// write to, so both must come from this one constant. The last character is not ASCII.
const char* const kGraphics = "App/VORN GRAPHICS FOLDER \u0192";

class OverlayDrawing : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        gOverlayFilesFSSpec = folderForm(kGraphics);
        // The Frames folder has to exist before the picture is written into it. Its name is also
        // the category the tests hand to overlay.
        makeFolder(std::string(kGraphics) + "/Frames");
        ASSERT_TRUE(writeFrameGraphic(disk() / kGraphics / "Frames" / "frame.png"));
    }
    void TearDown() override {
        // The graphics folder and the current category are global, so both are cleared here lest a
        // later test look into this test's tree.
        gOverlayFilesFSSpec = unsetFolderSpec();
        setCurrentCategory(Str31());
        FolderTreeTest::TearDown();
    }

    // The rectangle given to New is only a placeholder; placed sets the real one, in the order
    // top, left, bottom, right. The category names the subfolder the file is looked for in.
    static std::unique_ptr<TFileOverlayObject> overlay(const char* name, const char* category) {
        auto object = TFileOverlayObject::New(pointsRect(0, 0, 1, 1));
        placed(*object, 72, 72, 144, 144); // one inch square from (1, 1) inch
        FSSpec file;
        file.name.assign(name);
        object->SetNewFile(file, Str31(category));
        return object;
    }
};

// The frame's opaque border prints; the page shows through its transparent window.
TEST_F(OverlayDrawing, PrintedFrameCoversThePageThroughItsMask) {
    auto page = colouredPage(600, 600, kRed);
    auto object = overlay("frame.png", "Frames");
    ASSERT_TRUE(object->Draw4Printing(page.get(), 300, nullptr));
    // One inch from (1, 1) inch is 300 to 600 at 300 dpi, so the frame ends exactly at the page's
    // edge. Pixel 310 is in the border, 450 is the centre of the window and 299 is just outside.
    const Rect r = truncatedPrintRect(*object, 300);
    ASSERT_EQ(r, (Rect{300, 300, 600, 600}));
    EXPECT_EQ(rgbAt(page.get(), 310, 310), 0x0000FFu) << "border";
    EXPECT_EQ(rgbAt(page.get(), 450, 450), 0xFF0000u) << "the page shows in the middle";
    EXPECT_EQ(rgbAt(page.get(), 299, 299), 0xFF0000u) << "outside";
    EXPECT_EQ(object->fGraphic.get(), nullptr) << "the full-size graphic is not kept";
    writePageForReview(page.get(), "overlay-frame");
}

TEST_F(OverlayDrawing, GraphicsThatAreNotPrinted) {
    struct tCase {
        const char* name;
        const char* file;
        const char* category;
    };
    // A graphic that cannot be read is left out as the screen leaves it out, not the page.
    writeFile(std::string(kGraphics) + "/Frames/broken.png", "not a picture");
    const tCase cases[] = {{"missing graphic", "gone.png", "Frames"},
                           {"graphic that is no picture", "broken.png", "Frames"},
                           {"cut-out", "frame.png", kCutOutCategory}};
    for (const tCase& c : cases) {
        auto page = colouredPage(600, 600, kRed);
        // The draw must report success although nothing is printed, since a false result would
        // fail the whole page. The ink count is taken against the page's own red, so zero means
        // that no pixel changed.
        EXPECT_TRUE(overlay(c.file, c.category)->Draw4Printing(page.get(), 300, nullptr)) << c.name;
        EXPECT_EQ(inkCount(page.get(), Rect{0, 0, 600, 600}, 0xFF0000), 0) << c.name;
    }
}

TEST_F(OverlayDrawing, PreviewUsesTheCacheAndKnowsTheWholeSize) {
    auto object = overlay("frame.png", "Frames");
    // The first read creates the cache file next to the graphic. The returned world is the reduced
    // one, while fGraphicSize holds the whole graphic's 100 x 100.
    GWorldPtr reduced = object->GetOverlayOffscreenFromRecordNumber();
    ASSERT_NE(reduced, nullptr);
    EXPECT_TRUE(exists(std::string(kGraphics) + "/Frames/frame.png cache"));
    EXPECT_EQ(object->fGraphicSize, (Rect{0, 0, 100, 100}));
    // Read again, from the cache this time.
    auto again = overlay("frame.png", "Frames");
    ASSERT_NE(again->GetOverlayOffscreenFromRecordNumber(), nullptr);
    EXPECT_EQ(again->fGraphicSize, (Rect{0, 0, 100, 100}));

    auto preview = colouredPage(200, 200, kRed);
    object->Draw4Preview(preview.get());
    // The preview is drawn at 72, where a point is a pixel: the frame covers 72 to 144, with its
    // border at 75 and its window's centre at 72 + 36 = 108.
    EXPECT_EQ(rgbAt(preview.get(), 75, 75), 0x0000FFu);
    EXPECT_EQ(rgbAt(preview.get(), 108, 108), 0xFF0000u);
}

// A print preview at the set print resolution places the screen graphic at that resolution,
// not at the screen's 72.
TEST_F(OverlayDrawing, PreviewAtAPrintResolutionLiesWhereThePrintWould) {
    auto object = overlay("frame.png", "Frames");
    auto at72 = colouredPage(300, 300, kRed);
    object->Draw4PreviewAt(at72.get(), 72);
    auto at144 = colouredPage(300, 300, kRed);
    object->Draw4PreviewAt(at144.get(), 144);
    // The border's outer corner and the window inside, twice as far from the origin at 144.
    EXPECT_EQ(rgbAt(at72.get(), 73, 73), 0x0000FFu);
    EXPECT_EQ(rgbAt(at72.get(), 108, 108), 0xFF0000u);
    // At 144 the frame covers 144 to 288. So 146 and 286 are border, 216 is the centre of the
    // window and 289 is already page.
    EXPECT_EQ(rgbAt(at144.get(), 146, 146), 0x0000FFu);
    EXPECT_EQ(rgbAt(at144.get(), 216, 216), 0xFF0000u);
    EXPECT_EQ(rgbAt(at144.get(), 73, 73), 0xFF0000u) << "nothing where the 72 preview lies";
    EXPECT_EQ(rgbAt(at144.get(), 286, 286), 0x0000FFu) << "the far corner at 144";
    EXPECT_EQ(rgbAt(at144.get(), 289, 289), 0xFF0000u);
}

// Rectangles list top, left, bottom, right and the page is 792 high by 612 wide. The first graphic
// rectangle counts at 300, which is why the 9 x 9 beside it has no effect there; at 72 the second
// one counts.
TEST(OverlayRealSize, SizesInPagePoints) {
    const CLongRect_AC bounds = pointsRect(10, 20, 30, 40);
    const CLongPoint_AC page{IntToFixed(792), IntToFixed(612)};
    // 600 x 300 pixels at 300 give 144 x 72 points.
    EXPECT_EQ(overlayRealSizeBounds(bounds, Rect{0, 0, 300, 600}, Rect{0, 0, 9, 9}, 300, page),
              pointsRect(10, 20, 82, 164));
    // At 72 the whole graphic's size counts, not the reduced offscreen's.
    EXPECT_EQ(overlayRealSizeBounds(bounds, Rect{0, 0, 30, 60}, Rect{0, 0, 300, 600}, 72, page),
              pointsRect(0, 0, 300, 600))
        << "too wide at its place: moved to the page origin";
    // In the case above, 20 + 600 = 620 exceeds the width of 612, though 600 alone fits, so both
    // edges move to 0. Here 20 + 500 = 520 fits and the place is kept.
    EXPECT_EQ(overlayRealSizeBounds(bounds, Rect{0, 0, 30, 60}, Rect{0, 0, 300, 500}, 72, page),
              pointsRect(10, 20, 310, 520));
    // A height of 900 exceeds the page's 792 even from the origin, so there is no rectangle to
    // return.
    EXPECT_FALSE(overlayRealSizeBounds(bounds, Rect{}, Rect{0, 0, 900, 100}, 72, page).has_value());
}

TEST(OverlayAlpha, AlphaIntoEveryChannel) {
    auto world = whitePage(3, 2);
    fillWords(world.get(), 128, 16, 32, 48);
    ASSERT_EQ(myCopyAlphaChannelToRGB(world.get()), 0);
    vorn::CLockedPixels pixels(world.get());
    // pixel takes the row first, so this is the last pixel of a world 3 wide and 2 high. Its bytes
    // run alpha, red, green, blue.
    const UInt8* p = pixels.view().pixel(1, 2);
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{128, 128, 128, 128}));
}

TEST(OverlayAlpha, RedIntoAlphaNeedsOneSize) {
    auto source = whitePage(100, 100);
    auto smaller = whitePage(100, 50);
    fillWords(source.get(), 0, 200, 1, 2);
    fillWords(smaller.get(), 7, 9, 9, 9);
    // Sizes that differ give -1 and the destination's colours stay as they were; nothing is copied
    // for the rows both have.
    EXPECT_EQ(myCopyRChannelToAlpha(source.get(), smaller.get()), -1);
    EXPECT_EQ(rgbAt(smaller.get(), 0, 0), 0x090909u);
    auto same = whitePage(100, 100);
    fillWords(same.get(), 7, 9, 9, 9);
    EXPECT_EQ(myCopyRChannelToAlpha(source.get(), same.get()), 0);
    vorn::CLockedPixels pixels(same.get());
    const UInt8* p = pixels.view().pixel(99, 99);
    // Only the alpha byte changes, to the source's red of 200. The destination keeps its own 9s,
    // and the last pixel shows that the copy reaches the end.
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{200, 9, 9, 9}));
    EXPECT_EQ(myCopyRChannelToAlpha(nullptr, same.get()), -1);
}

TEST(OverlayAlpha, ResizedOverlayKeepsItsMask) {
    auto source = whitePage(4, 4);
    {
        vorn::CLockedPixels pixels(source.get());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                UInt8* p = pixels.view().pixel(y, x);
                // The mask changes at column 2, which falls exactly between the two destination
                // columns when 4 is halved to 2. Each target pixel thus draws on one alpha value,
                // and 0 and 255 come out unmixed.
                p[0] = x < 2 ? 0 : 255, p[1] = 10, p[2] = 20, p[3] = 30;
            }
    }
    auto destination = whitePage(2, 2);
    ASSERT_EQ(myResizeOverlayWithMask(source.get(), destination.get()), 0);
    vorn::CLockedPixels pixels(destination.get());
    const UInt8* left = pixels.view().pixel(1, 0);
    const UInt8* right = pixels.view().pixel(1, 1);
    // The colours must survive even where alpha is 0, so the resize may not blank or weight them
    // by the mask.
    EXPECT_EQ(std::vector<int>(left, left + 4), (std::vector<int>{0, 10, 20, 30}));
    EXPECT_EQ(std::vector<int>(right, right + 4), (std::vector<int>{255, 10, 20, 30}));
    EXPECT_EQ(myResizeOverlayWithMask(nullptr, destination.get()), -1);
}

} // namespace
