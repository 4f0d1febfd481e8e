/*
 * Prints single page objects onto blank or coloured pages and judges them by the pixels they
 * leave. Expected positions come from points, 72 to the inch, turned into pixels at the given dpi.
 * Some tests call the drawing function of one kind directly, others go through
 * spoolerDraw4Printing, which takes a whole job entry. A result of true does not promise ink: a
 * graphic that cannot be found counts as done and leaves a note for takeSpoolerLeftOut, while a
 * broken name returns false and is explained in the log.
 */
#include "spooler/drawing/SpoolerPageObjectDrawing.h"

#include "SpoolerDrawingSupport.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace {

using namespace pagecheck;

constexpr tRGB kWhiteRGB = 0xFFFFFF, kRedRGB = 0xFF0000, kBlueRGB = 0x0000FF;

// --- Print rectangles ---

TEST(SpoolerPrintRect, SinglePrecisionTruncatedAndNeverWrapped) {
    struct tCase {
        const char* name;
        float x, y, w, h;
        short dpi;
        bool fits;
        Rect expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each edge is multiplied out and truncated by itself: -0.0033 * 300 is -0.99 and gives left
    // 0, while the right edge, 0.9967 * 300 = 299.01, gives 299 and not left plus 300. 30 inches
    // at 1200 dpi are 36,000 pixels, above the 32,767 a 16-bit coordinate holds. From -20 to 20
    // inches at 1000 dpi both edges would fit, but the width of 40,000 does not.
    const tCase cases[] = {
        {"whole inches", 1, 2, 2, 1, 300, true, Rect{600, 300, 900, 900}},
        {"fractions dropped", 0.0033f, 0.999f, 1, 1, 300, true, Rect{299, 0, 599, 300}},
        {"negative toward zero", -0.0033f, 0, 1, 1, 300, true, Rect{0, 0, 300, 299}},
        {"30 inches at 1200 dpi", 0, 0, 30, 1, 1200, false, {}},
        {"wider than an offscreen", -20, 0, 40, 1, 1000, false, {}},
        {"not a number", nan, 0, 1, 1, 300, false, {}},
    };
    for (const tCase& c : cases) {
        // Filled with values no case expects, so a rectangle that was never written cannot pass.
        Rect rect{1, 2, 3, 4};
        std::string reason;
        EXPECT_EQ(spoolerPrintRect(c.x, c.y, c.w, c.h, c.dpi, &rect, &reason), c.fits) << c.name;
        // On refusal only the reason is checked; what the rectangle then holds is left open.
        if (c.fits)
            EXPECT_EQ(rect, c.expected) << c.name;
        else
            EXPECT_FALSE(reason.empty()) << c.name;
    }
}

// --- Background colours ---

TEST(SpoolerBackground, OneInchAt300DpiPaintsColumnsAndRows0To300) {
    struct tCase {
        const char* name;
        int left, top;   // points
        // Both ends are painted: 300 columns for the inch and one more, so 0 to 300 makes 301.
        int first, last; // columns (and rows) painted
    };
    // 36 points are 150 pixels at 300 dpi, and 150 + 300 gives the last column, 450.
    const tCase cases[] = {{"at the corner", 0, 0, 0, 300}, {"half an inch in", 36, 36, 150, 450}};
    for (const tCase& c : cases) {
        auto page = whitePage(600, 600);
        auto background = TBackColorObject::New(pointsRect(0, 0, 72, 72));
        // Top comes before left here, the other way round from the case's fields.
        placeInPoints(*background, c.top, c.left, c.top + 72, c.left + 72);
        background->fColor = kRed;
        ASSERT_TRUE(spoolerDrawBackground(*background, page.get(), 300)) << c.name;
        // inkBounds gives exclusive right and bottom edges, hence the one added to the last
        // painted column.
        EXPECT_EQ(inkBounds(page.get(), Rect{0, 0, 600, 600}),
                  (Rect{SInt16(c.first), SInt16(c.first), SInt16(c.last + 1), SInt16(c.last + 1)}))
            << c.name;
        EXPECT_EQ(rgbAt(page.get(), c.last, c.last), kRedRGB) << c.name;
    }
}

// --- Texts and stamps ---

class SpoolerText : public SpoolerDrawingTest {
protected:
    // A text of 24 points in red, in the points rectangle.
    static std::unique_ptr<TTextObject> text(const char* words, SInt16 rotation, int top, int left, int bottom,
                                             int right) {
        auto object = TTextObject::New(pointsRect(top, left, bottom, right));
        placeInPoints(*object, top, left, bottom, right);
        object->fText = Str255(words);
        object->fStyle.size = 24;
        object->fStyle.red = 0xFFFF;
        object->fRotation = rotation;
        return object;
    }
};

TEST_F(SpoolerText, DrawsInkInItsRectangleAndNoneOutside) {
    // One inch high and two wide from (1, 1) inch, on a blue page: a turned text leaves the
    // page showing between its letters.
    const Rect box{300, 300, 600, 900};
    for (const SInt16 rotation : {SInt16(0), SInt16(90), SInt16(180), SInt16(270)}) {
        auto page = colouredPage(1200, 900, kBlue);
        auto object = text("Class of 2026", rotation, 72, 72, 144, 216);
        ASSERT_TRUE(spoolerDrawText(*object, page.get(), 300)) << rotation;
        // Ink is counted against the page's blue; a hundred pixels is a low bar that only asks for
        // some lettering to be there.
        EXPECT_GT(inkCount(page.get(), box, kBlueRGB), 100) << rotation;
        const long outside =
            inkCount(page.get(), Rect{0, 0, 900, 1200}, kBlueRGB) - inkCount(page.get(), box, kBlueRGB);
        EXPECT_EQ(outside, 0) << rotation;
        long white = 0;
        forEachPixel(page.get(), box, [&](int, int, tRGB rgb) { white += rgb == kWhiteRGB; });
        EXPECT_EQ(white, 0) << rotation << ": the white of a text offscreen is left out";
        EXPECT_EQ(object->GetTextOffscreen(), nullptr) << "the turned text's offscreen is not kept";
        writePageForReview(page.get(), "spooler-text-" + std::to_string(rotation));
    }
}

TEST_F(SpoolerText, TurnedAndStraightTextsHaveOneSizeBelow72Dpi) {
    // At 36 dpi 24 points are 12 pixels for both; the old rule left the turned text at 24.
    const auto inkHeight = [](SInt16 rotation) {
        auto page = whitePage(200, 200);
        auto object = text("HHHH", rotation, 0, 0, 288, 288);
        EXPECT_TRUE(spoolerDrawText(*object, page.get(), 36));
        const Rect ink = inkBounds(page.get(), Rect{0, 0, 200, 200});
        return ink.height();
    };
    const int straight = inkHeight(0);
    // Two blank pages would agree with each other, so there must be ink before the heights are
    // compared.
    ASSERT_GT(straight, 0);
    EXPECT_NEAR(inkHeight(180), straight, 2);
}

TEST_F(SpoolerText, StampsPrintTheWordsTheJobCarries) {
    // A file-name stamp prints its record's words as they are: the spooler looks nothing up.
    auto stamped = whitePage(900, 600);
    auto stamp = TStampObject::New(pointsRect(72, 72, 144, 216));
    placeInPoints(*stamp, 72, 72, 144, 216);
    stamp->fKind = 3;
    stamp->fText = Str255("IMG_0042");
    // Only the style is taken from this throwaway text, so that the stamp and the text it is
    // compared with share size and colour; its words and rectangle play no part.
    stamp->fStyle = text("", 0, 0, 0, 1, 1)->fStyle;
    ASSERT_TRUE(spoolerDraw4Printing(jobEntry(std::move(stamp)), stamped.get(), 300, fView));

    auto written = whitePage(900, 600);
    auto same = text("IMG_0042", 0, 72, 72, 144, 216);
    ASSERT_TRUE(spoolerDraw4Printing(jobEntry(std::move(same)), written.get(), 300, fView));
    // Guards the two comparisons below, which a pair of empty pages would also pass.
    EXPECT_GT(inkCount(stamped.get(), Rect{0, 0, 600, 900}), 100);
    EXPECT_EQ(inkBounds(stamped.get(), Rect{0, 0, 600, 900}), inkBounds(written.get(), Rect{0, 0, 600, 900}));
    EXPECT_EQ(inkCount(stamped.get(), Rect{0, 0, 600, 900}), inkCount(written.get(), Rect{0, 0, 600, 900}));
}

// --- File graphics ---

class SpoolerGraphic : public SpoolerDrawingTest {
protected:
    void SetUp() override {
        SpoolerDrawingTest::SetUp();
        const auto folder = spoolFolder() / "VORN GRAPHICS FOLDER \u0192" / "Frames";
        std::filesystem::create_directories(folder);
        // A blue square without alpha channel: read with alpha 0, which covers the page.
        auto graphic = colouredPage(100, 100, kBlue);
        // The rows handed to writeImageFile describe this locked memory, so the lock has to last
        // until the file is written.
        vorn::CLockedPixels pixels(graphic.get());
        const vorn::tPixelView& v = pixels.view();
        const vorn::tImageRows rows{v.base, v.rowBytes, v.width, v.height};
        ASSERT_TRUE(
            vorn::writeImageFile(folder / "square.tif", vorn::tWriteFormat::plainTIFF, rows, vorn::tWriteOptions{}));
        ASSERT_TRUE(writeFrameGraphic(folder / "frame.png"));
    }

    // One inch square from (1, 1) inch.
    static tJobObject graphicEntry(const char* name, const char* category) {
        auto object = TFileOverlayObject::New(pointsRect(72, 72, 144, 144));
        // 72 to 144 points are pixels 300 to 600 at 300 dpi, the area the tests below sample.
        placeInPoints(*object, 72, 72, 144, 144);
        object->SetNewFile(FSSpec{0, 0, Str63(name)}, Str31(category));
        return jobEntry(std::move(object));
    }
};

TEST_F(SpoolerGraphic, IsFoundInItsCategoryOfTheSpoolFoldersGraphics) {
    // The folder on disk is called Frames; the second spelling shows that the lookup ignores case.
    for (const char* category : {"Frames", "FRAMES"}) {
        auto page = whitePage(600, 600);
        ASSERT_TRUE(spoolerDraw4Printing(graphicEntry("square.tif", category), page.get(), 300, fView)) << category;
        // Here 600 is the exclusive edge: a graphic fills exactly 300 columns, where a background
        // paints one more.
        EXPECT_EQ(inkBounds(page.get(), Rect{0, 0, 600, 600}), (Rect{300, 300, 600, 600})) << category;
        EXPECT_EQ(rgbAt(page.get(), 450, 450), kBlueRGB) << category;
    }
}

// A frame's opaque border prints; the page shows through its transparent window.
TEST_F(SpoolerGraphic, FramePrintsItsBorderAndShowsThePageThroughItsWindow) {
    auto page = colouredPage(600, 600, kRed);
    ASSERT_TRUE(spoolerDraw4Printing(graphicEntry("frame.png", "Frames"), page.get(), 300, fView));
    // Ten pixels in from the corner at 300 is border, 450 is the middle, and 299 lies one pixel
    // outside.
    EXPECT_EQ(rgbAt(page.get(), 310, 310), kBlueRGB) << "border";
    EXPECT_EQ(rgbAt(page.get(), 450, 450), kRedRGB) << "window";
    EXPECT_EQ(rgbAt(page.get(), 299, 299), kRedRGB) << "outside";
}

// What the spool folder lacks or cannot read is left out, as the station's screen left it out,
// and noted for the loop to tell; a name that is no single file name is a broken job.
TEST_F(SpoolerGraphic, OneThatCannotBeFoundOrReadIsLeftOutAndNotedOnlyABrokenNameFails) {
    // The file exists under a picture's name but holds plain text, so finding it works and reading
    // it fails.
    std::ofstream(spoolFolder() / "VORN GRAPHICS FOLDER \u0192" / "Frames" / "broken.png") << "not a picture";
    struct tCase {
        const char* name;
        const char* file;
        const char* category;
        bool done;
        const char* said; // the note when done, the logged reason when failed
    };
    const tCase cases[] = {
        {"missing graphic", "gone.png", "Frames", true,
         "the graphic \"gone.png\" of the category \"Frames\", which is not in the spool folder's graphics folder"},
        {"missing category", "square.tif", "Borders", true,
         "the graphic \"square.tif\" of the category \"Borders\", which is not in the spool folder's graphics folder"},
        {"unreadable graphic", "broken.png", "Frames", true,
         "the graphic \"broken.png\" of the category \"Frames\", which could not be read"},
        {"name leaving the folder", "../square.tif", "Frames", false, "is not a single file name"},
    };
    // Notes outlast a single drawing until they are taken. The call at the top of the loop drops
    // leftovers, so the second one returns only what this case added.
    for (const tCase& c : cases) {
        (void)takeSpoolerLeftOut();
        auto page = whitePage(600, 600);
        EXPECT_EQ(spoolerDraw4Printing(graphicEntry(c.file, c.category), page.get(), 300, fView), c.done) << c.name;
        EXPECT_EQ(inkCount(page.get(), Rect{0, 0, 600, 600}), 0) << c.name;
        const std::vector<std::string> notes = takeSpoolerLeftOut();
        if (c.done) {
            EXPECT_EQ(notes, std::vector<std::string>{c.said}) << c.name;
        } else {
            EXPECT_TRUE(notes.empty()) << c.name;
            // A broken name leaves no note: the false result reports it, and the reason stands in
            // the log.
            EXPECT_NE(processorLog().find(c.said), std::string::npos) << c.name;
        }
    }
}

TEST_F(SpoolerGraphic, AMissingGraphicsFolderIsMadeAgainAndTheGraphicLeftOut) {
    const auto graphics = spoolFolder() / "VORN GRAPHICS FOLDER \u0192";
    // SetUp put both graphics in here; removing the folder takes them along, so the one that is
    // made again cannot supply square.tif.
    std::filesystem::remove_all(graphics);
    (void)takeSpoolerLeftOut();
    auto page = whitePage(600, 600);
    EXPECT_TRUE(spoolerDraw4Printing(graphicEntry("square.tif", "Frames"), page.get(), 300, fView));
    EXPECT_EQ(inkCount(page.get(), Rect{0, 0, 600, 600}), 0);
    EXPECT_TRUE(std::filesystem::is_directory(graphics));
    EXPECT_NE(processorLog().find("graphics folder was missing"), std::string::npos);
    EXPECT_EQ(takeSpoolerLeftOut().size(), 1u) << "the graphic is named as left out";
}

TEST_F(SpoolerGraphic, OneWithoutCategoryDrawsNothing) {
    // Cut-outs reach jobs with their category emptied: they are never printed.
    for (const char* category : {"", kNoGraphicCategory}) {
        auto page = whitePage(600, 600);
        // square.tif does exist in Frames, so the blank page comes from the category and not from
        // a missing file.
        EXPECT_TRUE(spoolerDraw4Printing(graphicEntry("square.tif", category), page.get(), 300, fView)) << category;
        EXPECT_EQ(inkCount(page.get(), Rect{0, 0, 600, 600}), 0) << category;
    }
}

// --- The dispatch ---

TEST_F(SpoolerDrawingTest, KindsWithoutDrawingAreDoneAndNoPageFails) {
    auto page = whitePage(300, 300);
    auto attributes = TAttributeObject::New(pointsRect(0, 0, 72, 72));
    // Kinds with nothing to print still count as done, so they do not stop a page.
    EXPECT_TRUE(spoolerDraw4Printing(jobEntry(std::move(attributes)), page.get(), 300, fView));
    EXPECT_TRUE(spoolerDraw4Printing(jobEntry(TOverlayObject::New(pointsRect(0, 0, 72, 72))), page.get(), 300, fView));
    EXPECT_EQ(inkCount(page.get(), Rect{0, 0, 300, 300}), 0);
    // False is for calls that cannot be carried out: no page to draw on, or an entry that holds no
    // object.
    EXPECT_FALSE(spoolerDraw4Printing(colourEntry(kRed, 0, 0, 72, 72), nullptr, 300, fView));
    EXPECT_FALSE(spoolerDraw4Printing(tJobObject{}, page.get(), 300, fView));
}

} // namespace
