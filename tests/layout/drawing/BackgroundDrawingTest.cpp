/*
 * Checks which pixels a background colour object covers in print and in the 72 dpi preview. The
 * rectangle tests place an object, through its record's inch fields or in points, and check the
 * edge arithmetic alone. The printing tests draw into an offscreen page and check the pixels
 * painted, the current port and the result for a null page.
 */
#include "layout/drawing/PageCheckSupport.h"
#include "layout/drawing/PrintRects.h"
#include "layout/objects/PageObjects.h"

namespace {

using namespace pagecheck;

struct tRectCase {
    const char* name;
    float inchLeft, inchWidth;
    short resolution;
    SInt16 left, right;
};

// The far edge reaches one pixel further when R x edge is whole, as pages always printed.
const tRectCase kBackgroundCases[] = {
    {"one inch from one inch at 300", 1.0f, 2.0f, 300, 300, 901},
    {"same at 72", 1.0f, 2.0f, 72, 72, 217},
    {"quarter inches at 300", 0.25f, 0.5f, 300, 75, 226},
    {"half pixel far edge rounds away", 0.125f, 0.125f, 300, 38, 76},
    {"at the page origin", 0.0f, 1.0f, 150, 0, 151},
};

// The near edge is R x edge to the nearest pixel; the far edge gets a half added first: 0.25 inch
// at 300 dpi is 75, plus 0.5 is 75.5, so 76.
TEST(BackgroundDrawing, PrintRectangleFarEdgeTable) {
    for (const tRectCase& c : kBackgroundCases) {
        auto object = TBackColorObject::New(pointsRect(0, 0, 72, 72));
        // Inch fields straight, as a job record carries them.
        CBackColorDesc record;
        object->Get(&record);
        // One pair of numbers serves both axes, so top must equal left and bottom must equal
        // right.
        record.head.inchLeft = record.head.inchTop = c.inchLeft;
        record.head.inchWidth = record.head.inchHeight = c.inchWidth;
        object->Set(&record);
        const Rect r = backgroundPrintRect(*object, c.resolution);
        EXPECT_EQ(r.left, c.left) << c.name;
        EXPECT_EQ(r.right, c.right) << c.name;
        EXPECT_EQ(r.top, c.left) << c.name;
        EXPECT_EQ(r.bottom, c.right) << c.name;
    }
}

TEST(BackgroundDrawing, PreviewTruncatesAt72) {
    auto object = TBackColorObject::New(pointsRect(0, 0, 72, 72));
    // The preview keeps 216 as 216, where the print rectangle gives 217 for the same edge.
    placed(*object, 72, 72, 216, 216);
    const Rect r = truncatedPreviewRect(*object);
    EXPECT_EQ(r, (Rect{72, 72, 216, 216}));
}

TEST(BackgroundDrawing, PrintFillsItsColumnsAndNothingElse) {
    auto page = whitePage(1200, 300);
    auto object = TBackColorObject::New(pointsRect(0, 0, 72, 72));
    placed(*object, 0, 72, 36, 216); // one inch from one inch, two wide
    object->fColor = kRed;
    ASSERT_TRUE(object->Draw4Printing(page.get(), 300, nullptr));
    EXPECT_EQ(rgbAt(page.get(), 299, 10), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(page.get(), 300, 10), 0xFF0000u);
    // The right edge 901 is exclusive, so column 900 is the last one painted.
    EXPECT_EQ(rgbAt(page.get(), 900, 10), 0xFF0000u);
    EXPECT_EQ(rgbAt(page.get(), 901, 10), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(page.get(), 500, 150), 0xFF0000u); // bottom edge nearest(150 + 0.5) = 151
    EXPECT_EQ(rgbAt(page.get(), 500, 151), 0xFFFFFFu);
    // The current port is left as it was.
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_NE(port, page.get());
}

TEST(BackgroundDrawing, NoPageIsAFailure) {
    auto object = TBackColorObject::New(pointsRect(0, 0, 72, 72));
    EXPECT_FALSE(object->Draw4Printing(nullptr, 300, nullptr));
}

} // namespace
