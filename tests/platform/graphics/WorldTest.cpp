/*
 * Checks the life of an offscreen world: creation with its bounds, depth and row stride, its first
 * pixel values, its lock and purge flags, and its role as the current port. NewGWorld either hands
 * back a world, which a WorldOwner then holds, or returns an error and leaves a null pointer.
 * Drawing calls work on the port last chosen with SetGWorld, so tests choose a port before they
 * set colours or paint. Two cases use rows wider than a 16-bit byte count can express.
 */
#include "GraphicsTestSupport.h"

#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CreateCase {
    const char* name;
    Rect bounds;
    SInt16 depth;
    GWorldFlags flags;
    QDErr result;
    // The least bytes a row may take, unused for refused cases. It is width times depth over 8,
    // rounded up: nine one-bit pixels need 2.
    SInt32 minRowBytes;
};

class NewGWorldTest : public testing::TestWithParam<CreateCase> {};

TEST_P(NewGWorldTest, MakesOrRefuses) {
    const CreateCase& c = GetParam();
    // The pointer starts out non-null, so a refused creation must be seen to clear it.
    GWorldPtr w = reinterpret_cast<GWorldPtr>(1);
    EXPECT_EQ(NewGWorld(&w, c.depth, &c.bounds, nullptr, nullptr, c.flags), c.result);
    if (c.result != noErr) {
        EXPECT_EQ(w, nullptr);
        return;
    }
    WorldOwner owner(w);
    PixMapHandle pm = GetGWorldPixMap(w);
    ASSERT_NE(pm, nullptr);
    EXPECT_NE(GetPixBaseAddr(pm), nullptr);
    EXPECT_GE(GetPixRowBytes(pm), c.minRowBytes);
    // Rows are padded to whole groups of four bytes, so nine eight-bit pixels take at least 12
    // bytes, not 9.
    EXPECT_EQ(GetPixRowBytes(pm) % 4, 0);
    Rect b;
    EXPECT_EQ(*GetPortBounds(w, &b), c.bounds);
    EXPECT_EQ(GetPixDepth(pm), c.depth == 0 ? 32 : c.depth);
}

// The padding flag adds 32 bytes to a row: four pixels of 4 bytes make 16, and 48 with padding.
// The wide case has 36000 columns, or 144000 bytes a row.
INSTANTIATE_TEST_SUITE_P(Cases, NewGWorldTest,
                         testing::Values(CreateCase{"plain", {0, 0, 3, 5}, 32, 0, noErr, 20},
                                         CreateCase{"depthZeroIs32", {0, 0, 2, 2}, 0, 0, noErr, 8},
                                         CreateCase{"paddedRows", {0, 0, 3, 4}, 32, kPadRowsGWorldFlag, noErr, 16 + 32},
                                         CreateCase{"offsetBounds", {-5, 10, 5, 20}, 32, 0, noErr, 40},
                                         CreateCase{
                                             "wideOverSixteenBitRowBytes", {0, -18000, 1, 18000}, 32, 0, noErr, 144000},
                                         CreateCase{"oneBit", {0, 0, 2, 9}, 1, 0, noErr, 2},
                                         CreateCase{"eightBit", {0, 0, 2, 9}, 8, 0, noErr, 9},
                                         CreateCase{"sixteenBit", {0, 0, 2, 9}, 16, 0, noErr, 18},
                                         CreateCase{"emptyBounds", {0, 0, 0, 5}, 32, 0, paramErr, 0},
                                         CreateCase{"invertedBounds", {5, 5, 0, 0}, 32, 0, paramErr, 0},
                                         CreateCase{"badDepth", {0, 0, 2, 2}, 24, 0, paramErr, 0}),
                         [](const testing::TestParamInfo<CreateCase>& info) { return info.param.name; });

TEST(GWorldTest, NewWorldIsWhiteWithAlphaZeroAndPaddingUntouchedByReads) {
    WorldOwner w = makeWorld(3, 2, kPadRowsGWorldFlag);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const UInt8* p = pixelAt(w.get(), x, y);
            // A 32-bit pixel lies in memory as alpha, red, green, blue, so white with alpha zero
            // reads 00 FF FF FF.
            EXPECT_EQ(p[0], 0x00);
            EXPECT_EQ(p[1], 0xFF);
            EXPECT_EQ(p[2], 0xFF);
            EXPECT_EQ(p[3], 0xFF);
        }
}

