/*
 * Tests the pixel copying calls: plain, scaled, transparent, clipped and masked copies, and copies
 * between pixel depths. The edge cases are run against a slow model that computes the wanted
 * destination one pixel at a time, and guard bytes after each row show whether a copy wrote
 * outside the pixels. The other tests set up tiny worlds and compare single pixels with values
 * worked out by hand. Transparent copies and clipping depend on the current port, so those tests
 * select the destination first and restore the port through a guard object.
 */
#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Differs from the bytes the copies are expected to write next to it, so a stray pixel written
// into the padding is noticed.
constexpr UInt8 kGuard = 0xEE;

// Fills the bytes after the last pixel of every row, which no routine may touch.
void guardPadding(GWorld* w) {
    // Asking for the pixel at b.right gives the address just past the last one in the row. The
    // padding is the row length less four bytes a pixel, so this works for 32-bit worlds only.
    PixMapHandle pm = GetGWorldPixMap(w);
    Rect b;
    GetPixBounds(pm, &b);
    for (int y = b.top; y < b.bottom; ++y)
        std::memset(pixelAt(w, b.right, y), kGuard, size_t(GetPixRowBytes(pm) - b.width() * 4));
}

// Counterpart of guardPadding: walks the same bytes and fails at the first one that has changed. A
// world without padding passes, as there is nothing to compare.
bool paddingIntact(GWorld* w) {
    PixMapHandle pm = GetGWorldPixMap(w);
    Rect b;
    GetPixBounds(pm, &b);
    for (int y = b.top; y < b.bottom; ++y) {
        const UInt8* p = pixelAt(w, b.right, y);
        for (int i = 0; i < GetPixRowBytes(pm) - b.width() * 4; ++i)
            if (p[i] != kGuard)
                return false;
    }
    return true;
}

// Pixels are listed row by row from the top left of the bounds, without padding. The pixel (x, y)
// is at (y - top) * width + (x - left), which expectedCopy relies on when it replaces entries.
std::vector<UInt32> snapshot(GWorld* w) {
    Rect b;
    GetPortBounds(w, &b);
    std::vector<UInt32> out;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            out.push_back(argbAt(w, x, y));
    return out;
}

// What a nearest-pixel copy must leave in the destination, computed pixel by pixel.
std::vector<UInt32> expectedCopy(GWorld* src, GWorld* dst, const Rect& sr, const Rect& dr) {
    // Starts from the destination as it is now, so whatever the loops skip is expected to stay
    // unchanged. It therefore has to be called before the real copy.
    std::vector<UInt32> out = snapshot(dst);
    // Leaving here also keeps the divisions below away from a zero width or height.
    if (sr.isEmpty() || dr.isEmpty())
        return out;
    Rect sb, db;
    GetPortBounds(src, &sb);
    GetPortBounds(dst, &db);
    for (int y = db.top; y < db.bottom; ++y)
        for (int x = db.left; x < db.right; ++x) {
            if (y < dr.top || y >= dr.bottom || x < dr.left || x >= dr.right)
                continue;
            // Takes the source pixel under the centre of the destination pixel. Reducing 3 columns
            // to 2 gives (2*0+1)*3/4 = 0 and (2*1+1)*3/4 = 2, so columns 0 and 2 are kept and
            // column 1 is dropped. The offset from dr.left is not negative here, so the division
            // rounds down.
            const long sx = sr.left + (2L * (x - dr.left) + 1) * sr.width() / (2L * dr.width());
            const long sy = sr.top + (2L * (y - dr.top) + 1) * sr.height() / (2L * dr.height());
            // A destination pixel whose source lies outside the source world keeps its old value;
            // it is not filled with a background colour.
            if (sx < sb.left || sx >= sb.right || sy < sb.top || sy >= sb.bottom)
                continue;
            out[size_t((y - db.top) * db.width() + (x - db.left))] = argbAt(src, int(sx), int(sy));
        }
    return out;
}

// Rectangles are written top, left, bottom, right, with bottom and right excluded: {0, 0, 5, 7} is
// 5 rows of 7 columns.
struct CopyCase {
    const char* name;
    Rect srcRect;
    Rect dstRect;
};

class CopyBitsEdges : public testing::TestWithParam<CopyCase> {};

