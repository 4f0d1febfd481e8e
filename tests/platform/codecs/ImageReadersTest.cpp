// Reading the variants of each format, the EXIF block, reduced reads, and damaged files.

#include "CodecTestImages.h"
#include "support/TempDir.h"

#include "platform/codecs/ExifReader.h"
#include "platform/codecs/ImageLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vorn;

namespace {

// Smooth in every channel, so that JPEG's losses stay small.
tTestImage smoothImage(int width, int height) {
    // Red and green stay as patternImage made them. Only byte 3 of each pixel, the blue of A, R,
    // G, B, is replaced below.
    tTestImage image = patternImage(width, height);
    // Blue becomes a diagonal ramp from 0 at the top left to 255 at the bottom right: at 33 x 19
    // the divisor is 50, and the last pixel gives (32 + 18) * 255 / 50 = 255. The max keeps a 1 x
    // 1 image from dividing by zero. The cast is valid because image is a local that is not const;
    // pixel() merely hands out a const pointer.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            const_cast<UInt8*>(image.pixel(x, y))[3] = UInt8((x + y) * 255 / std::max(1, width + height - 2));
    return image;
}

// What a grey file of the image holds: its red channel everywhere.
tTestImage greyOf(const tTestImage& image) {
    // The copy keeps size and alpha; only green and blue are overwritten.
    tTestImage grey = image;
    // Each step is one pixel of four bytes. Red at i + 1 is copied over green and blue, so the
    // result can be compared channel by channel with a grey file that was decoded to three equal
    // channels.
    for (std::size_t i = 0; i < grey.argb.size(); i += 4)
        grey.argb[i + 2] = grey.argb[i + 3] = grey.argb[i + 1];
    return grey;
}

// One row of the table below: how to make the file, then what the reader must report and how far
// its pixels may be off.
struct tVariant {
    const char* name;
    std::function<void(const std::filesystem::path&, const tTestImage&)> write;
    // Chooses the image to compare with: greyOf(image) when set, since such a file has lost green
    // and blue.
    bool grey;
    // The largest channel difference allowed: 0 for the TIFF and PNG variants, 6 for grey JPEG and
    // 10 for the other JPEGs, whose compression loses detail.
    int tolerance;
    // The depth of the decoded image, not of the file: grey, CMYK and 16-bit files all report 24,
    // and 32 is expected just where the file stores alpha.
    int depth;
    tColorModel model;
    // Bits per sample as stored in the file. The rows still arrive with 8 bits a channel, so a
    // 16-bit variant reports 16 here and 24 in depth.
    int bits;
};

// Holds no state; it ties the tVariant parameter to the tests of this name.
class ReadVariants : public ::testing::TestWithParam<tVariant> {};

TEST_P(ReadVariants, DecodeToTheImageWritten) {
    const tVariant& v = GetParam();
    TempDir dir;
    // Neither side is a multiple of 8 or 16, so the last JPEG blocks and TIFF tiles are only
    // partly filled: 33 is two tiles of 16 and one column more. A reader that copies the padding
    // or miscounts the row length shows up here.
    const tTestImage image = smoothImage(33, 19);
    // The name has no extension, so the reader has to find the format from the content.
    const auto file = dir / "in";
    v.write(file, image);
    tTestImage read;
    tImageInfo info;
    const tCodecResult result = decodeFile(file, read, info);
    // Stops the test on failure, because info and read would hold nothing worth comparing.
    ASSERT_TRUE(result) << v.name << ": " << result.detail;
    EXPECT_EQ(info.width, 33);
    EXPECT_EQ(info.height, 19);
    EXPECT_EQ(info.depth, v.depth);
    EXPECT_EQ(info.model, v.model);
    EXPECT_EQ(info.bitsPerSample, v.bits);
    // Alpha is left out of this comparison, so the rgba variants are checked here for their
    // colours and their depth, not for their alpha values.
    EXPECT_LE(largestColourDifference(read, v.grey ? greyOf(image) : image), v.tolerance);
}

// Gives makeJPEG, which returns bytes, the path-and-image shape that tVariant::write calls.
void jpegOf(const std::filesystem::path& f, const tTestImage& i, tJpegOptions o) { writeBytes(f, makeJPEG(i, o)); }

// Lets one expression change a few options and leave the rest at their defaults, so that a table
// entry or a call needs no named variable.
tJpegOptions with(const std::function<void(tJpegOptions&)>& set) {
    tJpegOptions options;
    set(options);
    return options;
}

// The values follow the field order of tVariant: name, writer, grey, tolerance, depth, model,
// bits. The last lambda makes each name part of the test's name, so names must be unique and use
// only letters, digits and underscores, as googletest demands.
INSTANTIATE_TEST_SUITE_P(
    Codecs, ReadVariants,
    ::testing::Values(
        tVariant{"tiff_rgb8", [](auto& f, auto& i) { writeTIFF(f, i, tTiffVariant::rgb8); }, false, 0, 24, tColorModel::rgb, 8},
        tVariant{"tiff_rgb16", [](auto& f, auto& i) { writeTIFF(f, i, tTiffVariant::rgb16); }, false, 0, 24, tColorModel::rgb, 16},
        tVariant{"tiff_grey8", [](auto& f, auto& i) { writeTIFF(f, i, tTiffVariant::grey8); }, true, 0, 24, tColorModel::grey, 8},
        tVariant{"tiff_cmyk8", [](auto& f, auto& i) { writeTIFF(f, i, tTiffVariant::cmyk8); }, false, 0, 24, tColorModel::cmyk, 8},
        tVariant{"tiff_tiled", [](auto& f, auto& i) { writeTIFF(f, i, tTiffVariant::rgbTiled); }, false, 0, 24, tColorModel::rgb, 8},
        tVariant{"tiff_rgba", [](auto& f, auto& i) { writeTIFF(f, i, tTiffVariant::rgba8); }, false, 0, 32, tColorModel::rgb, 8},
        tVariant{"png_rgb8", [](auto& f, auto& i) { writePNG(f, i, tPngVariant::rgb8); }, false, 0, 24, tColorModel::rgb, 8},
        tVariant{"png_rgba8", [](auto& f, auto& i) { writePNG(f, i, tPngVariant::rgba8); }, false, 0, 32, tColorModel::rgb, 8},
        tVariant{"png_rgb16", [](auto& f, auto& i) { writePNG(f, i, tPngVariant::rgb16); }, false, 0, 24, tColorModel::rgb, 16},
        tVariant{"png_grey8", [](auto& f, auto& i) { writePNG(f, i, tPngVariant::grey8); }, true, 0, 24, tColorModel::grey, 8},
        tVariant{"png_grey16", [](auto& f, auto& i) { writePNG(f, i, tPngVariant::grey16); }, true, 0, 24, tColorModel::grey, 16},
        tVariant{"jpeg_rgb", [](auto& f, auto& i) { jpegOf(f, i, {}); }, false, 10, 24, tColorModel::rgb, 8},
        tVariant{"jpeg_progressive", [](auto& f, auto& i) { jpegOf(f, i, with([](tJpegOptions& o) { o.progressive = true; })); }, false, 10, 24, tColorModel::rgb, 8},
        tVariant{"jpeg_grey", [](auto& f, auto& i) { jpegOf(f, i, with([](tJpegOptions& o) { o.space = tJpegOptions::tSpace::grey; })); }, true, 6, 24, tColorModel::grey, 8},
        tVariant{"jpeg_cmyk_adobe", [](auto& f, auto& i) { jpegOf(f, i, with([](tJpegOptions& o) { o.space = tJpegOptions::tSpace::cmykAdobe; })); }, false, 10, 24, tColorModel::cmyk, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadPalette, PNGPaletteExpands) {
    TempDir dir;
    // A PNG palette holds at most 256 colours. 4 x 4 pixels, all different, need 16, so nothing
    // has to be merged and the comparison can ask for a difference of 0.
    const tTestImage image = patternImage(4, 4);
    writePNG(dir / "p.png", image, tPngVariant::palette);
    tTestImage read;
    tImageInfo info;
    ASSERT_TRUE(decodeFile(dir / "p.png", read, info));
    EXPECT_EQ(largestColourDifference(read, image), 0);
}

TEST(ReadResolution, TIFFResolutionTag) {
    TempDir dir;
    writeTIFF(dir / "r.tif", patternImage(4, 4), tTiffVariant::rgb8, 254.0f);
    tImageInfo info;
    ASSERT_TRUE(readImageInfo(dir / "r.tif", info));
    // TIFF stores a resolution as a fraction, so the value is compared with a small tolerance
    // instead of for equality.
    EXPECT_NEAR(info.xResolution, 254, 0.01);
}

TEST(ReadExif, EveryOrientationIsReported) {
    TempDir dir;
    // EXIF defines the orientations 1 to 8. The loop leaves out 0 because makeJPEG then writes no
    // orientation at all.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        writeBytes(dir / "o.jpg", makeJPEG(smoothImage(8, 8), with([&](tJpegOptions& o) { o.orientation = orientation; })));
        tImageInfo info;
        ASSERT_TRUE(readImageInfo(dir / "o.jpg", info));
        EXPECT_EQ(info.orientation, orientation);
    }
}

TEST(ReadExif, ThumbnailIsReadWhenThereIsOne) {
    TempDir dir;
    // The thumbnail is 16 x 12 and the image around it 64 x 48, so the size of what was decoded
    // tells which of the two was read.
    const auto thumbnail = makeJPEG(smoothImage(16, 12));
    writeBytes(dir / "t.jpg", makeJPEG(smoothImage(64, 48), with([&](tJpegOptions& o) { o.orientation = 6, o.exifThumbnail = thumbnail; })));
    writeBytes(dir / "n.jpg", makeJPEG(smoothImage(64, 48)));
    tTestImage read;
    tImageInfo info;
    ASSERT_TRUE(decodeFile(dir / "t.jpg", read, info, tImagePart::thumbnail));
    EXPECT_TRUE(info.hasThumbnail);
    EXPECT_EQ(read.width, 16);
    EXPECT_EQ(read.height, 12);
    // Without a thumbnail the reader must say so, rather than deliver the full image in its place.
    EXPECT_EQ(decodeFile(dir / "n.jpg", read, info, tImagePart::thumbnail).status, tCodecStatus::noThumbnail);
}

TEST(ReadExif, DamagedBlocksTellWhatTheyCan) {
    tExifData data;
    // parseExif answers whether the block begins with a TIFF header, not whether everything in it
    // could be read: empty input fails, while the two damaged directories below still succeed.
    EXPECT_FALSE(parseExif({}, data));
    // Only the byte order mark is wrong, which should be II or MM; the 42 and the directory offset
    // 8 after it are well formed.
    const std::vector<UInt8> notTiff = {'X', 'X', 42, 0, 8, 0, 0, 0};
    EXPECT_FALSE(parseExif(notTiff, data));
    // A directory offset past the end, and a directory whose count runs past the end.
    const std::vector<UInt8> farOffset = {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0};
    // The offset is 65535 in a block of 8 bytes. The header is good, so the call succeeds, and
    // orientation stays at 0, meaning none was found.
    EXPECT_TRUE(parseExif(farOffset, data));
    EXPECT_EQ(data.orientation, 0);
    // The directory at offset 8 claims 50 entries of 12 bytes, but only two bytes follow. Those
    // two are 0x0112 in little-endian order, the orientation tag, so a parser that did not check
    // for a whole entry would go on to read its value past the end.
    const std::vector<UInt8> longCount = {'I', 'I', 42, 0, 8, 0, 0, 0, 50, 0, 0x12, 1};
    EXPECT_TRUE(parseExif(longCount, data));
    EXPECT_EQ(data.orientation, 0);
}

TEST(ReadJPEG, EmbeddedProfileIsHandedOver) {
    TempDir dir;
    // A byte pattern instead of a real ICC profile, so the reader must hand the bytes over without
    // judging them. As 31 is odd, i * 31 takes all 256 byte values before it repeats, and a lost
    // or shifted piece would show.
    std::vector<UInt8> profile(3000);
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = UInt8(i * 31);
    writeBytes(dir / "p.jpg", makeJPEG(smoothImage(8, 8), with([&](tJpegOptions& o) { o.iccProfile = profile; })));
    tImageInfo info;
    ASSERT_TRUE(readImageInfo(dir / "p.jpg", info));
    EXPECT_EQ(info.iccProfile, profile);
}

TEST(ReadJPEG, ReducedReadsUseTheSmallestScaleAboveTheRequest) {
    TempDir dir;
    writeBytes(dir / "big.jpg", makeJPEG(smoothImage(800, 600)));
    // At 1/8 the image is 100 x 75, which just meets the first request. A minimum width of 101 is
    // one pixel too many, so the next size is 200 x 150. For 400 x 10 the width decides. 0 x 0
    // sets no minimum and gives the full size, and so does 900 x 700, because an image is not
    // enlarged.
    struct {
        int minWidth, minHeight, width, height;
    } cases[] = {{100, 75, 100, 75}, {101, 75, 200, 150}, {400, 10, 400, 300}, {0, 0, 800, 600}, {900, 700, 800, 600}};
    for (const auto& c : cases) {
        tTestImage read;
        tImageInfo info;
        ASSERT_TRUE(decodeFile(dir / "big.jpg", read, info, tImagePart::image, c.minWidth, c.minHeight));
        EXPECT_EQ(read.width, c.width) << c.minWidth;
        EXPECT_EQ(read.height, c.height) << c.minWidth;
        // info keeps the size stored in the file, however small the decoded rows are.
        EXPECT_EQ(info.width, 800);
    }
}

TEST(ReadAnyFormat, KnownByContentNotName) {
    TempDir dir;
    writePNG(dir / "really-a-png.jpg", patternImage(3, 3), tPngVariant::rgb8);
    tImageInfo info;
    ASSERT_TRUE(readImageInfo(dir / "really-a-png.jpg", info));
    EXPECT_EQ(info.format, tImageFormat::png);
}

TEST(ReadAnyFormat, ARefusedImageStopsTheDecoder) {
    TempDir dir;
    writePNG(dir / "a.png", patternImage(3, 3), tPngVariant::rgb8);
    CKeepRows sink;
    sink.refuse = true;
    tImageInfo info;
    EXPECT_EQ(decodeImageFile(dir / "a.png", {}, info, sink).status, tCodecStatus::refused);
    // The refusal has to take effect before the first row, so a sink that declined the image never
    // has to deal with rows.
    EXPECT_EQ(sink.rowsSeen, 0);
}

std::vector<UInt8> cut(std::vector<UInt8> bytes, std::size_t keep) {
    // The min stops resize from growing the vector: with keep at 400, a file of 300 bytes stays at
    // 300 and gets no zeros appended.
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

std::vector<UInt8> patched(std::vector<UInt8> bytes, std::size_t at, std::vector<UInt8> with) {
    // Overwrites in place, so the length and all later offsets stay valid. The caller must see to
    // it that at + with.size() lies within bytes; nothing checks it here.
    std::copy(with.begin(), with.end(), bytes.begin() + std::ptrdiff_t(at));
    return bytes;
}

// The temporary folder lasts until the return, after the bytes have been read into memory. The
// check is an EXPECT because googletest's ASSERT macros work only in functions that return void.
std::vector<UInt8> encoded(tWriteFormat format, int width = 40, int height = 30) {
    TempDir dir;
    EXPECT_TRUE(writeImageFile(dir / "f", format, smoothImage(width, height).rows(), {}));
    return readBytes(dir / "f");
}

struct tDamaged {
    const char* name;
    // A function rather than the bytes, so that files are encoded when their test runs and not
    // while the table is being registered.
    std::function<std::vector<UInt8>()> bytes;
    const char* extension;
};

class DamagedFiles : public ::testing::TestWithParam<tDamaged> {};

TEST_P(DamagedFiles, FailCleanly) {
    const tDamaged& d = GetParam();
    TempDir dir;
    const auto file = dir / (std::string("damaged") + d.extension);
    writeBytes(file, d.bytes());
    tTestImage read;
    tImageInfo info;
    const tCodecResult result = decodeFile(file, read, info);
    // Which error it is stays open, as different damage is noticed at different points. Required
    // are a failure and a text that explains it.
    EXPECT_FALSE(result) << d.name;
    EXPECT_FALSE(result.detail.empty());
}

// The patch offsets follow each format's header. PNG: width and height at 16 become 100000 each,
// and the header's checksum stands at 8 + 4 + 4 + 13 = 29. Plain TIFF: entries of 12 bytes start
// at 10 with their value at + 8, so entry 6 is the strip offset and entry 1 the width, set to
// 32767. Targa: 65535 x 65535 at 12. Photoshop: 30000 x 30000 at 14. PICT: the sum is 576, the
// bottom and right of the pixel map's bounds. Cutting a plain TIFF at 242 leaves its header
// without pixels.
INSTANTIATE_TEST_SUITE_P(
    Codecs, DamagedFiles,
    ::testing::Values(
        tDamaged{"empty", [] { return std::vector<UInt8>(); }, ".jpg"},
        tDamaged{"unknown", [] { return std::vector<UInt8>(100, 7); }, ".img"},
        tDamaged{"jpeg_truncated", [] { return cut(makeJPEG(smoothImage(64, 64)), 400); }, ".jpg"},
        tDamaged{"jpeg_only_header", [] { return cut(makeJPEG(smoothImage(64, 64)), 20); }, ".jpg"},
        tDamaged{"jpeg_huge_size", [] {
             auto b = makeJPEG(smoothImage(8, 8));
             // Looks for the baseline frame header FF C0, starting behind the two bytes of the
             // start marker. Length and precision take the bytes up to i + 4, so height and width
             // stand at i + 5 to i + 8, which is why i + 8 must lie inside the file. Both become
             // 0xFFF0, or 65520.
             for (std::size_t i = 2; i + 8 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC0)
                     return patched(b, i + 5, {0xFF, 0xF0, 0xFF, 0xF0});
             // Reached only if no frame header was found. The file is then undamaged, so it would
             // decode and the test would fail instead of passing unnoticed.
             return b;
         }, ".jpg"},
        tDamaged{"png_truncated", [] { return cut(encoded(tWriteFormat::png), 60); }, ".png"},
        tDamaged{"png_bad_crc", [] { return patched(encoded(tWriteFormat::png), 29, {0, 0, 0, 0}); }, ".png"},
        tDamaged{"png_huge_size", [] { return patched(encoded(tWriteFormat::png), 16, {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0}); }, ".png"},
        tDamaged{"tiff_truncated", [] { return cut(encoded(tWriteFormat::tiff), 300); }, ".tif"},
        tDamaged{"tiff_strip_offset_outside", [] { return patched(encoded(tWriteFormat::plainTIFF), 10 + 6 * 12 + 8, {0x7F, 0, 0, 0}); }, ".tif"},
        tDamaged{"tiff_huge_size", [] { return patched(encoded(tWriteFormat::plainTIFF), 10 + 12 + 8, {0x7F, 0xFF}); }, ".tif"},
        tDamaged{"pict_truncated", [] { return cut(encoded(tWriteFormat::pict), 700); }, ".pct"},
        tDamaged{"pict_huge_frame", [] { return patched(encoded(tWriteFormat::pict), 512 + 10 + 2 + 2 + 24 + 2 + 2 + 10 + 2 + 4 + 2 + 4, {0x7F, 0xFF, 0x7F, 0xFF}); }, ".pct"},
        tDamaged{"targa_truncated", [] { return cut(encoded(tWriteFormat::targa), 100); }, ".tga"},
        tDamaged{"targa_huge_size", [] { return patched(encoded(tWriteFormat::targa), 12, {0xFF, 0xFF, 0xFF, 0xFF}); }, ".tga"},
        tDamaged{"photoshop_truncated", [] { return cut(encoded(tWriteFormat::photoshop), 200); }, ".psd"},
        tDamaged{"photoshop_huge_size", [] { return patched(encoded(tWriteFormat::photoshop), 14, {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30}); }, ".psd"},
        tDamaged{"raw_not_a_raw_file", [] { return std::vector<UInt8>(5000, 0x42); }, ".nef"},
        tDamaged{"raw_tiff_shaped_garbage", [] { return cut(encoded(tWriteFormat::plainTIFF), 242); }, ".cr2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A small file may claim a huge image: its stored data is checked against the size before the
// image begins, so nothing is made for pixels the data could never fill.
TEST(ImageLimits, HeadersClaimingMoreThanTheirDataCanFillAreRefusedBeforeTheImageBegins) {
    TempDir dir;
    struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
        // Tells which check must stop the file: true for the size check, which reports corrupt,
        // false for the sink, which is reached only once the size check has passed. 16000 x 16000
        // RGB pixels need 768,000,000 bytes against the 100 stored, whereas the whole TIFF stores
        // exactly its 40 * 3 * 30 = 3600.
        bool refused;
    } const cases[] = {
        {"deflated TIFF of 100 bytes", [](auto& f) { writeTIFFClaiming(f, 16000, 16000, true, 100); }, true},
        {"uncompressed TIFF of 100 bytes", [](auto& f) { writeTIFFClaiming(f, 16000, 16000, false, 100); }, true},
        {"PNG of one row", [](auto& f) { writePNGClaiming(f, 16000, 16000); }, true},
        {"deflated TIFF that could hold it", [](auto& f) { writeTIFFClaiming(f, 400, 300, true, 100); }, false},
        {"uncompressed TIFF whole", [](auto& f) { writeTIFFClaiming(f, 40, 30, false, 40 * 3 * 30); }, false},
        {"PNG of one row of a small image", [](auto& f) { writePNGClaiming(f, 60, 20); }, false},
    };
    for (const auto& c : cases) {
        const auto file = dir / "claiming";
        c.write(file);
        CKeepRows sink;
        sink.refuse = true; // a begun image would be refused: the status tells which check stopped it
        tImageInfo info;
        const tCodecResult result = decodeImageFile(file, {}, info, sink);
        EXPECT_EQ(result.status, c.refused ? tCodecStatus::corrupt : tCodecStatus::refused)
            << c.name << ": " << result.detail;
        // The size from the header is reported even though decoding failed, in both kinds of case.
        EXPECT_GT(info.width, 0) << c.name;
    }
}

TEST(ImageLimits, ImagesBeyondThePixelLimitAreTooLarge) {
    TempDir dir;
    writePNG(dir / "a.png", patternImage(20, 20), tPngVariant::rgb8);
    // 20 x 20 is 400 pixels, one more than this limit. The call returns the former limit, which
    // must be put back because it applies to every later decode.
    const std::size_t before = setImagePixelLimit(399);
    tTestImage read;
    tImageInfo info;
    // The status is kept and checked only after the limit is restored, so that no check stands
    // between the change and its undoing.
    const auto status = decodeFile(dir / "a.png", read, info).status;
    setImagePixelLimit(before);
    EXPECT_EQ(status, tCodecStatus::tooLarge);
    // The same file decodes under the former limit, so it was the limit that stopped it and not
    // the file.
    EXPECT_TRUE(decodeFile(dir / "a.png", read, info));
}

// An interlaced PNG is held whole while it is read: up to a quarter of the pixel limit.
TEST(ImageLimits, InterlacedImagesHeldWholeHaveAQuarterOfThePixelLimit) {
    TempDir dir;
    writePNG(dir / "streamed.png", patternImage(20, 20), tPngVariant::rgb8);
    writePNG(dir / "interlaced.png", patternImage(20, 20), tPngVariant::rgb8, true);
    tTestImage read;
    tImageInfo info;
    ASSERT_TRUE(decodeFile(dir / "interlaced.png", read, info));
    // Kept as a copy because the decodes below write into read again.
    const tTestImage whole = read;
    // A quarter of 1599 is less than 400, so the interlaced 20 x 20 image is too large, while the
    // streamed one may use the whole limit and passes.
    const std::size_t before = setImagePixelLimit(1599);
    const tCodecResult interlaced = decodeFile(dir / "interlaced.png", read, info);
    const tCodecResult streamed = decodeFile(dir / "streamed.png", read, info);
    setImagePixelLimit(before);
    EXPECT_EQ(interlaced.status, tCodecStatus::tooLarge) << interlaced.detail;
    EXPECT_TRUE(streamed) << streamed.detail;
    EXPECT_EQ(largestColourDifference(whole, patternImage(20, 20)), 0) << "interlaced files read whole";
}

// The kinds no reader here takes are named by their first bytes, so that a refusal can say what
// the file is; what the readers take, and what is no picture, is no such kind.
TEST(UnreadPictureKinds, AreNamedByTheirFirstBytes) {
    struct tCase {
        const char* name;
        // A std::string made from an s literal, because most heads contain zero bytes and a plain
        // C string would end at the first one.
        std::string head;
        const char* kind;
    };
    using namespace std::string_literals;
    // RIFF and ftyp files share their first bytes with sounds and films, so the four letters at
    // byte 8 have to decide; the WAVE and isom heads test that. Box sizes before ftyp are in octal
    // because a hex escape would take the f that follows as another digit.
    const tCase cases[] = {
        {"GIF 87a", "GIF87a\x01\x00\x01\x00"s, "GIF"},
        {"GIF 89a", "GIF89a\x01\x00\x01\x00"s, "GIF"},
        {"BMP", "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0"s, "BMP"},
        {"two bytes BM only", "BM"s, ""},
        {"WebP", "RIFF\x1A\0\0\0WEBPVP8L"s, "WebP"},
        {"a RIFF sound", "RIFF\x1A\0\0\0WAVEfmt "s, ""},
        {"HEIC", "\0\0\0\030ftypheic\0\0\0\0mif1heic"s, "HEIC"},
        {"HEIF of another brand", "\0\0\0\030ftypmif1\0\0\0\0mif1heic"s, "HEIC"},
        {"AVIF", "\0\0\0\034ftypavif\0\0\0\0avifmif1"s, "AVIF"},
        {"an MP4 film", "\0\0\0\030ftypisom\0\0\0\0isomiso2"s, ""},
        {"JPEG 2000 file", "\0\0\0\x0CjP  \r\n\x87\n"s, "JPEG 2000"},
        {"JPEG 2000 codestream", "\xFF\x4F\xFF\x51\0\x2F"s, "JPEG 2000"},
        {"JPEG XL", "\xFF\x0A\xFA"s, "JPEG XL"},
        {"JPEG", "\xFF\xD8\xFF\xE0"s, ""},
        {"PNG", "\x89PNG\r\n\x1A\n"s, ""},
        {"text", "Film, batteries"s, ""},
        {"nothing", ""s, ""},
    };
    for (const tCase& c : cases) {
        // Views the string's bytes without copying them; c outlives the call.
        const std::span<const UInt8> head(reinterpret_cast<const UInt8*>(c.head.data()), c.head.size());
        EXPECT_EQ(unreadPictureKind(head), c.kind) << c.name;
    }
}

} // namespace
