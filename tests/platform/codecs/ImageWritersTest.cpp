// Every format we write, read back; and the bytes our own formats fix.

#include "CodecTestImages.h"
#include "support/TempDir.h"

#include "platform/codecs/ImageWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vorn;

namespace {

UInt32 bigU32(const std::vector<UInt8>& b, std::size_t at) {
    // Each high byte is widened before its shift: as a plain int, a byte of 0x80 or more shifted
    // by 24 would not fit. The bytes 0, 0, 1, 44 give 300. The index is not checked, so callers
    // first make sure that at + 3 lies within b.
    return UInt32(b[at]) << 24 | UInt32(b[at + 1]) << 16 | UInt32(b[at + 2]) << 8 | b[at + 3];
}
UInt16 bigU16(const std::vector<UInt8>& b, std::size_t at) { return UInt16(b[at] << 8 | b[at + 1]); }

struct tRoundTrip {
    const char* name;
    tWriteFormat format;
    // What the reader must call the file. It differs from the format written where two writers
    // share one format: tiff and plainTIFF both read back as TIFF.
    tImageFormat readAs;
    int tolerance;         // largest channel difference after the round trip
    // False only for Targa, whose 18-byte header as written here has no place for a resolution.
    bool keepsResolution;
};

class WrittenFormats : public ::testing::TestWithParam<tRoundTrip> {};

TEST_P(WrittenFormats, ReadBackAsWritten) {
    const tRoundTrip& c = GetParam();
    TempDir dir;
    // Odd sides, so that row padding or a swapped width and height would show.
    const tTestImage image = patternImage(37, 21);
    tWriteOptions options;
    options.resolution = 300;
    // The highest quality these tests use; it keeps the JPEG within its tolerance of 12. The other
    // formats lose nothing and must come back exactly.
    options.jpegQuality = 1024;
    // The extension names no format: the writer is told it by c.format, and the reader has to
    // recognise the content.
    const auto file = dir / "out.img";
    ASSERT_TRUE(writeImageFile(file, c.format, image.rows(), options));
    tTestImage read;
    tImageInfo info;
    ASSERT_TRUE(decodeFile(file, read, info)) << c.name;
    EXPECT_EQ(info.format, c.readAs);
    EXPECT_EQ(read.width, 37);
    EXPECT_EQ(read.height, 21);
    EXPECT_LE(largestColourDifference(read, image), c.tolerance);
    if (c.keepsResolution) {
        EXPECT_NEAR(info.xResolution, 300, 0.5);
    }
    // Nothing of the temporary file is left beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, WrittenFormats,
    ::testing::Values(tRoundTrip{"tiff", tWriteFormat::tiff, tImageFormat::tiff, 0, true},
                      tRoundTrip{"jpeg", tWriteFormat::jpeg, tImageFormat::jpeg, 12, true},
                      tRoundTrip{"png", tWriteFormat::png, tImageFormat::png, 0, true},
                      tRoundTrip{"pict", tWriteFormat::pict, tImageFormat::pict, 0, true},
                      tRoundTrip{"targa", tWriteFormat::targa, tImageFormat::targa, 0, false},
                      tRoundTrip{"photoshop", tWriteFormat::photoshop, tImageFormat::photoshop, 0, true},
                      tRoundTrip{"plainTIFF", tWriteFormat::plainTIFF, tImageFormat::tiff, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainTIFF, OneWhitePixelIsTheHeaderAndThreeBytes) {
    // Alpha is 0 and must leave no trace, since the format stores three bytes a pixel.
    const tTestImage white = flatImage(1, 1, 0, 255, 255, 255);
    CVectorOutput out;
    ASSERT_TRUE(encodePlainTIFF(white.rows(), 300, out));
    const auto& b = out.bytes();
    // The layout adds up as 8 bytes of header, 2 for the entry count, 16 * 12 for the entries and
    // 4 for the next directory, which makes 206. Three groups of three SHORTs reach 224, two bytes
    // of padding 226, and two resolutions of 8 bytes 242. The pixel's three bytes end the file at
    // 245.
    ASSERT_EQ(b.size(), 245u);
    EXPECT_EQ(b[0], 'M');
    EXPECT_EQ(bigU16(b, 2), 42);
    EXPECT_EQ(bigU32(b, 4), 8u);
    EXPECT_EQ(bigU16(b, 8), 16);
    // Entries: tag, type, count, value; a SHORT value in the first two bytes of its field.
    const struct {
        // Where the data does not fit the four bytes of the value field, the value is its offset
        // in the file: tag 258 has three SHORTs, six bytes, at 206, and tag 282 a fraction of
        // eight bytes at 226.
        UInt16 tag, type;
        UInt32 count, value;
        bool isShort;
    } entries[] = {{254, 4, 1, 0, false},   {256, 3, 1, 1, true},   {257, 3, 1, 1, true},   {258, 3, 3, 206, false},
                   {259, 3, 1, 1, true},    {262, 3, 1, 2, true},   {273, 4, 1, 242, false}, {277, 3, 1, 3, true},
                   {278, 3, 1, 1, true},    {279, 4, 1, 3, false},  {280, 3, 3, 212, false}, {281, 3, 3, 218, false},
                   {282, 5, 1, 226, false}, {283, 5, 1, 234, false}, {284, 3, 1, 1, true},  {296, 3, 1, 2, true}};
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = 10 + i * 12;
        EXPECT_EQ(bigU16(b, at), entries[i].tag) << i;
        EXPECT_EQ(bigU16(b, at + 2), entries[i].type) << i;
        EXPECT_EQ(bigU32(b, at + 4), entries[i].count) << i;
        // A SHORT fills the first half of its field, so reading all four bytes of a 1 would give
        // 65536.
        EXPECT_EQ(entries[i].isShort ? bigU16(b, at + 8) : bigU32(b, at + 8), entries[i].value) << i;
    }
    // A next-directory offset of 0 ends the chain: the file holds one image.
    EXPECT_EQ(bigU32(b, 202), 0u);
    // Bits per sample, minimum and maximum for each of the three channels, then the two bytes of
    // padding.
    EXPECT_EQ(std::vector<UInt8>(b.begin() + 206, b.begin() + 226),
              (std::vector<UInt8>{0, 8, 0, 8, 0, 8, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0}));
    // Each resolution is a fraction, here 300 / 1, first across and then down.
    EXPECT_EQ(bigU32(b, 226), 300u);
    EXPECT_EQ(bigU32(b, 230), 1u);
    EXPECT_EQ(bigU32(b, 234), 300u);
    EXPECT_EQ(bigU32(b, 238), 1u);
    EXPECT_EQ(std::vector<UInt8>(b.begin() + 242, b.end()), (std::vector<UInt8>{255, 255, 255}));
}

TEST(PlainTIFF, NegativeResolutionIsWrittenAs72) {
    CVectorOutput out;
    ASSERT_TRUE(encodePlainTIFF(flatImage(2, 2, 0, 1, 2, 3).rows(), -5, out));
    // The numerators of both resolutions, at the offsets worked out in the test above.
    EXPECT_EQ(bigU32(out.bytes(), 226), 72u);
    EXPECT_EQ(bigU32(out.bytes(), 234), 72u);
}

TEST(RawRGB, IsThreeBytesAPixelWithoutHeader) {
    const tTestImage image = patternImage(10, 5);
    CVectorOutput out;
    ASSERT_TRUE(encodeRawRGB(image.rows(), out));
    ASSERT_EQ(out.bytes().size(), 150u);
    // Pixel (1, 1) of a row of 10 is number 11, so its red is byte 33 and its blue byte 35. In
    // memory alpha comes first, which is why the indices on the right are one higher.
    EXPECT_EQ(out.bytes()[3 * 11 + 0], image.pixel(1, 1)[1]);
    EXPECT_EQ(out.bytes()[3 * 11 + 2], image.pixel(1, 1)[3]);
    CKeepRows sink;
    ASSERT_TRUE(decodeRawRGB(out.bytes(), 10, 5, sink));
    EXPECT_EQ(largestColourDifference(sink.image, image), 0);
    // Six rows would need 180 bytes and there are 150, so the decoder must refuse rather than read
    // past the end.
    EXPECT_FALSE(decodeRawRGB(out.bytes(), 10, 6, sink));
}

TEST(Targa, HeaderAndBottomRowFirst) {
    const tTestImage image = patternImage(3, 2);
    CVectorOutput out;
    ASSERT_TRUE(encodeTarga(image.rows(), out));
    const auto& b = out.bytes();
    ASSERT_EQ(b.size(), 18u + 3 * 2 * 3);
    // Type 2 is uncompressed true colour. Width and height are little-endian at 12 and 14,
    // followed by 24 bits a pixel. The last byte, 0, puts the origin at the bottom left, which the
    // row order checked below must match.
    EXPECT_EQ(std::vector<UInt8>(b.begin(), b.begin() + 18),
              (std::vector<UInt8>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0}));
    // The first stored pixel is the bottom-left one, blue first.
    EXPECT_EQ(b[18], image.pixel(0, 1)[3]);
    EXPECT_EQ(b[20], image.pixel(0, 1)[1]);
}

TEST(Photoshop, HeaderChannelsAndOpaqueAlphaForImagesWithoutAlpha) {
    const tTestImage image = patternImage(4, 3, 0); // alpha 0 everywhere: an image read without alpha
    CVectorOutput out;
    ASSERT_TRUE(encodePhotoshop(image.rows(), 300, out));
    const auto& b = out.bytes();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "8BPS");
    EXPECT_EQ(bigU16(b, 12), 4);  // channels
    EXPECT_EQ(bigU32(b, 14), 3u); // height
    EXPECT_EQ(bigU32(b, 18), 4u); // width
    EXPECT_EQ(bigU16(b, 22), 8);
    EXPECT_EQ(bigU16(b, 24), 3); // RGB
    // After the 26-byte header come an empty colour table's length, the length of the resources
    // and their 28 bytes, the length of the layer section and the compression word. Then follow
    // four planes of 4 * 3 = 12 bytes, 116 in all.
    ASSERT_EQ(b.size(), 26u + 4 + 4 + 28 + 4 + 2 + 4 * 12);
    // Planes are stored one after the other with alpha last, so the file's last byte is the alpha
    // of the last pixel: 0xFF, although the image has 0.
    EXPECT_EQ(b[b.size() - 1], 0xFF); // the alpha plane
}

