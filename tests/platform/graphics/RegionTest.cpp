/*
 * Checks region building, combining, moving and measuring against plain sets of points. Shapes are
 * made with RectRgn, OvalRgn or BitMapToRegion, then read back either through PtInRgn, one point
 * at a time, or through GetRegionBounds and EqualRgn. The pixels helper turns a region into a set
 * of (v, h) pairs, which lets the set operations be compared with ordinary boolean logic. Regions
 * are held in Rgn, so they are disposed when a test ends, also after a failed assertion.
 */
#include "platform/graphics/QuickDraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

struct RgnDeleter {
    void operator()(Region* r) const { DisposeRgn(r); }
};
using Rgn = std::unique_ptr<Region, RgnDeleter>;

// Coordinates come in Rect order, top and left before bottom and right. A rectangle with no height
// or width gives an empty region, which EmptyRegions relies on.
Rgn rectRgn(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right) {
    Rgn r(NewRgn());
    const Rect rect{top, left, bottom, right};
    RectRgn(r.get(), &rect);
    return r;
}

// The pixels of a region inside a window of coordinates, as (v, h) pairs.
std::set<std::pair<int, int>> pixels(RgnHandle r, int from = -4, int to = 12) {
    // The window is half-open, by default -4 to 11 on both axes, or 256 points. A part of a region
    // outside it goes unnoticed, so shapes compared this way must fit inside.
    std::set<std::pair<int, int>> out;
    for (int v = from; v < to; ++v)
        for (int h = from; h < to; ++h)
            if (PtInRgn(Point{SInt16(v), SInt16(h)}, r))
                out.insert({v, h});
    return out;
}

TEST(RegionTest, RectangleMembershipIsHalfOpen) {
    // Rows 1 and 2 and columns 2 to 4 belong to the region; bottom 3 and right 5 are the first
    // coordinates outside.
    Rgn r = rectRgn(1, 2, 3, 5);
    EXPECT_TRUE(PtInRgn(Point{1, 2}, r.get()));
    EXPECT_TRUE(PtInRgn(Point{2, 4}, r.get()));
    EXPECT_FALSE(PtInRgn(Point{3, 4}, r.get()));
    EXPECT_FALSE(PtInRgn(Point{2, 5}, r.get()));
    EXPECT_FALSE(PtInRgn(Point{0, 2}, r.get()));
    Rect b;
    EXPECT_EQ(*GetRegionBounds(r.get(), &b), (Rect{1, 2, 3, 5}));
}

TEST(RegionTest, EmptyRegions) {
    // Top equals bottom, so there are no rows, whatever the width of six columns.
    Rgn r = rectRgn(3, 3, 3, 9);
    EXPECT_TRUE(EmptyRgn(r.get()));
    Rgn s = rectRgn(0, 0, 2, 2);
    EXPECT_FALSE(EmptyRgn(s.get()));
    SetEmptyRgn(s.get());
    EXPECT_TRUE(EmptyRgn(s.get()));
    EXPECT_TRUE(EmptyRgn(nullptr));
}

enum class Op { sect, unite, diff, exclusive };

struct OpCase {
    const char* name;
    Op op;
};

class RegionOps : public testing::TestWithParam<OpCase> {};

