/*
 * Tests drawing into small off-screen worlds: rectangles, lines, ovals, text, fonts and recorded
 * pictures. The drawing calls take no world; they act on the current port with its colours, pen
 * and clip, so the fixture selects a fresh white world before each of its tests. Most shape checks
 * turn the result into a set of changed pixels and compare it with an expected set, which catches
 * stray pixels as well as lacking ones. The font tests go through name lookup and text measuring
 * and need no port.
 */
#include "GraphicsTestSupport.h"

#include "platform/graphics/Drawing.h"
#include "platform/graphics/Pictures.h"
#include "platform/toolbox/PascalString.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

namespace {

using PixelSet = std::set<std::pair<int, int>>; // (h, v)

// The pixels whose colour is no longer white.
PixelSet touched(GWorld* w) {
    // Alpha is ignored, so painting in white counts as untouched. Pixels are read as 32-bit
    // values, so this does not suit worlds of other depths.
    Rect b;
    GetPortBounds(w, &b);
    PixelSet out;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if ((argbAt(w, x, y) & 0x00FFFFFF) != 0x00FFFFFF)
                out.insert({x, y});
    return out;
}

// Bottom and right are excluded. An empty or inverted rectangle gives an empty set, which the
// cases that must draw nothing use as their expectation.
PixelSet rectPixels(const Rect& r) {
    PixelSet out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.insert({x, y});
    return out;
}

// fGuard is declared before fWorld, so it is constructed ahead of the port change in SetUp and
// destroyed after the world has been disposed.
class DrawingTest : public testing::Test {
protected:
    void SetUp() override {
        fWorld = makeWorld(12, 10, kPadRowsGWorldFlag);
        SetGWorld(fWorld.get(), nullptr);
    }
    CPortStateGuard fGuard;
    WorldOwner fWorld;
};

// Colours have 16 bits a channel and the world keeps the high byte: 0x1234 is stored as 0x12.
// Reading single bytes checks the order in memory, which a whole-word comparison could hide.
TEST_F(DrawingTest, PaintRectStoresAlphaRedGreenBlueInMemory) {
    const RGBColor c{0x1234, 0x5678, 0x9ABC};
    RGBForeColor(&c);
    const Rect r{1, 1, 2, 2};
    PaintRect(&r);
    const UInt8* p = pixelAt(fWorld.get(), 1, 1);
    EXPECT_EQ(p[0], 0xFF);
    EXPECT_EQ(p[1], 0x12);
    EXPECT_EQ(p[2], 0x56);
    EXPECT_EQ(p[3], 0x9A);
}

// Erasing uses the back colour and replaces the three colour bytes only: alpha 0x7F survives at
// (2, 2), and the 0 of a fresh pixel stays 0.
TEST_F(DrawingTest, EraseKeepsAlpha) {
    setArgb(fWorld.get(), 2, 2, 0x7F000000);
    const RGBColor grey{0xD6D8, 0xD6D8, 0xD6D8};
    RGBBackColor(&grey);
    const Rect r{0, 0, 10, 12};
    EraseRect(&r);
    EXPECT_EQ(argbAt(fWorld.get(), 2, 2), 0x7FD6D6D6u);
    EXPECT_EQ(argbAt(fWorld.get(), 0, 0), 0x00D6D6D6u);
}

// expected is the part of rect that lies within both clip and the 12 x 10 world, again as top,
// left, bottom, right.
struct FillCase {
    const char* name;
    Rect rect;
    Rect clip;
    Rect expected;
};

class FillClipping : public DrawingTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillClipping, PaintTouchesOnlyTheRectWithinBoundsAndClip) {
    const FillCase& c = GetParam();
    ClipRect(&c.clip);
    PaintRect(&c.rect);
    EXPECT_EQ(touched(fWorld.get()), rectPixels(c.expected));
    // Painting white over the largest rectangle, with the clip still in force, has to reach each
    // pixel painted before. It also shows that extreme coordinates do not upset the clipping.
    RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&white);
    const Rect all{-32768, -32768, 32767, 32767};
    PaintRect(&all);
    EXPECT_TRUE(touched(fWorld.get()).empty());
}