TEST(Picture, FileHeaderVersionAndDirectBits) {
    CVectorOutput out;
    ASSERT_TRUE(encodePICTFile(patternImage(40, 3).rows(), 300, out));
    const auto& b = out.bytes();
    // Also guards the fixed offsets read below.
    ASSERT_GT(b.size(), 600u);
    EXPECT_TRUE(std::all_of(b.begin(), b.begin() + 512, [](UInt8 v) { return v == 0; }));
    // The size field has only 16 bits, so it holds the low part of the length without the 512-byte
    // file header.
    EXPECT_EQ(bigU16(b, 512), (b.size() - 512) & 0xFFFF);
    EXPECT_EQ(bigU16(b, 512 + 6), 3);  // frame bottom
    EXPECT_EQ(bigU16(b, 512 + 8), 40); // frame right
    EXPECT_EQ(bigU32(b, 512 + 10), 0x001102FFu);
    EXPECT_EQ(bigU16(b, 512 + 14), 0x0C00);
    // The resolution is a 16.16 fixed-point number, with the whole part in the upper half.
    EXPECT_EQ(bigU32(b, 512 + 20), 300u << 16);
    // The opcode that ends a picture must be the very last thing in the file.
    EXPECT_EQ(bigU16(b, b.size() - 2), 0x00FF);
}