// Source 7 x 5 at (0, 0), destination 6 x 4 with bounds starting at (-2, 3): rows padded.
TEST_P(CopyBitsEdges, MatchesTheNearestPixelModelAndStaysInside) {
    const CopyCase& c = GetParam();
    WorldOwner src = makeWorld(7, 5, kPadRowsGWorldFlag);
    WorldOwner dst = makeWorld(6, 4, kPadRowsGWorldFlag, 32, -2, 3);
    fillWithPositions(src.get());
    guardPadding(src.get());
    guardPadding(dst.get());
    // Computed before the copy, since the model reads the destination's present pixels.
    const std::vector<UInt32> expected = expectedCopy(src.get(), dst.get(), c.srcRect, c.dstRect);
    CopyBits(GetPortBitMapForCopyBits(src.get()), GetPortPixMapForDrawing(dst.get()), &c.srcRect, &c.dstRect, srcCopy,
             nullptr);
    EXPECT_EQ(snapshot(dst.get()), expected);
    EXPECT_TRUE(paddingIntact(dst.get()));
    EXPECT_TRUE(paddingIntact(src.get()));
}

// The destination covers rows -2 to 1 and columns 3 to 8, so "dstAtRightEdge", starting at column
// 9, must change nothing. In "extremeCoordinates" both rectangles are equal and each pixel maps to
// itself; the two worlds share rows 0 to 1 and columns 3 to 6, so 8 pixels change. There the
// model's products exceed 32 bits: 65553 * 65535 for the last column.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyBitsEdges,
    testing::Values(
        CopyCase{"whole", {0, 0, 5, 7}, {-2, 3, 2, 9}}, CopyCase{"sameSizeInside", {1, 1, 3, 4}, {-1, 4, 1, 7}},
        CopyCase{"dstPastTopLeft", {0, 0, 5, 7}, {-6, -1, -1, 6}},
        CopyCase{"dstPastBottomRight", {0, 0, 5, 7}, {0, 6, 5, 13}},
        CopyCase{"dstAtRightEdge", {0, 0, 2, 2}, {-2, 9, 0, 11}},
        CopyCase{"dstAtBottomEdge", {0, 0, 2, 2}, {2, 3, 4, 5}},
        CopyCase{"dstWhollyOutside", {0, 0, 5, 7}, {10, 20, 15, 27}},
        CopyCase{"srcPastTopLeft", {-3, -4, 3, 3}, {-2, 3, 2, 9}},
        CopyCase{"srcPastBottomRight", {2, 3, 9, 11}, {-2, 3, 2, 9}},
        CopyCase{"srcWhollyOutside", {20, 20, 25, 25}, {-2, 3, 2, 9}}, CopyCase{"enlarge", {1, 1, 3, 3}, {-2, 3, 2, 9}},
        CopyCase{"enlargePastEveryEdge", {0, 0, 2, 2}, {-5, 0, 5, 12}}, CopyCase{"reduce", {0, 0, 5, 7}, {-1, 4, 1, 6}},
        CopyCase{"reduceToOnePixel", {0, 0, 5, 7}, {0, 5, 1, 6}},
        CopyCase{"stretchOneAxis", {0, 0, 5, 2}, {-2, 3, 2, 9}}, CopyCase{"emptySource", {2, 2, 2, 5}, {-2, 3, 2, 9}},
        CopyCase{"invertedDestination", {0, 0, 5, 7}, {2, 9, -2, 3}},
        CopyCase{"extremeCoordinates", {-32768, -32768, 32767, 32767}, {-32768, -32768, 32767, 32767}}),
    [](const testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

TEST(CopyBitsTest, NearestScalingPicksTheExpectedColumns) {
    WorldOwner src = makeWorld(3, 1), dst = makeWorld(2, 1);
    // The low byte of each filled pixel is its x, so the checks below read off which source column
    // was chosen.
    fillWithPositions(src.get());
    const Rect sr{0, 0, 1, 3}, dr{0, 0, 1, 2};
    CopyBits(GetPortBitMapForCopyBits(src.get()), GetPortPixMapForDrawing(dst.get()), &sr, &dr, srcCopy, nullptr);
    EXPECT_EQ(argbAt(dst.get(), 0, 0) & 0xFF, 0u);
    EXPECT_EQ(argbAt(dst.get(), 1, 0) & 0xFF, 2u);
}

// The copy moves a 4 x 4 block one pixel down and right onto itself. Going through the rows from
// the top without care would read row 1 after it had been overwritten with row 0. The expectation
// comes from a second world with the same contents.
TEST(CopyBitsTest, OverlappingCopyWithinOneWorldReadsTheOriginalPixels) {
    WorldOwner w = makeWorld(6, 6, kPadRowsGWorldFlag);
    fillWithPositions(w.get());
    WorldOwner original = makeWorld(6, 6);
    fillWithPositions(original.get());
    const Rect sr{0, 0, 4, 4}, dr{1, 1, 5, 5};
    const std::vector<UInt32> expected = expectedCopy(original.get(), original.get(), sr, dr);
    const PixMap* pm = GetPortBitMapForCopyBits(w.get());
    CopyBits(pm, GetPortPixMapForDrawing(w.get()), &sr, &dr, srcCopy, nullptr);
    EXPECT_EQ(snapshot(w.get()), expected);
}

TEST(CopyBitsTest, TransparentModeSkipsPixelsOfTheBackgroundColour) {
    CPortStateGuard guard;
    WorldOwner src = makeWorld(3, 1), dst = makeWorld(3, 1);
    setArgb(src.get(), 0, 0, 0xFF102030);
    setArgb(src.get(), 1, 0, 0xFFFFFFFF);
    setArgb(src.get(), 2, 0, 0x00FFFFFF);
    for (int x = 0; x < 3; ++x)
        setArgb(dst.get(), x, 0, 0x11223344);
    // The background colour belongs to the current port, so the destination has to be selected
    // before the copy.
    SetGWorld(dst.get(), nullptr);
    const Rect r{0, 0, 1, 3};
    CopyBits(GetPortBitMapForCopyBits(src.get()), GetPortPixMapForDrawing(dst.get()), &r, &r, transparent, nullptr);
    EXPECT_EQ(argbAt(dst.get(), 0, 0), 0xFF102030u);
    EXPECT_EQ(argbAt(dst.get(), 1, 0), 0x11223344u) << "white with any alpha is the background";
    EXPECT_EQ(argbAt(dst.get(), 2, 0), 0x11223344u);
}

TEST(CopyBitsTest, MaskRegionAndPortClipLimitTheCopy) {
    CPortStateGuard guard;
    WorldOwner src = makeWorld(4, 4), dst = makeWorld(4, 4);
    fillWithPositions(src.get());
    const Rect r{0, 0, 4, 4};
    RgnHandle mask = NewRgn();
    const Rect oval{0, 0, 4, 4};
    OvalRgn(mask, &oval);
    SetGWorld(dst.get(), nullptr);
    const Rect clip{0, 0, 4, 2};
    // The clip is set on the current port, here the destination, and leaves columns 0 and 1. A
    // pixel is copied only where this clip and the oval mask overlap.
    ClipRect(&clip);
    CopyBits(GetPortBitMapForCopyBits(src.get()), GetPortPixMapForDrawing(dst.get()), &r, &r, srcCopy, mask);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // A Point is written v first, so y comes before x.
            const bool copied = x < 2 && PtInRgn(Point{SInt16(y), SInt16(x)}, mask);
            EXPECT_EQ(argbAt(dst.get(), x, y), copied ? argbAt(src.get(), x, y) : 0x00FFFFFFu) << x << "," << y;
        }
    EXPECT_FALSE(PtInRgn(Point{0, 0}, mask)) << "an oval leaves the corners out";
    DisposeRgn(mask);
}