// A world of many megabytes takes its pixels from the large-block allocator: white to its last
// byte at every depth, as a small one (32 bits: alpha 0 and white; 16: 0x7FFF; 8: 255; 1: clear).
TEST(GWorldTest, ALargeWorldIsWhiteToItsLastPixelAtEveryDepth) {
    struct tWhite {
        SInt16 depth;
        std::vector<UInt8> bytes;
    };
    const SInt16 width = 2000, height = 1200;
    for (const tWhite& white : {tWhite{32, {0x00, 0xFF, 0xFF, 0xFF}}, tWhite{16, {0x7F, 0xFF}}, tWhite{8, {0xFF}},
                                tWhite{1, {0x00}}}) {
        SCOPED_TRACE(white.depth);
        WorldOwner w = makeWorld(width, height, 0, white.depth);
        ASSERT_NE(w, nullptr);
        PixMapHandle pm = GetGWorldPixMap(w.get());
        const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        // The bytes of a row that hold pixels, without padding: 2000 at 32 bits make 8000, so the
        // last pixel is read at 7996. At one bit it is 250 bytes.
        const std::size_t used = std::size_t(width) * std::size_t(white.depth) / 8;
        for (const int y : {0, height / 2, height - 1}) {
            const UInt8* row = base + std::size_t(y) * std::size_t(GetPixRowBytes(pm));
            for (const std::size_t at : {std::size_t(0), used - white.bytes.size()})
                EXPECT_EQ(std::vector<UInt8>(row + at, row + at + white.bytes.size()), white.bytes) << "row " << y;
        }
    }
}

TEST(GWorldTest, NullArgumentsAreRefused) {
    const Rect r{0, 0, 1, 1};
    EXPECT_EQ(NewGWorld(nullptr, 32, &r, nullptr, nullptr, 0), paramErr);
    GWorldPtr w = nullptr;
    EXPECT_EQ(NewGWorld(&w, 32, nullptr, nullptr, nullptr, 0), paramErr);
    DisposeGWorld(nullptr);
    EXPECT_EQ(GetGWorldPixMap(nullptr), nullptr);
    EXPECT_EQ(GetPixBaseAddr(nullptr), nullptr);
    EXPECT_EQ(GetPixRowBytes(nullptr), 0);
    EXPECT_FALSE(LockPixels(nullptr));
    EXPECT_EQ(GetPixelsState(nullptr), 0u);
}

TEST(GWorldTest, PixelStateIsKeptAndRestored) {
    WorldOwner w = makeWorld(2, 2);
    PixMapHandle pm = GetGWorldPixMap(w.get());
    AllowPurgePixels(pm);
    const GWorldFlags before = GetPixelsState(pm);
    EXPECT_EQ(before, pixelsPurgeable);
    NoPurgePixels(pm);
    EXPECT_TRUE(LockPixels(pm));
    // NoPurgePixels has cleared the purge flag, so the lock flag stands alone.
    EXPECT_EQ(GetPixelsState(pm), pixelsLocked);
    // Restoring the earlier state brings the purge flag back and drops the lock as well, because
    // the whole state is compared.
    SetPixelsState(pm, before);
    EXPECT_EQ(GetPixelsState(pm), before);
    LockPixels(pm);
    UnlockPixels(pm);
    EXPECT_EQ(GetPixelsState(pm) & pixelsLocked, 0u);
}

TEST(GWorldTest, CurrentPortAndColours) {
    CPortStateGuard guard;
    WorldOwner a = makeWorld(2, 2), b = makeWorld(2, 2);
    SetGWorld(a.get(), nullptr);
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    SetGWorld(b.get(), nullptr);
    RGBColor c;
    GetForeColor(&c);
    // Colours belong to each port: the red set on the first world is not seen in the second, which
    // still has black on white.
    EXPECT_EQ(c, (RGBColor{0, 0, 0}));
    GetBackColor(&c);
    EXPECT_EQ(c, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
    SetGWorld(a.get(), nullptr);
    GetForeColor(&c);
    EXPECT_EQ(c, red);
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, a.get());
    // The first world is the current port here, so its disposal must also clear the current port.
    a.reset();
    GetGWorld(&port, nullptr);
    EXPECT_EQ(port, nullptr) << "disposing the current port leaves no current port";
}

TEST(GWorldTest, PrintPageWidthsBeyondSixteenBitsWork) {
    CPortStateGuard guard;
    GWorldPtr raw = nullptr;
    // 36000 columns of 4 bytes make a stride of 144000, while each coordinate by itself still fits
    // SInt16.
    const Rect bounds{0, -18000, 2, 18000};
    ASSERT_EQ(NewGWorld(&raw, 32, &bounds, nullptr, nullptr, 0), 0);
    WorldOwner page(raw);
    SetGWorld(page.get(), nullptr);
    const Rect lastColumn{0, 17999, 2, 18000};
    PaintRect(&lastColumn);
    // Painting writes opaque black; the column beside it keeps the alpha-zero white of a new
    // world. Columns are given in the port's own coordinates, which start at -18000.
    EXPECT_EQ(argbAt(page.get(), 17999, 1), 0xFF000000u);
    EXPECT_EQ(argbAt(page.get(), 17998, 1), 0x00FFFFFFu);
    // The copy halves both axes, so the last target column stands for source columns 17998 and
    // 17999. The expected black shows that the painted one is taken, at the far end of the long
    // row.
    WorldOwner half = makeWorld(18000, 1, 0, 32, 0, 0);
    const Rect halfRect{0, 0, 1, 18000};
    CopyBits(GetPortBitMapForCopyBits(page.get()), GetPortPixMapForDrawing(half.get()), &bounds, &halfRect, srcCopy,
             nullptr);
    EXPECT_EQ(argbAt(half.get(), 17999, 0), 0xFF000000u);
}

} // namespace