TEST(Picture, NarrowImagesAreStoredUnpacked) {
    TempDir dir;
    // One pixel a row is fewer than 8 bytes, the length below which PICT rows are stored without
    // PackBits. A writer and a reader that disagreed on this would garble the rows.
    const tTestImage image = patternImage(1, 4);
    ASSERT_TRUE(writeImageFile(dir / "narrow.pict", tWriteFormat::pict, image.rows(), {}));
    tTestImage read;
    tImageInfo info;
    ASSERT_TRUE(decodeFile(dir / "narrow.pict", read, info));
    EXPECT_EQ(largestColourDifference(read, image), 0);
}

TEST(ImageFiles, PNGKeepsMeaningfulAlphaAndMakesZeroAlphaOpaque) {
    TempDir dir;
    for (UInt8 alpha : {UInt8(0), UInt8(0x80)}) {
        tTestImage read;
        tImageInfo info;
        ASSERT_TRUE(writeImageFile(dir / "a.png", tWriteFormat::png, patternImage(5, 5, alpha).rows(), {}));
        ASSERT_TRUE(decodeFile(dir / "a.png", read, info));
        // Alpha of 0 in every pixel is taken for an image without alpha and written as opaque;
        // otherwise it would read back as fully transparent. 0x80 is kept as it is.
        EXPECT_EQ(read.pixel(2, 2)[0], alpha == 0 ? 0xFF : 0x80);
        EXPECT_EQ(info.depth, 32);
    }
}

TEST(ImageFiles, JPEGQualityScaleChangesTheFile) {
    TempDir dir;
    const tTestImage image = patternImage(64, 64);
    tWriteOptions low, high;
    low.jpegQuality = 256;
    high.jpegQuality = 1024;
    ASSERT_TRUE(writeImageFile(dir / "low.jpg", tWriteFormat::jpeg, image.rows(), low));
    ASSERT_TRUE(writeImageFile(dir / "high.jpg", tWriteFormat::jpeg, image.rows(), high));
    // Only the sizes are compared: it is enough that the option reaches the encoder and that less
    // quality gives a smaller file.
    EXPECT_LT(std::filesystem::file_size(dir / "low.jpg"), std::filesystem::file_size(dir / "high.jpg"));
}

