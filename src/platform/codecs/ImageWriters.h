#pragma once
// Writing image files: TIFF, JPEG and PNG through the libraries, and the formats we write
// ourselves byte for byte (a PICT direct-bits picture, Targa, Photoshop, headerless raw RGB and
// the fixed-header uncompressed TIFF). A file is written under a temporary name beside the
// target and renamed over it only once complete, so a failed write leaves the old file as it
// was and no partial file behind.

#include "platform/codecs/ImageCodecs.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace vorn {

// Rows of 8-bit pixels in memory order alpha, red, green, blue, `rowBytes` apart.
struct tImageRows {
    const UInt8* base = nullptr;
    std::ptrdiff_t rowBytes = 0;
    int width = 0;
    int height = 0;

    const UInt8* row(int y) const { return base + std::ptrdiff_t(y) * rowBytes; }
    bool isValid() const { return base && width > 0 && height > 0 && rowBytes >= std::ptrdiff_t(width) * 4; }
};

// True when any pixel has a non-zero alpha byte. Offscreens read from files without alpha carry
// alpha 0 everywhere; writers that store alpha store such images opaque instead of invisible.
bool hasMeaningfulAlpha(const tImageRows& rows);

// Where our own encoders put their bytes.
class MByteOutput {
public:
    virtual ~MByteOutput() = default;
    [[nodiscard]] virtual bool write(const void* data, std::size_t size) = 0;
};

class CVectorOutput final : public MByteOutput {
public:
    [[nodiscard]] bool write(const void* data, std::size_t size) override {
        const auto* bytes = static_cast<const UInt8*>(data);
        fBytes.insert(fBytes.end(), bytes, bytes + size);
        return true;
    }
    const std::vector<UInt8>& bytes() const { return fBytes; }

private:
    std::vector<UInt8> fBytes;
};

// Our own encoders; false when the output refused bytes or the rows are invalid.
// A version 2 picture of one direct-bits (32-bit, component-packed) copy, without file header.
[[nodiscard]] bool encodePicture(const tImageRows& rows, int resolution, MByteOutput& out);
// The picture file: 512 zero bytes, then the picture.
[[nodiscard]] bool encodePICTFile(const tImageRows& rows, int resolution, MByteOutput& out);
// Uncompressed 24-bit Targa, rows stored from the bottom.
[[nodiscard]] bool encodeTarga(const tImageRows& rows, MByteOutput& out);
// Photoshop RGB, 8 bits, channels red, green, blue and alpha, uncompressed, with the resolution.
[[nodiscard]] bool encodePhotoshop(const tImageRows& rows, int resolution, MByteOutput& out);
// Red, green, blue of every pixel, rows from the top, nothing else.
[[nodiscard]] bool encodeRawRGB(const tImageRows& rows, MByteOutput& out);
// The 242-byte fixed header (resolution as given, a negative one as 72), then RGB rows.
[[nodiscard]] bool encodePlainTIFF(const tImageRows& rows, long resolution, MByteOutput& out);
inline constexpr std::size_t kPlainTIFFHeaderSize = 242;

// Raw RGB has no header: the reader is told the size. Rows go to the sink.
tCodecResult decodeRawRGB(std::span<const UInt8> bytes, int width, int height, MImageRowSink& sink);

enum class tWriteFormat { tiff, jpeg, png, pict, targa, photoshop, rawRGB, plainTIFF };

struct tWriteOptions {
    int resolution = 72;   // dots per inch
    int jpegQuality = 768; // on the 0 to 1024 scale (1024 the best)
};

// Writes the whole file or nothing (the existing file of that name stays when writing fails).
tCodecResult writeImageFile(const std::filesystem::path& file, tWriteFormat format, const tImageRows& rows,
                            const tWriteOptions& options);

// A JPEG file written a row at a time, top to bottom, for rows made one after another (a
// picture resampled as it is decoded), so that no whole picture is held: the same bytes as
// writeImageFile makes of the same rows and options, and, like it, the whole file or nothing.
class CJpegRowWriter {
public:
    CJpegRowWriter(const std::filesystem::path& file, int width, int height, const tWriteOptions& options);
    ~CJpegRowWriter();
    CJpegRowWriter(const CJpegRowWriter&) = delete;
    CJpegRowWriter& operator=(const CJpegRowWriter&) = delete;

    // The next row, `width` pixels of alpha, red, green, blue; false once writing failed or
    // when every row has been given.
    bool putRow(const UInt8* argb);
    // Puts the file in place once every row was given and written; otherwise fails and leaves
    // the old file of that name as it was.
    tCodecResult commit();

private:
    struct tState;
    std::unique_ptr<tState> fState;
};

} // namespace vorn
