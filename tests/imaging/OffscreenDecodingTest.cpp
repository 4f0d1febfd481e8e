// Decoding into offscreens: the offscreen is not erased first and alpha is written with the
// rows, so every pixel and alpha byte must come out as the plain decode with a separate alpha
// pass gave them.

#include "TestWorlds.h"
#include "support/TempDir.h"

#include "imaging/ImageFileReading.h"
#include "imaging/Masks.h"
#include "imaging/Offscreen.h"
#include "imaging/OffscreenDecoding.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/files/FileSpecs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorn;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 61, kHeight = 37;

// Every pixel its own colour, alpha varying too, so a lost or misplaced alpha byte shows.
std::vector<UInt8> patternRows() {
    std::vector<UInt8> argb(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            UInt8* p = &argb[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
            p[0] = UInt8(40 + (x * 3 + y * 5) % 200), p[1] = UInt8(x * 4), p[2] = UInt8(y * 6), p[3] = UInt8(x ^ y);
        }
    return argb;
}

// The rows a decoder delivers, with the description as it stood when they began.
class CKeptRows final : public MImageRowSink {
public:
    explicit CKeptRows(const tImageInfo& info) : fInfo(info) {}
    bool beginImage(int width, int height) override {
        this->width = width, this->height = height;
        depthAtBegin = fInfo.depth;
        argb.assign(std::size_t(width) * std::size_t(height) * 4, 0);
        return true;
    }
    void putRow(int y, const UInt8* row) override {
        std::copy_n(row, std::size_t(width) * 4, &argb[std::size_t(y) * std::size_t(width) * 4]);
    }
    int width = 0, height = 0, depthAtBegin = 0;
    std::vector<UInt8> argb;

private:
    const tImageInfo& fInfo;
};

// A first differing pixel as text, empty when the offscreen holds exactly `argb`.
std::string firstDifference(GWorldPtr world, int width, int height, const std::vector<UInt8>& argb, bool alphaZero) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const UInt8* want = &argb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            const UInt8* got = worldPixel(world, y, x);
            for (int c = 0; c < 4; ++c) {
                const UInt8 expected = c == 0 && alphaZero ? 0 : want[c];
                if (got[c] != expected)
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") byte " + std::to_string(c) +
                           ": " + std::to_string(got[c]) + ", expected " + std::to_string(expected);
            }
        }
    return {};
}

Rect boundsOf(GWorldPtr world) {
    Rect r;
    GetPortBounds(world, &r);
    return r;
}

std::string firstDifference(GWorldPtr a, GWorldPtr b) {
    const Rect ra = boundsOf(a), rb = boundsOf(b);
    if (!(ra == rb))
        return "sizes differ";
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x)
            if (argbAt(a, y, x) != argbAt(b, y, x))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

struct tFormatCase {
    const char* name;
    tWriteFormat format;
    const char* extension;
    int depth; // what the reader reports: 32 for files that carry alpha
};

const tFormatCase kFormats[] = {
    {"jpeg", tWriteFormat::jpeg, ".jpg", 24},
    {"targa", tWriteFormat::targa, ".tga", 24},
    {"png", tWriteFormat::png, ".png", 32},
    {"tiff", tWriteFormat::tiff, ".tif", 24},
    {"photoshop", tWriteFormat::photoshop, ".psd", 32},
};

class OffscreenDecoding : public testing::TestWithParam<tFormatCase> {
protected:
    void SetUp() override {
        const std::vector<UInt8> rows = patternRows();
        file = dir.path() / (std::string("image") + GetParam().extension);
        ASSERT_TRUE(writeImageFile(file, GetParam().format, {rows.data(), kWidth * 4, kWidth, kHeight}, {}));
    }
    TempDir dir;
    fs::path file;
};

// At the natural size the offscreen is the decoder's rows byte for byte; alpha cleared only for
// files without alpha, and only when asked.
TEST_P(OffscreenDecoding, NaturalSizeHoldsTheDecodedRowsAndTheAskedAlpha) {
    tImageInfo info;
    CKeptRows rows(info);
    ASSERT_TRUE(decodeImageFile(file, {}, info, rows));
    ASSERT_EQ(info.depth, GetParam().depth);
    EXPECT_EQ(rows.depthAtBegin, info.depth) << "the reader must describe the file before its rows";
    for (tOpaqueAlpha alpha : {tOpaqueAlpha::asDecoded, tOpaqueAlpha::cleared}) {
        tDecodedOffscreen decoded = decodeFileToOffscreen(file, tImagePart::image, nullptr, alpha);
        ASSERT_TRUE(decoded.result) << decoded.result.detail;
        const bool alphaZero = alpha == tOpaqueAlpha::cleared && info.depth == 24;
        EXPECT_EQ(firstDifference(decoded.world.get(), rows.width, rows.height, rows.argb, alphaZero), "")
            << (alphaZero ? "cleared" : "as decoded");
    }
}