// The mask byte is written directly because setArgb assumes four bytes a pixel. The highest bit is
// the leftmost pixel: 0x50 is 0101 0000, which selects pixels 1 and 3, and its low four bits lie
// beyond the 4-pixel width.
TEST(CopyBitsTest, CopyMaskWithOneBitMask) {
    WorldOwner src = makeWorld(4, 1), dst = makeWorld(4, 1), mask = makeWorld(4, 1, 0, 1);
    fillWithPositions(src.get());
    // Bits 1 and 3 set: black in a 1-bit map.
    *reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(mask.get()))) = 0x50;
    const Rect r{0, 0, 1, 4};
    CopyMask(GetPortBitMapForCopyBits(src.get()), GetPortBitMapForCopyBits(mask.get()),
             GetPortPixMapForDrawing(dst.get()), &r, &r, &r);
    EXPECT_EQ(argbAt(dst.get(), 0, 0), 0x00FFFFFFu);
    EXPECT_EQ(argbAt(dst.get(), 1, 0), argbAt(src.get(), 1, 0));
    EXPECT_EQ(argbAt(dst.get(), 2, 0), 0x00FFFFFFu);
    EXPECT_EQ(argbAt(dst.get(), 3, 0), argbAt(src.get(), 3, 0));
}

// A mask channel of 0 takes the source and 255 keeps the destination, with a weighted mean between
// them. For "midGrey" green is (200*127 + 255*128) / 255, rounded to 228 or 0xE4. Alpha is
// weighted by the mean of the three mask colours: in "perChannel" that is 255 / 3 = 85, leaving
// 255 - 85 = 170 or 0xAA.
struct BlendCase {
    const char* name;
    UInt32 mask;
    UInt32 expected;
};

