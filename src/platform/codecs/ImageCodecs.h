#pragma once
// Reading image files: JPEG, PNG, TIFF, camera raw files (NEF, CR2, CRW, DCR and the other
// formats the raw decoder knows), and the formats we write ourselves (PICT direct-bits
// pictures, Targa, Photoshop). Callers see only these types: a description of the file and rows
// of 8-bit pixels in the offscreen memory order alpha, red, green, blue, pushed into a sink.
// Every reader is defensive: a truncated, damaged or hostile file fails with a status and a
// short text, never a crash, and never makes the decoder allocate for sizes beyond the limits
// of ImageLimits.h. Pixels are delivered as stored: no orientation is applied (the orientation
// is reported), no colour profile is applied (the embedded profile is handed over).

#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class tImageFormat { unknown, jpeg, png, tiff, cameraRaw, pict, targa, photoshop };
enum class tColorModel { rgb, grey, cmyk };

struct tImageInfo {
    tImageFormat format = tImageFormat::unknown;
    int width = 0; // the natural size, before any reduction
    int height = 0;
    int depth = 24; // 32 when the file carries alpha, as the old importers described it
    int bitsPerSample = 8;
    tColorModel model = tColorModel::rgb;
    double xResolution = 0; // dots per inch; 0 when the file says nothing
    double yResolution = 0;
    int orientation = 0;         // EXIF orientation 1 to 8; 0 when the file has none
    std::vector<UInt8> iccProfile; // the embedded colour profile, as stored; empty when none
    bool hasThumbnail = false;   // an embedded thumbnail or preview can be read
};

enum class tCodecStatus {
    ok,
    cannotOpen,    // the file is missing or cannot be read
    unknownFormat, // no reader recognises the content
    unsupported,   // a variant of a known format that is not read (e.g. 4-bit Targa)
    corrupt,       // damaged or truncated data
    tooLarge,      // declared sizes beyond the limits
    noThumbnail,   // a thumbnail was asked for and the file holds none
    refused,       // the sink refused the image (e.g. no memory for the offscreen)
    writeFailed,   // the output could not be written; the file it replaces is untouched
};

struct [[nodiscard]] tCodecResult {
    tCodecStatus status = tCodecStatus::ok;
    std::string detail; // for logs and tests

    explicit operator bool() const { return status == tCodecStatus::ok; }
};

inline tCodecResult codecFailure(tCodecStatus status, std::string detail) { return {status, std::move(detail)}; }

// Receives the decoded image: first its size, then every row once, top first, in order.
class MImageRowSink {
public:
    virtual ~MImageRowSink() = default;
    // Called by decoders that can decode reduced (JPEG, camera raw files) once the natural size
    // of what they decode is known, before they choose a size: the sink may raise the minimum
    // size of the request. By default the request stands.
    virtual void requestSize(const tImageInfo& natural, int& minWidth, int& minHeight) {
        (void)natural, (void)minWidth, (void)minHeight;
    }
    // The size of the rows that follow (the natural size, or the decoder's reduced size); false
    // stops the decoding with tCodecStatus::refused.
    virtual bool beginImage(int width, int height) = 0;
    // Row y: width pixels of 4 bytes alpha, red, green, blue. Opaque pixels carry alpha 0xFF.
    virtual void putRow(int y, const UInt8* argb) = 0;
};

enum class tImagePart { image, thumbnail };

struct tDecodeRequest {
    tImagePart part = tImagePart::image;
    // The smallest size the caller needs; a decoder that can decode reduced (JPEG by DCT
    // scaling, camera raw files at half size) delivers the smallest size not below it. 0 is the
    // full size.
    int minWidth = 0;
    int minHeight = 0;
};

// The format by the first bytes of a file (camera raw files built on TIFF need the name too:
// `extension` with its dot, any case, may be empty).
tImageFormat sniffImageFormat(std::span<const UInt8> head, const std::string& extension);
// The name of a picture format no reader here takes, by the first bytes of a file ("GIF", "BMP",
// "WebP", "HEIC", "AVIF", "JPEG 2000", "JPEG XL"), so that a refusal can say what the file is;
// empty for any other bytes.
std::string_view unreadPictureKind(std::span<const UInt8> head);

// The description of a file without decoding its pixels.
tCodecResult readImageInfo(const std::filesystem::path& file, tImageInfo& info);
// Decodes a file into the sink; `info` is filled as readImageInfo fills it.
tCodecResult decodeImageFile(const std::filesystem::path& file, const tDecodeRequest& request, tImageInfo& info,
                             MImageRowSink& sink);
// The same for a file held in memory (embedded previews, fuzzing).
tCodecResult decodeImageBytes(std::span<const UInt8> bytes, const std::string& extension,
                              const tDecodeRequest& request, tImageInfo& info, MImageRowSink& sink);

} // namespace vorn