TEST(ImageFiles, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const auto file = dir / "keep.jpg";
    writeBytes(file, {1, 2, 3});
    tImageRows invalid;
    EXPECT_EQ(writeImageFile(file, tWriteFormat::jpeg, invalid, {}).status, tCodecStatus::writeFailed);
    // A folder that does not exist: nothing can be created.
    EXPECT_FALSE(writeImageFile(dir / "missing" / "x.png", tWriteFormat::png, patternImage(2, 2).rows(), {}));
    // The old file must still hold its three bytes after the failed write to the same path.
    EXPECT_EQ(readBytes(file), (std::vector<UInt8>{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Options the row writer must follow as the whole-picture writer does.
struct tJpegOptionsCase {
    const char* name;
    int quality;
    int resolution;
};

class JpegRowWriter : public ::testing::TestWithParam<tJpegOptionsCase> {};

TEST_P(JpegRowWriter, WritesTheBytesOfTheWholePictureWriter) {
    const tJpegOptionsCase& c = GetParam();
    TempDir dir;
    // Not a multiple of the 16-pixel blocks either way, so the padded edges are compared too.
    const tTestImage image = patternImage(45, 23);
    tWriteOptions options;
    options.jpegQuality = c.quality;
    options.resolution = c.resolution;
    ASSERT_TRUE(writeImageFile(dir / "whole.jpg", tWriteFormat::jpeg, image.rows(), options));
    CJpegRowWriter writer(dir / "rows.jpg", image.width, image.height, options);
    for (int y = 0; y < image.height; ++y)
        ASSERT_TRUE(writer.putRow(image.rows().row(y))) << y;
    // All 23 rows are in, so a 24th is turned away. The commit below must still succeed, so the
    // refusal may not spoil the finished picture.
    EXPECT_FALSE(writer.putRow(image.rows().row(0))) << "a row beyond the last";
    ASSERT_TRUE(writer.commit());
    // Compares the files byte for byte, so headers, resolution and compressed data must all agree,
    // not just the decoded pixels.
    EXPECT_EQ(readBytes(dir / "rows.jpg"), readBytes(dir / "whole.jpg"));
    // The two pictures and nothing else: commit must leave no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// Quality and resolution differ in each case, so a row writer that ignored either one could not
// match the whole-picture writer throughout.
INSTANTIATE_TEST_SUITE_P(Codecs, JpegRowWriter,
                         ::testing::Values(tJpegOptionsCase{"defaults", 768, 72},
                                           tJpegOptionsCase{"fullColourResolution", 1024, 300},
                                           tJpegOptionsCase{"lowQuality", 100, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegRowWriter, FailsWithoutTouchingTheOldFile) {
    TempDir dir;
    const auto file = dir / "keep.jpg";
    writeBytes(file, {1, 2, 3});
    const tTestImage image = patternImage(8, 6);
    {
        // The blocks end each writer's life before the folder is counted below, so whatever its
        // destructor has to remove is gone by then.
        CJpegRowWriter shortOfRows(file, image.width, image.height, {});
        // Stops after 5 of the 6 rows, so commit must fail instead of replacing the old file with
        // an incomplete picture.
        for (int y = 0; y + 1 < image.height; ++y)
            ASSERT_TRUE(shortOfRows.putRow(image.rows().row(y)));
        EXPECT_EQ(shortOfRows.commit().status, tCodecStatus::writeFailed);
    }
    {
        // Destroyed with neither commit nor an error: giving up a writer must leave the old file
        // alone.
        CJpegRowWriter neverCommitted(file, image.width, image.height, {});
        EXPECT_TRUE(neverCommitted.putRow(image.rows().row(0)));
    }
    {
        // The constructor returns no result, so a width of 0 shows only in the calls that follow,
        // each of which must fail.
        CJpegRowWriter empty(file, 0, 6, {});
        EXPECT_FALSE(empty.putRow(image.rows().row(0)));
        EXPECT_FALSE(empty.commit());
    }
    CJpegRowWriter missingFolder(dir / "missing" / "x.jpg", image.width, image.height, {});
    EXPECT_FALSE(missingFolder.putRow(image.rows().row(0)));
    EXPECT_FALSE(missingFolder.commit());
    EXPECT_EQ(readBytes(file), (std::vector<UInt8>{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ImageFiles, ReplacingWritesOverTheOldFile) {
    TempDir dir;
    const auto file = dir / "over.tif";
    writeBytes(file, {1, 2, 3});
    ASSERT_TRUE(writeImageFile(file, tWriteFormat::plainTIFF, patternImage(3, 3).rows(), {}));
    // Exactly the 242 bytes of header and 3 * 3 pixels of 3 bytes, so nothing of the old content
    // is left.
    EXPECT_EQ(std::filesystem::file_size(file), 242u + 27);
}

} // namespace