// Reduced and enlarged reads average (or repeat) rows: clearing alpha with the rows gives what
// the separate alpha pass gave after them.
TEST_P(OffscreenDecoding, ResizedReadsClearAlphaAsTheSeparatePassDid) {
    for (const Point size : {Point{13, 20}, Point{50, 90}}) {
        const tTargetSize target = [size](int, int) { return size; };
        tDecodedOffscreen plain = decodeFileToOffscreen(file, tImagePart::image, target, tOpaqueAlpha::asDecoded);
        tDecodedOffscreen cleared = decodeFileToOffscreen(file, tImagePart::image, target, tOpaqueAlpha::cleared);
        ASSERT_TRUE(plain.result && cleared.result);
        if (plain.info.depth == 24) {
            ASSERT_TRUE(myClearOffscreen(plain.world.get()));
        }
        EXPECT_EQ(firstDifference(cleared.world.get(), plain.world.get()), "") << size.h << " x " << size.v;
    }
}

// The readers' offscreens: alpha 0 for files without alpha (as the old importers left them),
// the file's alpha otherwise.
TEST_P(OffscreenDecoding, ReadersGiveAlphaZeroOnlyToFilesWithoutAlpha) {
    tImageInfo info;
    CKeptRows rows(info);
    ASSERT_TRUE(decodeImageFile(file, {}, info, rows));
    FSSpec spec{};
    ASSERT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
    short resolution = 0;
    tOwnedOffscreen read(getGWorldFromFileSpec(spec, resolution));
    ASSERT_TRUE(read);
    EXPECT_EQ(firstDifference(read.get(), rows.width, rows.height, rows.argb, info.depth == 24), "");
}

// Every format is read reduced by halvings down to the least size: JPEG by its decoder, the
// others averaged as their rows arrive.
TEST_P(OffscreenDecoding, AtLeastReducesByHalvingsAndNeverBelowTheLeast) {
    const tTargetSize least = [](int width, int height) { return Point{SInt16(height / 3), SInt16(width / 3)}; };
    tDecodedOffscreen decoded = decodeFileAtLeast(file, least, tOpaqueAlpha::cleared);
    ASSERT_TRUE(decoded.result) << decoded.result.detail;
    const Rect bounds = boundsOf(decoded.world.get());
    // A third of 61 x 37 is 20 x 12: a half (31 x 19) covers it, a quarter (16 x 10) does not.
    EXPECT_EQ(bounds.width(), 31);
    EXPECT_EQ(bounds.height(), 19);
    EXPECT_EQ(decoded.info.width, kWidth) << "the natural size is still reported";
    if (decoded.info.depth == 24) {
        EXPECT_EQ(argbAt(decoded.world.get(), 5, 7) >> 24, 0u) << "alpha is cleared in reduced reads too";
    }
    const tTargetSize whole = [](int width, int height) { return Point{SInt16(height), SInt16(width / 2 + 1)}; };
    decoded = decodeFileAtLeast(file, whole, tOpaqueAlpha::cleared);
    ASSERT_TRUE(decoded.result) << decoded.result.detail;
    EXPECT_EQ(boundsOf(decoded.world.get()).width(), kWidth) << "no halving keeps the least";
}

INSTANTIATE_TEST_SUITE_P(Formats, OffscreenDecoding, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<tFormatCase>& c) { return std::string(c.param.name); });

// Skipping the erase must not change what a new offscreen holds, padding rows included.
TEST(OffscreenToCover, HoldsWhatAnErasedOffscreenHolds) {
    const Rect bounds{0, 0, 9, 23};
    tOwnedOffscreen erased(myNewGWorld(&bounds));
    tOwnedOffscreen covered(myNewGWorldToCover(&bounds));
    ASSERT_TRUE(erased && covered);
    EXPECT_EQ(firstDifference(covered.get(), erased.get()), "");
    RGBColor fore, back;
    CGrafPtr saved = nullptr;
    GetGWorld(&saved, nullptr);
    SetGWorld(covered.get(), nullptr);
    GetForeColor(&fore);
    GetBackColor(&back);
    SetGWorld(saved, nullptr);
    EXPECT_EQ(fore, gRGBBlackColor);
    EXPECT_EQ(back, gRGBWhiteColor);
}

} // namespace
