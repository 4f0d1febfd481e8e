// The truncated print rectangle at the designer's zooms and the printers' resolutions: an edge
// its float inch fields put a hair below a whole pixel is that pixel, a true fraction is dropped.

#include "layout/drawing/PageCheckSupport.h"
#include "layout/drawing/PrintRects.h"
#include "layout/objects/PageObjects.h"

#include <gtest/gtest.h>

namespace {

using namespace pagecheck;

struct tTruncatedRectCase {
    const char* name;
    int top, left, bottom, right; // points
    short resolution;
    Rect expected;
};

// Resolution 72 x zoom is the designer's page at that zoom; 300 and 600 are printers'.
const tTruncatedRectCase kTruncatedRectCases[] = {
    {"a 1-point rule at one inch, 400 %", 72, 72, 73, 360, 288, Rect{288, 288, 292, 1440}},
    {"the same rule at 800 %", 72, 72, 73, 360, 576, Rect{576, 576, 584, 2880}},
    {"a 1-point rule at 5 points, 400 %", 0, 5, 720, 6, 288, Rect{0, 20, 2880, 24}},
    {"a letter page at 400 %", 0, 0, 792, 612, 288, Rect{0, 0, 3168, 2448}},
    {"100 %", 10, 20, 30, 40, 72, Rect{10, 20, 30, 40}},
    {"true fractions dropped at 300", 1, 1, 2, 2, 300, Rect{4, 4, 8, 8}},
    {"a pixel and a half dropped to one at 108", 0, 0, 1, 1, 108, Rect{0, 0, 1, 1}},
    {"two inches from one at 600", 72, 72, 216, 216, 600, Rect{600, 600, 1800, 1800}},
};

TEST(PrintRects, TruncatedRectangleTable) {
    for (const tTruncatedRectCase& c : kTruncatedRectCases) {
        auto object = TBackColorObject::New(pointsRect(0, 0, 72, 72));
        placed(*object, c.top, c.left, c.bottom, c.right);
        EXPECT_EQ(truncatedPrintRect(*object, c.resolution), c.expected) << c.name;
    }
}

// A 1-point rule anywhere on a 10-inch page keeps its width at every zoom of the designer:
// the float inch fields put many far edges just below their pixel.
TEST(PrintRects, AOnePointRuleIsZoomPixelsWideWhereverItLies) {
    auto rule = TBackColorObject::New(pointsRect(0, 0, 72, 72));
    for (const int zoom : {1, 2, 4, 8, 16}) {
        const short resolution = short(72 * zoom);
        int wrong = 0;
        for (int at = 0; at < 720 && wrong < 3; ++at) {
            placed(*rule, at, at, at + 1, at + 1);
            const Rect r = truncatedPrintRect(*rule, resolution);
            const Rect expected{SInt16(at * zoom), SInt16(at * zoom), SInt16((at + 1) * zoom), SInt16((at + 1) * zoom)};
            if (!(r == expected)) {
                ++wrong;
                ADD_FAILURE() << "at " << at << " points, zoom " << zoom << ": left " << r.left << ", right "
                              << r.right;
            }
        }
    }
}

// What is drawn at 400 %: the rule's four columns, no more, no fewer.
TEST(PrintRects, TheRuleDrawsFourPixelsAt400Percent) {
    auto page = whitePage(400, 40);
    auto rule = TBackColorObject::New(pointsRect(0, 0, 72, 72));
    placed(*rule, 0, 72, 10, 73);
    rule->fColor = kRed;
    rule->Draw4PreviewAt(page.get(), 288);
    int red = 0;
    for (int x = 280; x < 300; ++x)
        red += rgbAt(page.get(), x, 5) == 0xFF0000u ? 1 : 0;
    EXPECT_EQ(red, 4);
    EXPECT_EQ(rgbAt(page.get(), 288, 5), 0xFF0000u);
    EXPECT_EQ(rgbAt(page.get(), 291, 5), 0xFF0000u);
}

} // namespace
