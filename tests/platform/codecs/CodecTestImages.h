#pragma once
// Small images for the codec tests: a pixel pattern in memory, a sink that keeps what a decoder
// delivers, and files in the variants our writers do not make (CMYK, 16-bit, tiled, EXIF),
// written with the libraries directly.

#include "platform/codecs/ImageCodecs.h"
#include "platform/codecs/ImageWriters.h"

#include <filesystem>
#include <string>
#include <vector>

struct tTestImage {
    int width = 0;
    int height = 0;
    std::vector<UInt8> argb; // packed rows

    vorn::tImageRows rows() const { return {argb.data(), std::ptrdiff_t(width) * 4, width, height}; }
    const UInt8* pixel(int x, int y) const { return &argb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
};

// Every pixel different: red by column, green by row, blue mixed; alpha as given.
tTestImage patternImage(int width, int height, UInt8 alpha = 0xFF);
// One colour everywhere.
tTestImage flatImage(int width, int height, UInt8 a, UInt8 r, UInt8 g, UInt8 b);

class CKeepRows final : public vorn::MImageRowSink {
public:
    bool beginImage(int width, int height) override;
    void putRow(int y, const UInt8* argb) override;
    tTestImage image;
    int rowsSeen = 0;
    bool refuse = false;
};

// Decodes a file (or bytes) and keeps the rows.
vorn::tCodecResult decodeFile(const std::filesystem::path& file, tTestImage& image, vorn::tImageInfo& info,
                              vorn::tImagePart part = vorn::tImagePart::image, int minWidth = 0, int minHeight = 0);

// The largest difference of one channel between two images of one size (alpha left out).
int largestColourDifference(const tTestImage& a, const tTestImage& b);

struct tJpegOptions {
    enum class tSpace { rgb, grey, cmykAdobe } space = tSpace::rgb;
    bool progressive = false;
    int orientation = 0;                  // an EXIF block with this orientation when not 0
    std::vector<UInt8> exifThumbnail;     // JPEG bytes of a thumbnail to put into the EXIF block
    std::vector<UInt8> iccProfile;
    int quality = 95;
};
// The image as a JPEG file's bytes (grey takes the red channel; CMYK stores Adobe's inverted inks).
std::vector<UInt8> makeJPEG(const tTestImage& image, const tJpegOptions& options = {});

enum class tTiffVariant { rgb8, rgb16, grey8, cmyk8, rgbTiled, rgba8 };
void writeTIFF(const std::filesystem::path& file, const tTestImage& image, tTiffVariant variant, float resolution = 0);

enum class tPngVariant { rgb8, rgba8, rgb16, grey8, palette, grey16 };
void writePNG(const std::filesystem::path& file, const tTestImage& image, tPngVariant variant, bool interlaced = false);

// Small files whose headers claim width x height RGB pixels that their data cannot fill: a TIFF
// of one strip of `stored` bytes (deflated or uncompressed), a PNG of one row and no more.
void writeTIFFClaiming(const std::filesystem::path& file, int width, int height, bool deflated, std::size_t stored);
void writePNGClaiming(const std::filesystem::path& file, int width, int height);

void writeBytes(const std::filesystem::path& file, const std::vector<UInt8>& bytes);
std::vector<UInt8> readBytes(const std::filesystem::path& file);
