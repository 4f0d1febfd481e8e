/*
 * Makes small test images in memory, encodes them by calling libjpeg, libtiff and libpng directly,
 * and decodes files through the vorn codec layer so that the pixels can be compared. The images
 * share one layout: 8-bit samples in the order alpha, red, green, blue, four bytes a pixel, rows
 * packed without padding. Each encoder reorders these bytes into what its format stores. Decoding
 * runs through a row sink that allocates its image in beginImage and fills it in putRow, so
 * beginImage has to come first. Two further writers produce files whose headers claim more pixel
 * data than they hold.
 */
#include "CodecTestImages.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

// Red rises from left to right and green from top to bottom, each reaching 255 at the last pixel,
// so a flipped or rotated result shows. Blue varies faster and wraps: at x = 20, y = 10 it is 140
// + 130 = 270, stored as 14.
tTestImage patternImage(int width, int height, UInt8 alpha) {
    tTestImage image{width, height, std::vector<UInt8>(std::size_t(width) * std::size_t(height) * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            UInt8* p = &image.argb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = alpha;
            // The divisor is at least 1, so an image one pixel wide gets red 0 instead of a
            // division by zero.
            p[1] = UInt8(x * 255 / std::max(1, width - 1));
            p[2] = UInt8(y * 255 / std::max(1, height - 1));
            p[3] = UInt8((x * 7 + y * 13) % 256);
        }
    return image;
}

tTestImage flatImage(int width, int height, UInt8 a, UInt8 r, UInt8 g, UInt8 b) {
    tTestImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.argb.insert(image.argb.end(), {a, r, g, b});
    return image;
}

// A refusal returns before the image is touched, so whatever the sink held stays as it was.
bool CKeepRows::beginImage(int width, int height) {
    if (refuse)
        return false;
    image = {width, height, std::vector<UInt8>(std::size_t(width) * std::size_t(height) * 4)};
    return true;
}

// The row lands at the place y gives, so rows may arrive in any order. There is no bounds check: y
// must lie within the height given to beginImage, and argb must hold a full row of width * 4
// bytes. rowsSeen counts calls, so a row delivered twice counts twice.
void CKeepRows::putRow(int y, const UInt8* argb) {
    std::copy_n(argb, std::size_t(image.width) * 4, &image.argb[std::size_t(y) * std::size_t(image.width) * 4]);
    ++rowsSeen;
}

vorn::tCodecResult decodeFile(const std::filesystem::path& file, tTestImage& image, vorn::tImageInfo& info,
                              vorn::tImagePart part, int minWidth, int minHeight) {
    CKeepRows sink;
    vorn::tDecodeRequest request;
    request.part = part;
    request.minWidth = minWidth;
    request.minHeight = minHeight;
    auto result = vorn::decodeImageFile(file, request, info, sink);
    // Copied whatever the result says, so after a failed decode the caller sees the rows that did
    // arrive.
    image = sink.image;
    return result;
}

int largestColourDifference(const tTestImage& a, const tTestImage& b) {
    // 1000 is above the largest possible difference of 255, so a mismatch in size fails any
    // tolerance in that range.
    if (a.width != b.width || a.height != b.height)
        return 1000;
    int most = 0;
    for (std::size_t i = 0; i < a.argb.size(); ++i)
        if (i % 4)
            most = std::max(most, std::abs(int(a.argb[i]) - int(b.argb[i])));
    return most;
}

namespace {

// A little-endian EXIF block: orientation in the image directory, a thumbnail directory when
// thumbnail bytes are given.
std::vector<UInt8> exifBlock(int orientation, const std::vector<UInt8>& thumbnail) {
    // Six bytes of Exif signature come before the TIFF header, and the offsets in the block count
    // from the 'I', 'I', not from the start of the vector. The last four bytes point to the first
    // directory at 8.
    std::vector<UInt8> b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](unsigned v) { b.push_back(UInt8(v)), b.push_back(UInt8(v >> 8)); };
    auto u32 = [&](UInt32 v) { u16(v & 0xFFFF), u16(v >> 16); };
    // IFD0 at 8: one entry, then the link to IFD1 at 26.
    u16(1);
    // An entry takes 12 bytes: tag, type, count and a four-byte value field. The orientation is a
    // SHORT, so it fills the first two bytes of that field and the final zero pads the rest.
    u16(274), u16(3), u32(1), u16(unsigned(orientation)), u16(0);
    // The directory ends at 8 + 2 + 12 + 4 = 26, where the thumbnail directory begins; a link of 0
    // ends the chain.
    u32(thumbnail.empty() ? 0 : 26);
    if (!thumbnail.empty()) {
        // IFD1 at 26: offset and length of the JPEG thumbnail, which follows at 56.
        u16(2);
        // Two entries bring this directory to 26 + 2 + 2 * 12 + 4 = 56, the offset stored here.
        // Another entry in either directory would shift it.
        u16(513), u16(4), u32(1), u32(56);
        u16(514), u16(4), u32(1), u32(UInt32(thumbnail.size()));
        u32(0);
        b.insert(b.end(), thumbnail.begin(), thumbnail.end());
    }
    return b;
}

} // namespace