// The widest rectangle 16-bit coordinates allow; used as a clip it leaves the world's bounds as
// the only limit.
constexpr Rect kOpen{-32768, -32768, 32767, 32767};

// For "pastBottomRight", {8, 10, 40, 40} is cut to rows 8 and 9 and columns 10 and 11, four
// pixels. The two edge cases begin exactly at the excluded bound, where an off-by-one would show.
INSTANTIATE_TEST_SUITE_P(Cases, FillClipping,
                         testing::Values(FillCase{"inside", {2, 3, 5, 7}, kOpen, {2, 3, 5, 7}},
                                         FillCase{"pastTopLeft", {-5, -5, 2, 3}, kOpen, {0, 0, 2, 3}},
                                         FillCase{"pastBottomRight", {8, 10, 40, 40}, kOpen, {8, 10, 10, 12}},
                                         FillCase{"atRightEdge", {0, 12, 10, 13}, kOpen, {0, 0, 0, 0}},
                                         FillCase{"atBottomEdge", {10, 0, 11, 12}, kOpen, {0, 0, 0, 0}},
                                         FillCase{"lastPixel", {9, 11, 10, 12}, kOpen, {9, 11, 10, 12}},
                                         FillCase{"everything", kOpen, kOpen, {0, 0, 10, 12}},
                                         FillCase{"clipped", {0, 0, 10, 12}, {3, 4, 6, 5}, {3, 4, 6, 5}},
                                         FillCase{"emptyClip", {0, 0, 10, 12}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                                         FillCase{"inverted", {5, 5, 2, 2}, kOpen, {0, 0, 0, 0}}),
                         [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

// Each colour byte is subtracted from 0xFF: 0x10 becomes 0xEF, 0x20 becomes 0xDF and 0x30 becomes
// 0xCF, while alpha stays 0x40.
TEST_F(DrawingTest, InvertKeepsAlphaAndFlipsColours) {
    setArgb(fWorld.get(), 0, 0, 0x40102030);
    const Rect r{0, 0, 1, 1};
    InvertRect(&r);
    EXPECT_EQ(argbAt(fWorld.get(), 0, 0), 0x40EFDFCFu);
}

// The points are written v first but the expected pixels h first: a line from {2, 1} to {2, 4}
// covers {1, 2} to {4, 2}.
struct LineCase {
    const char* name;
    Point from;
    Point to;
    Point pen; // v = height, h = width
    PixelSet expected;
};

class Lines : public DrawingTest, public testing::WithParamInterface<LineCase> {};

TEST_P(Lines, CoverThePenPath) {
    const LineCase& c = GetParam();
    PenSize(c.pen.h, c.pen.v);
    MoveTo(c.from.h, c.from.v);
    LineTo(c.to.h, c.to.v);
    EXPECT_EQ(touched(fWorld.get()), c.expected);
    // The pen must end at the line's end point even when the line was clipped or the pen has no
    // size.
    Point pen;
    GetPen(&pen);
    EXPECT_EQ(pen, c.to);
}

// Both ends of a line are drawn, and the pen extends right and down from each point. With a 2 x 2
// pen the line from h 1 to 2 on row 1 covers columns 1 to 3 of rows 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lines,
    testing::Values(
        LineCase{"horizontal", {2, 1}, {2, 4}, {1, 1}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        LineCase{"vertical", {1, 3}, {3, 3}, {1, 1}, {{3, 1}, {3, 2}, {3, 3}}},
        LineCase{"diagonal", {0, 0}, {2, 2}, {1, 1}, {{0, 0}, {1, 1}, {2, 2}}},
        LineCase{"point", {5, 5}, {5, 5}, {1, 1}, {{5, 5}}},
        LineCase{"widePenHangsRightAndDown", {1, 1}, {1, 2}, {2, 2}, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        LineCase{"clippedAtEdges", {-3, -3}, {1, 1}, {1, 1}, {{0, 0}, {1, 1}}},
        LineCase{"pastRightEdge", {9, 10}, {9, 20}, {1, 1}, {{10, 9}, {11, 9}}},
        LineCase{"noPen", {2, 1}, {2, 4}, {0, 0}, {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(DrawingTest, FrameRectLiesInsideTheRect) {
    // The pen is 2 wide and 1 high, so the side edges are two columns thick and the top and bottom
    // one row. That leaves rows 2 to 3 and columns 3 to 4 unpainted, the rectangle removed from
    // the expectation below.
    PenSize(2, 1);
    const Rect r{1, 1, 5, 7};
    FrameRect(&r);
    PixelSet expected = rectPixels(r);
    for (const auto& p : rectPixels(Rect{2, 3, 4, 5}))
        expected.erase(p);
    EXPECT_EQ(touched(fWorld.get()), expected);
}

// The exact outline is left open; the test fixes relations instead. Painting stays in the
// rectangle, erasing removes all that painting set, and the frame is a hollow part of the painted
// shape. The centre (6, 5) is the midpoint of columns 1 to 11 and rows 1 to 9.
TEST_F(DrawingTest, OvalsStayInsideTheirRectAndFrameIsARing) {
    const Rect r{1, 1, 9, 11};
    PaintOval(&r);
    const PixelSet filled = touched(fWorld.get());
    for (const auto& p : filled)
        EXPECT_TRUE(rectPixels(r).count(p));
    EXPECT_TRUE(filled.count({6, 5})) << "the centre is painted";
    EXPECT_FALSE(filled.count({1, 1})) << "corners are not";
    EraseOval(&r);
    EXPECT_TRUE(touched(fWorld.get()).empty());
    FrameOval(&r);
    const PixelSet ring = touched(fWorld.get());
    EXPECT_FALSE(ring.empty());
    EXPECT_FALSE(ring.count({6, 5}));
    for (const auto& p : ring)
        EXPECT_TRUE(filled.count(p));
}

// The leftmost pixel is the highest bit, so columns 2 and 3 give 0011 0000, or 0x30. The byte is
// read directly, since the pixel helpers assume 32 bits.
TEST_F(DrawingTest, PaintOnOneBitWorldSetsBits) {
    WorldOwner mask = makeWorld(8, 1, 0, 1);
    SetGWorld(mask.get(), nullptr);
    const Rect r{0, 2, 1, 4};
    PaintRect(&r);
    EXPECT_EQ(*reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(mask.get()))), 0x30);
}

TEST_F(DrawingTest, TextTouchesPixelsOnlyInsideTheClip) {
    TextFont(kHelveticaFont);
    TextSize(24);
    const Rect clip{0, 0, 10, 6};
    ClipRect(&clip);
    // Text stands on its baseline, so starting at row 9 puts the glyphs inside the world. The pen
    // must move past 20 although the clip ends at column 6: clipping limits the ink, not the
    // advance.
    MoveTo(0, 9);
    DrawString(Str255("MW").bytes);
    const PixelSet ink = touched(fWorld.get());
    EXPECT_FALSE(ink.empty()) << "a real font drew glyphs";
    for (const auto& p : ink)
        EXPECT_TRUE(rectPixels(clip).count(p)) << p.first << "," << p.second;
    Point pen;
    GetPen(&pen);
    EXPECT_GT(pen.h, 20) << "the pen moves on by the text's width";
}

TEST_F(DrawingTest, TextDrawsInTheForegroundColourAndMakesInkOpaque) {
    WorldOwner big = makeWorld(60, 30);
    SetGWorld(big.get(), nullptr);
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    TextSize(20);
    TextFace(bold);
    MoveTo(2, 22);
    DrawString(Str255("HH").bytes);
    bool sawSolidRed = false;
    // Smoothed glyph edges mix red with white, and both have a full red channel, so any lower
    // value means another colour got in. At least one pixel must be fully covered and opaque.
    for (const auto& [x, y] : touched(big.get())) {
        const UInt32 p = argbAt(big.get(), x, y);
        EXPECT_EQ((p >> 16) & 0xFF, 0xFFu) << "red stays full over white";
        sawSolidRed |= p == 0xFFFF0000u;
    }
    EXPECT_TRUE(sawSolidRed);
}

TEST(FontTest, OldNamesMapToMetricCompatibleFamilies) {
    struct Case {
        const char* name;
        const char* family;
    } cases[] = {{"Helvetica", "Liberation Sans"}, {"Arial", "Liberation Sans"},
                 {"Geneva", "Liberation Sans"},    {"Lucida Grande", "Liberation Sans"},
                 {"Chicago", "Liberation Sans"},   {"Charcoal", "Liberation Sans"},
                 {"Times", "Liberation Serif"},    {"Times New Roman", "Liberation Serif"},
                 {"Courier", "Liberation Mono"},   {"Courier New", "Liberation Mono"}};
    for (const Case& c : cases) {
        SInt16 number = -1;
        GetFNum(Str255(c.name).bytes, &number);
        EXPECT_EQ(fontFamilyForNumber(number), c.family) << c.name;
    }
}

// Templates store the number: a family must get the same one in the next run, whatever names
// were looked up before it in this one.
TEST(FontTest, AnInstalledFamilyHasTheSameNumberInEveryRun) {
    // The numbers are fixed here on purpose: comparing two lookups within one run could not show a
    // number that changes between runs.
    const std::pair<const char*, SInt16> cases[] = {{"DejaVu Sans", 5153}, {"Liberation Serif", 12677}};
    for (const auto& [name, stored] : cases) {
        SInt16 number = 0;
        GetFNum(Str255(name).bytes, &number);
        EXPECT_EQ(number, stored) << name;
        Str255 back;
        GetFontName(number, back.bytes);
        EXPECT_EQ(back.text(), name);
    }
}

TEST(FontTest, TwoNamesWithTheSameHomeNumberEachKeepTheirOwn) {
    // "Face 29" and "Face 212" hash to the same number.
    SInt16 first = 0, second = 0;
    // Both names are looked up before either is read back, so a second entry that replaced the
    // first would be noticed.
    GetFNum(Str255("Face 29").bytes, &first);
    GetFNum(Str255("Face 212").bytes, &second);
    EXPECT_NE(first, second);
    for (const auto& [name, number] : {std::pair{"Face 29", first}, std::pair{"Face 212", second}}) {
        Str255 back;
        GetFontName(number, back.bytes);
        EXPECT_EQ(back.text(), name);
    }
}

// Lookup ignores case, and the number gives back the spelling that was looked up first. Unknown
// names get numbers from 1024 up.
TEST(FontTest, UnknownNamesKeepTheirOwnNumber) {
    SInt16 a = 0, b = 0;
    GetFNum(Str255("Some Face").bytes, &a);
    GetFNum(Str255("some face").bytes, &b);
    EXPECT_GE(a, 1024);
    EXPECT_EQ(a, b);
    Str255 name;
    GetFontName(a, name.bytes);
    EXPECT_EQ(name.text(), "Some Face");
    GetFontName(kTimesFont, name.bytes);
    EXPECT_EQ(name.text(), "Times");
}

// Checks relations and loose limits instead of exact widths. Bold may be as wide as normal, hence
// the "less or equal", and size 20 must fit in 30 pixels of ascent plus descent.
TEST(FontTest, RealMetricsOrderBySizeAndFace) {
    vorn::CInstallations installations;
    installations.Install(gTextMeasurer, platformTextMeasurer());
    ASSERT_TRUE(gTextMeasurer.isInstalled());
    tPortTextState small{kHelveticaFont, 10, normal}, large{kHelveticaFont, 20, normal};
    tPortTextState boldLarge{kHelveticaFont, 20, bold}, mono{kCourierFont, 20, normal};
    const MTextMeasurer& m = textMeasurer();
    EXPECT_LT(m.textWidth(small, "Sample"), m.textWidth(large, "Sample"));
    EXPECT_LE(m.textWidth(large, "Sample"), m.textWidth(boldLarge, "Sample"));
    EXPECT_EQ(m.textWidth(mono, "iiii"), m.textWidth(mono, "MMMM")) << "the mono family is fixed-width";
    EXPECT_LT(m.textWidth(large, "iiii"), m.textWidth(large, "MMMM"));
    const FontInfo info = m.fontInfo(large);
    EXPECT_GT(info.ascent, info.descent);
    EXPECT_GT(info.ascent, 10);
    EXPECT_LE(info.ascent + info.descent, 30);
}

// In a process of its own (the test program started again for this case alone), where no test
// before it made the application: the metrics installed for first use start the font system
// only when text is measured, and then measure as the real metrics do.
TEST(FontDeathTest, MetricsForFirstUseStartTheFontSystemWithTheFirstMeasurement) {
    // 0 as expected; 1 installing started the font system, 2 measuring did not, 3 the metrics
    // are not the real ones, 4 they are the fixed ones.
    const auto firstUse = [] {
        vorn::CInstallations installations;
        installations.Install(gTextMeasurer, platformTextMeasurerOnFirstUse());
        if (QCoreApplication::instance())
            return 1;
        const tPortTextState state{kHelveticaFont, 20, bold};
        // Measured before platformTextMeasurer is called below; the other order could not show
        // that this measurement itself started the font system.
        const int width = textMeasurer().textWidth(state, "Sample");
        if (!QCoreApplication::instance())
            return 2;
        const MTextMeasurer* real = platformTextMeasurer();
        if (!real || width != real->textWidth(state, "Sample") ||
            textMeasurer().fontInfo(state).ascent != real->fontInfo(state).ascent)
            return 3;
        return width == THeadlessTextMeasurer().textWidth(state, "Sample") ? 4 : 0;
    };
    // This style runs the program again for the child. A plain fork would inherit an application
    // object made by an earlier test, and the lambda would return 1.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The lambda's result becomes the exit code, so a failure tells which of its checks did not
    // hold.
    EXPECT_EXIT(std::exit(firstUse()), testing::ExitedWithCode(0), "");
}

// The 2 x 2 frame is drawn into a 4 x 4 rectangle, so the recorded pixel at (0, 0) becomes a 2 x 2
// block at (2, 2). The exact comparison also shows that recording painted nothing into the world
// itself.
TEST_F(DrawingTest, PicturesRecordAndDrawScaled) {
    const Rect frame{0, 0, 2, 2};
    PicHandle pic = OpenPicture(&frame);
    ASSERT_NE(pic, nullptr);
    const Rect dot{0, 0, 1, 1};
    PaintRect(&dot);
    ClosePicture();
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, fWorld.get()) << "closing gives the port back";
    Rect got;
    EXPECT_EQ(*GetPictureFrame(pic, &got), frame);
    const Rect dst{2, 2, 6, 6};
    DrawPicture(pic, &dst);
    EXPECT_EQ(touched(fWorld.get()), rectPixels(Rect{2, 2, 4, 4}));
    KillPicture(pic);
}

TEST_F(DrawingTest, PictureFromWorldCopiesItsPixels) {
    setArgb(fWorld.get(), 3, 4, 0xFF000000);
    const Rect src{4, 3, 5, 4};
    PicHandle pic = NewPictureFromGWorld(fWorld.get(), &src);
    ASSERT_NE(pic, nullptr);
    // Whitening the original pixel first proves that the picture holds its own copy and does not
    // read the world when drawn.
    setArgb(fWorld.get(), 3, 4, 0x00FFFFFF);
    const Rect dst{0, 0, 1, 1};
    DrawPicture(pic, &dst);
    EXPECT_EQ(argbAt(fWorld.get(), 0, 0), 0xFF000000u);
    KillPicture(pic);
    // This rectangle lies wholly outside the 12 x 10 world, so there is nothing to record and the
    // result is null.
    EXPECT_EQ(NewPictureFromGWorld(fWorld.get(), &(const Rect&)Rect{20, 20, 30, 30}), nullptr);
}

} // namespace