// Every operation agrees with the same operation on sets of pixels, for overlapping shapes.
TEST_P(RegionOps, AgreeWithPixelSets) {
    // The rectangle covers rows 2 to 7 and the oval's bounds end at row 6, so row 7 lies only in
    // the rectangle. That makes union and exclusive-or differ from the oval alone.
    Rgn a(NewRgn()), b = rectRgn(2, 2, 8, 6), out(NewRgn());
    const Rect oval{0, 0, 7, 9};
    OvalRgn(a.get(), &oval);
    const auto pa = pixels(a.get()), pb = pixels(b.get());
    std::set<std::pair<int, int>> expected;
    for (int v = -4; v < 12; ++v)
        for (int h = -4; h < 12; ++h) {
            const bool inA = pa.count({v, h}) > 0, inB = pb.count({v, h}) > 0;
            bool keep = false;
            switch (GetParam().op) {
            case Op::sect:
                keep = inA && inB;
                break;
            case Op::unite:
                keep = inA || inB;
                break;
            case Op::diff:
                keep = inA && !inB;
                break;
            case Op::exclusive:
                keep = inA != inB;
                break;
            }
            if (keep)
                expected.insert({v, h});
        }
    switch (GetParam().op) {
    case Op::sect:
        SectRgn(a.get(), b.get(), out.get());
        break;
    case Op::unite:
        UnionRgn(a.get(), b.get(), out.get());
        break;
    case Op::diff:
        DiffRgn(a.get(), b.get(), out.get());
        break;
    case Op::exclusive:
        XorRgn(a.get(), b.get(), out.get());
        break;
    }
    EXPECT_EQ(pixels(out.get()), expected);
    // The result may be written over an operand.
    switch (GetParam().op) {
    case Op::sect:
        SectRgn(a.get(), b.get(), a.get());
        break;
    case Op::unite:
        UnionRgn(a.get(), b.get(), a.get());
        break;
    case Op::diff:
        DiffRgn(a.get(), b.get(), a.get());
        break;
    case Op::exclusive:
        XorRgn(a.get(), b.get(), a.get());
        break;
    }
    // The first operand now holds the result, so it must equal the one written to a separate
    // region before.
    EXPECT_TRUE(EqualRgn(a.get(), out.get()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionOps,
                         testing::Values(OpCase{"sect", Op::sect}, OpCase{"union", Op::unite}, OpCase{"diff", Op::diff},
                                         OpCase{"xor", Op::exclusive}),
                         [](const testing::TestParamInfo<OpCase>& info) { return info.param.name; });

TEST(RegionTest, UnionOfTouchingRectanglesIsOneRectangle) {
    // The first covers rows 0 and 1, the second rows 2 to 4, with the same columns. EqualRgn
    // against a plain rectangle shows that no seam stays at row 2.
    Rgn a = rectRgn(0, 0, 2, 4), b = rectRgn(2, 0, 5, 4), u(NewRgn());
    UnionRgn(a.get(), b.get(), u.get());
    Rgn whole = rectRgn(0, 0, 5, 4);
    EXPECT_TRUE(EqualRgn(u.get(), whole.get()));
}

TEST(RegionTest, OvalIsSymmetricAndInsideItsRectangle) {
    Rgn r(NewRgn());
    const Rect oval{0, 0, 6, 10};
    OvalRgn(r.get(), &oval);
    const auto p = pixels(r.get());
    for (const auto& [v, h] : p) {
        EXPECT_TRUE(v >= 0 && v < 6 && h >= 0 && h < 10);
        // Six rows and ten columns mirror as 5 - v and 9 - h: the point (0, 5) needs both (5, 5)
        // and (0, 4).
        EXPECT_TRUE(p.count({5 - v, h}) && p.count({v, 9 - h}));
    }
    // An empty oval would pass the loop without one check, so two points on the left and top edges
    // must be present.
    EXPECT_TRUE(p.count({3, 0}) && p.count({0, 5}));
}

TEST(RegionTest, OffsetMovesEveryPixel) {
    Rgn r = rectRgn(0, 0, 2, 2);
    // The horizontal distance comes first: 3 to the right and 1 up turns {0, 0, 2, 2} into {-1, 3,
    // 1, 5}.
    OffsetRgn(r.get(), 3, -1);
    Rect b;
    EXPECT_EQ(*GetRegionBounds(r.get(), &b), (Rect{-1, 3, 1, 5}));
}

TEST(RegionTest, BitMapToRegionTakesTheSetBits) {
    GWorldPtr w = nullptr;
    const Rect bounds{0, 0, 2, 8};
    ASSERT_EQ(NewGWorld(&w, 1, &bounds, nullptr, nullptr, 0), 0);
    PixMapHandle pm = GetGWorldPixMap(w);
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    base[0] = 0x81;
    // The second row starts a full row stride after the first, which can be more than the single
    // byte its eight pixels need.
    base[GetPixRowBytes(pm)] = 0x18;
    Rgn r(NewRgn());
    EXPECT_EQ(BitMapToRegion(r.get(), *pm), 0);
    // The highest bit is the leftmost pixel: 0x81 is 10000001, columns 0 and 7, and 0x18 is
    // 00011000, columns 3 and 4.
    EXPECT_EQ(pixels(r.get()), (std::set<std::pair<int, int>>{{0, 0}, {0, 7}, {1, 3}, {1, 4}}));
    DisposeGWorld(w);
}

} // namespace