class DeepMaskBlend : public testing::TestWithParam<BlendCase> {};

// Source 0xFF00C864 over destination 0x00FFFFFF.
TEST_P(DeepMaskBlend, BlendsEachChannelByTheMask) {
    WorldOwner src = makeWorld(1, 1), dst = makeWorld(1, 1), mask = makeWorld(1, 1);
    setArgb(src.get(), 0, 0, 0xFF00C864);
    setArgb(mask.get(), 0, 0, GetParam().mask);
    const Rect r{0, 0, 1, 1};
    CopyDeepMask(GetPortBitMapForCopyBits(src.get()), GetPortBitMapForCopyBits(mask.get()),
                 GetPortPixMapForDrawing(dst.get()), &r, &r, &r, srcCopy, nullptr);
    EXPECT_EQ(argbAt(dst.get(), 0, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeepMaskBlend,
                         testing::Values(BlendCase{"blackTakesTheSource", 0x00000000, 0xFF00C864},
                                         BlendCase{"whiteKeepsTheDestination", 0x00FFFFFF, 0x00FFFFFF},
                                         BlendCase{"maskAlphaIsIgnored", 0xFFFFFFFF, 0x00FFFFFF},
                                         BlendCase{"midGrey", 0x00808080, 0x7F80E4B2},
                                         BlendCase{"perChannel", 0x00FF0000, 0xAAFFC864}),
                         [](const testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

// Only black and white are sent through the 8-bit world. Alpha is left out of the comparison.
TEST(CopyBitsTest, DepthConversionsRoundTrip) {
    WorldOwner src = makeWorld(2, 1), grey = makeWorld(2, 1, 0, 8), back = makeWorld(2, 1);
    setArgb(src.get(), 0, 0, 0xFF000000);
    setArgb(src.get(), 1, 0, 0xFFFFFFFF);
    const Rect r{0, 0, 1, 2};
    CopyBits(GetPortBitMapForCopyBits(src.get()), GetPortPixMapForDrawing(grey.get()), &r, &r, srcCopy, nullptr);
    CopyBits(GetPortBitMapForCopyBits(grey.get()), GetPortPixMapForDrawing(back.get()), &r, &r, srcCopy, nullptr);
    EXPECT_EQ(argbAt(back.get(), 0, 0) & 0x00FFFFFF, 0x000000u);
    EXPECT_EQ(argbAt(back.get(), 1, 0) & 0x00FFFFFF, 0xFFFFFFu);
}

// Each call leaves out a different argument: source map, destination map, source rectangle, then
// mask. The last check expects the pixel value of a fresh world.
TEST(CopyBitsTest, NullArgumentsDoNothing) {
    WorldOwner w = makeWorld(2, 2);
    const Rect r{0, 0, 2, 2};
    CopyBits(nullptr, GetPortPixMapForDrawing(w.get()), &r, &r, srcCopy, nullptr);
    CopyBits(GetPortBitMapForCopyBits(w.get()), nullptr, &r, &r, srcCopy, nullptr);
    CopyBits(GetPortBitMapForCopyBits(w.get()), GetPortPixMapForDrawing(w.get()), nullptr, &r, srcCopy, nullptr);
    CopyMask(GetPortBitMapForCopyBits(w.get()), nullptr, GetPortPixMapForDrawing(w.get()), &r, &r, &r);
    EXPECT_EQ(argbAt(w.get(), 1, 1), 0x00FFFFFFu);
}

} // namespace