std::vector<UInt8> makeJPEG(const tTestImage& image, const tJpegOptions& options) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may replace it as the output grows, so buffer and size are
    // final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    using tSpace = tJpegOptions::tSpace;
    info.input_components = options.space == tSpace::grey ? 1 : options.space == tSpace::cmykAdobe ? 4 : 3;
    info.in_color_space = options.space == tSpace::grey        ? JCS_GRAYSCALE
                          : options.space == tSpace::cmykAdobe ? JCS_CMYK
                                                               : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality and progression follow,
    // because this call would overwrite them. For CMYK input the defaults also turn on the Adobe
    // marker.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Extra markers are accepted only between jpeg_start_compress and the first scanline. The EXIF
    // block goes into a single marker, whose data cannot exceed 65533 bytes, so a thumbnail must
    // stay below that; the ICC call splits a long profile by itself.
    if (options.orientation || !options.exifThumbnail.empty()) {
        const auto block = exifBlock(options.orientation, options.exifThumbnail);
        jpeg_write_marker(&info, JPEG_APP0 + 1, block.data(), unsigned(block.size()));
    }
    if (!options.iccProfile.empty())
        jpeg_write_icc_profile(&info, options.iccProfile.data(), unsigned(options.iccProfile.size()));
    // Sized for four components, the largest case; grey and RGB rows use only the front part.
    std::vector<UInt8> row(std::size_t(image.width) * 4);
    while (info.next_scanline < info.image_height) {
        const UInt8* in = image.pixel(0, int(info.next_scanline));
        for (int x = 0; x < image.width; ++x) {
            const UInt8* p = in + x * 4;
            if (options.space == tSpace::grey)
                row[std::size_t(x)] = p[1];
            else if (options.space == tSpace::cmykAdobe)
                // No black ink; the coloured inks as the complement, stored inverted: RGB itself.
                row[std::size_t(x) * 4] = p[1], row[std::size_t(x) * 4 + 1] = p[2], row[std::size_t(x) * 4 + 2] = p[3],
                                     row[std::size_t(x) * 4 + 3] = 255;
            else
                row[std::size_t(x) * 3] = p[1], row[std::size_t(x) * 3 + 1] = p[2], row[std::size_t(x) * 3 + 2] = p[3];
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the buffer, which came from malloc inside libjpeg, is freed.
    std::vector<UInt8> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

void writeTIFF(const std::filesystem::path& file, const tTestImage& image, tTiffVariant variant, float resolution) {
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    if (!tiff)
        throw std::runtime_error("cannot write test TIFF");
    const bool sixteen = variant == tTiffVariant::rgb16;
    const int samples = variant == tTiffVariant::grey8 ? 1 : variant == tTiffVariant::cmyk8 || variant == tTiffVariant::rgba8 ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, UInt32(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, UInt32(image.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, sixteen ? 16 : 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, variant == tTiffVariant::grey8   ? PHOTOMETRIC_MINISBLACK
                                            : variant == tTiffVariant::cmyk8 ? PHOTOMETRIC_SEPARATED
                                                                             : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (variant == tTiffVariant::rgba8) {
        // The fourth sample has to be declared, or a reader cannot tell that it is alpha.
        // Associated alpha means premultiplied colours, and sampleOf stores them unchanged, so the
        // image is taken to be premultiplied already.
        UInt16 extra = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // A resolution of zero or less leaves all three tags out.
    if (resolution > 0) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, resolution);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, resolution);
    }
    const std::size_t sampleBytes = sixteen ? 2 : 1;
    // Appends one sample to out. CMYK is the complement with no black, so red 200 becomes cyan 55
    // and the fourth sample is 0. As that case is chosen first, s == 3 yields alpha for rgba8
    // only.
    auto sampleOf = [&](int x, int y, int s, std::vector<UInt8>& out) {
        const UInt8* p = image.pixel(x, y);
        UInt8 v = variant == tTiffVariant::grey8   ? p[1]
                  : variant == tTiffVariant::cmyk8 ? UInt8(s < 3 ? 255 - p[1 + s] : 0)
                  : s == 3                         ? p[0]
                                                   : p[1 + s];
        out.push_back(v);
        if (sixteen)
            out.push_back(v); // v * 257 in the host's (little-endian) order: both bytes v
    };
    if (variant == tTiffVariant::rgbTiled) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        for (int ty = 0; ty < image.height; ty += 16)
            for (int tx = 0; tx < image.width; tx += 16) {
                // Tiles are stored at full size even at the edges, so places outside the image are
                // filled with zeros. An image 20 wide needs two tiles across, the second with 4
                // real columns and 12 of padding.
                std::vector<UInt8> tile;
                for (int y = ty; y < ty + 16; ++y)
                    for (int x = tx; x < tx + 16; ++x)
                        for (int s = 0; s < samples; ++s)
                            if (x < image.width && y < image.height)
                                sampleOf(x, y, s, tile);
                            else
                                tile.push_back(0);
                TIFFWriteEncodedTile(tiff, TIFFComputeTile(tiff, UInt32(tx), UInt32(ty), 0, 0), tile.data(), tmsize_t(tile.size()));
            }
    } else {
        // Three rows a strip spread all but the smallest images over several strips: 8 rows give
        // strips of 3, 3 and 2.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 3);
        for (int y = 0; y < image.height; ++y) {
            std::vector<UInt8> row;
            for (int x = 0; x < image.width; ++x)
                for (int s = 0; s < samples; ++s)
                    sampleOf(x, y, s, row);
            (void)sampleBytes;
            TIFFWriteScanline(tiff, row.data(), UInt32(y), 0);
        }
    }
    TIFFClose(tiff);
}

// The header describes a full RGB image, but only `stored` bytes follow: 1000 by 1000 pixels would
// need 3,000,000.
void writeTIFFClaiming(const std::filesystem::path& file, int width, int height, bool deflated, std::size_t stored) {
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    if (!tiff)
        throw std::runtime_error("cannot write test TIFF");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, UInt32(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, UInt32(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One strip covers the whole height, so strip 0 stands for all the pixels.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, UInt32(height));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, deflated ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_NONE);
    std::vector<UInt8> strip(stored, 0x5A);
    // The raw call bypasses the encoder, so the filler bytes reach the file as they are, even when
    // the tag says deflate.
    TIFFWriteRawStrip(tiff, 0, strip.data(), tmsize_t(strip.size()));
    TIFFClose(tiff);
}

void writePNGClaiming(const std::filesystem::path& file, int width, int height) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_buffer_size(png, 16); // small image data chunks, written as they fill
    png_write_info(png, info);
    std::vector<UInt8> row(std::size_t(width) * 3);
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = UInt8(i * 7919 >> 3);
    png_write_row(png, row.data());
    // Pushes out what the compressor still holds; png_write_end, which would otherwise do so, is
    // not called here. The file therefore ends after one row and without an end chunk.
    png_write_flush(png);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

void writePNG(const std::filesystem::path& file, const tTestImage& image, tPngVariant variant, bool interlaced) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    const bool sixteen = variant == tPngVariant::rgb16 || variant == tPngVariant::grey16;
    const int type = variant == tPngVariant::rgba8   ? PNG_COLOR_TYPE_RGB_ALPHA
                     : variant == tPngVariant::grey8 || variant == tPngVariant::grey16 ? PNG_COLOR_TYPE_GRAY
                     : variant == tPngVariant::palette ? PNG_COLOR_TYPE_PALETTE
                                                       : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), sixteen ? 16 : 8, type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Equal colours are not merged, so a pixel's index is its position: in an image 4 wide, pixel
    // (1, 1) has index 5. PNG allows 256 entries, so width * height must not exceed that.
    std::vector<png_color> palette;
    if (variant == tPngVariant::palette) {
        // One palette entry per pixel of a small image.
        for (int i = 0; i < image.width * image.height; ++i) {
            const UInt8* p = &image.argb[std::size_t(i) * 4];
            palette.push_back({p[1], p[2], p[3]});
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    png_write_info(png, info);
    std::vector<std::vector<UInt8>> rows;
    for (int y = 0; y < image.height; ++y) {
        std::vector<UInt8> row;
        for (int x = 0; x < image.width; ++x) {
            const UInt8* p = image.pixel(x, y);
            switch (variant) {
            case tPngVariant::rgb8: row.insert(row.end(), {p[1], p[2], p[3]}); break;
            case tPngVariant::rgba8: row.insert(row.end(), {p[1], p[2], p[3], p[0]}); break;
            // Writing a byte twice gives v * 257, so 0x80 becomes 0x8080 and 255 becomes the full
            // 65535. With both bytes equal, byte order does not matter.
            case tPngVariant::rgb16: row.insert(row.end(), {p[1], p[1], p[2], p[2], p[3], p[3]}); break;
            case tPngVariant::grey8: row.push_back(p[1]); break;
            case tPngVariant::grey16: row.insert(row.end(), {p[1], p[1]}); break;
            case tPngVariant::palette: row.push_back(UInt8(y * image.width + x)); break;
            }
        }
        rows.push_back(std::move(row));
    }
    // Adam7 takes seven passes, and libpng wants every full row again in each, picking the pixels
    // it needs. That is why the rows are collected before any is written.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (const auto& row : rows)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

void writeBytes(const std::filesystem::path& file, const std::vector<UInt8>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<UInt8> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators skip no whitespace, so every byte is kept; a file that cannot be
    // opened gives an empty vector.
    return std::vector<UInt8>(std::istreambuf_iterator<char>(in), {});
}
