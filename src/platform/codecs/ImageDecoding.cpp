// Choosing the decoder by content, and reading files into memory for the decoders.

#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/ImageLimits.h"
#include "platform/toolbox/LargeMemory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace vorn {

namespace {

// Files larger than this are not image files this system reads.
constexpr std::uintmax_t kLargestImageFile = std::uintmax_t(2) << 30;

// The length test comes first, so a head shorter than the pattern answers false and nothing past
// its end is compared.
bool startsWith(std::span<const UInt8> head, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return head.size() >= at + n && std::memcmp(head.data() + at, text, n) == 0;
}

// The same for bytes that hold a NUL.
bool startsWithBytes(std::span<const UInt8> head, std::size_t at, std::string_view bytes) {
    return head.size() >= at + bytes.size() && std::memcmp(head.data() + at, bytes.data(), bytes.size()) == 0;
}

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7F can be.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The extension comes with its dot, as std::filesystem::path::extension() gives it: ".NEF" is
// lowered to ".nef" and matches, while "nef" does not.
bool isCameraRawExtension(const std::string& extension) {
    static const char* const raws[] = {".nef", ".nrw", ".cr2", ".crw", ".dcr", ".dng", ".kdc", ".arw", ".orf",
                                       ".raf", ".rw2", ".pef", ".srw", ".3fr", ".erf", ".mrw", ".mos", ".k25"};
    const std::string lower = lowerCase(extension);
    return std::any_of(std::begin(raws), std::end(raws), [&](const char* raw) { return lower == raw; });
}

// Targa has no signature at its start, so this tests whether three fields of the 18-byte header
// hold plausible values: the colour map flag, the image type (true colour or grey, plain or
// run-length coded) and the bits per pixel. Other data can pass by chance, which is why
// sniffImageFormat asks this last.
bool looksLikeTarga(std::span<const UInt8> head) {
    if (head.size() < 18)
        return false;
    const unsigned mapType = head[1], type = head[2], bits = head[16];
    return mapType <= 1 && (type == 2 || type == 3 || type == 10 || type == 11) &&
           (bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32);
}

// A photograph is megabytes: its bytes take a large block (LargeMemory.h), not cleared first.
using tFileBytes = CLargeBuffer<UInt8>;

std::span<const UInt8> spanOf(const tFileBytes& bytes) { return {bytes.data(), bytes.size()}; }

// Fills `bytes` with the whole file. The size is checked against kLargestImageFile before anything
// is reserved, so an enormous file costs no memory.
tCodecResult readWholeFile(const std::filesystem::path& file, tFileBytes& bytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return codecFailure(tCodecStatus::cannotOpen, "cannot open " + file.string());
    if (size > kLargestImageFile)
        return codecFailure(tCodecStatus::tooLarge, "file too large: " + file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return codecFailure(tCodecStatus::cannotOpen, "cannot read " + file.string());
    // An empty file is a success with `bytes` left empty; it is the format check in dispatch, or
    // the decoder chosen there, that has to turn it down.
    if (size == 0)
        return {};
    if (!bytes.allocate(std::size_t(size)))
        return codecFailure(tCodecStatus::tooLarge, "no memory to read " + file.string());
    // read() also fails when fewer than `size` bytes arrive, so a file that shrank after its size
    // was taken is an error and not a half-filled buffer.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return codecFailure(tCodecStatus::cannotOpen, "cannot read " + file.string());
    return {};
}

// Both the file and the memory entry points end here. A null `sink` asks the decoder for the
// description alone.
tCodecResult dispatch(std::span<const UInt8> bytes, const std::string& extension, const tDecodeRequest& request,
                      tImageInfo& info, MImageRowSink* sink) {
    // The first 1024 bytes are enough for each test in sniffImageFormat; the farthest one, for a
    // picture file, reads up to byte 525.
    switch (sniffImageFormat(bytes.first(std::min<std::size_t>(bytes.size(), 1024)), extension)) {
    case tImageFormat::jpeg: return decodeJPEG(bytes, request, info, sink);
    case tImageFormat::png: return decodePNG(bytes, request, info, sink);
    case tImageFormat::tiff: return decodeTIFF(bytes, request, info, sink);
    case tImageFormat::cameraRaw: return decodeCameraRaw(bytes, request, info, sink);
    case tImageFormat::pict: return decodePICT(bytes, request, info, sink);
    case tImageFormat::targa: return decodeTarga(bytes, request, info, sink);
    case tImageFormat::photoshop: return decodePhotoshop(bytes, request, info, sink);
    case tImageFormat::unknown: break;
    }
    // No decoder ran, so `info` is cleared here to keep the caller from reading values left by an
    // earlier image.
    info = {};
    return codecFailure(tCodecStatus::unknownFormat, "not an image file this system reads");
}

} // namespace

// The tests run from the strongest evidence to the weakest: signatures first, then the extension,
// then the Targa guess. A JPEG that was named ".nef" is therefore still decoded as JPEG.
tImageFormat sniffImageFormat(std::span<const UInt8> head, const std::string& extension) {
    if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return tImageFormat::jpeg;
    if (startsWith(head, 0, "\x89PNG\r\n\x1A\n"))
        return tImageFormat::png;
    if (startsWith(head, 0, "8BPS"))
        return tImageFormat::photoshop;
    if (startsWith(head, 6, "HEAPCCDR") || startsWith(head, 0, "FUJIFILM") || startsWith(head, 0, "IIRO") ||
        startsWith(head, 0, "IIRS") || startsWith(head, 0, "IIU\0"))
        return tImageFormat::cameraRaw;
    if (startsWith(head, 0, "II*\0") || startsWith(head, 0, "MM\0*")) {
        // Raw files built on TIFF: Canon's CR2 marks itself; the others are known by name.
        if (startsWith(head, 8, "CR") || isCameraRawExtension(extension))
            return tImageFormat::cameraRaw;
        return tImageFormat::tiff;
    }
    // A picture file: 512 bytes of header, size, frame, then the version 2 opcode.
    if (head.size() >= 512 + 14 && head[512 + 10] == 0x00 && head[512 + 11] == 0x11 && head[512 + 12] == 0x02 &&
        head[512 + 13] == 0xFF)
        return tImageFormat::pict;
    // Reached when no signature matched. It stands before the Targa test so that a raw file known
    // by its name is not claimed by a chance match there.
    if (isCameraRawExtension(extension))
        return tImageFormat::cameraRaw;
    if (looksLikeTarga(head))
        return tImageFormat::targa;
    return tImageFormat::unknown;
}

// Names a kind of picture recognised by its signature although sniffImageFormat has no format for
// it; the view is empty when nothing matches. The results are string literals, so they stay valid
// after `head` is gone.
std::string_view unreadPictureKind(std::span<const UInt8> head) {
    if (startsWith(head, 0, "GIF87a") || startsWith(head, 0, "GIF89a"))
        return "GIF";
    // Two letters are weak evidence, so the 14 bytes of a BMP file header must be present as well.
    if (startsWith(head, 0, "BM") && head.size() >= 14)
        return "BMP";
    if (startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP"))
        return "WebP";
    // These files open with a box: four bytes of size, "ftyp", then at byte 8 the major brand,
    // which tells HEIC from AVIF. The compatible brands that follow are not looked at.
    if (startsWith(head, 4, "ftyp")) {
        for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
            if (startsWith(head, 8, brand))
                return "HEIC";
        if (startsWith(head, 8, "avif") || startsWith(head, 8, "avis"))
            return "AVIF";
    }
    using namespace std::string_view_literals;
    if (startsWithBytes(head, 0, "\0\0\0\x0CjP  \r\n\x87\n"sv) || startsWith(head, 0, "\xFF\x4F\xFF\x51"))
        return "JPEG 2000";
    if (startsWithBytes(head, 0, "\0\0\0\x0CJXL \r\n\x87\n"sv) || startsWith(head, 0, "\xFF\x0A"))
        return "JPEG XL";
    return {};
}

// Empty sizes are sorted out first, so a refusal by imageSizeAllowed can only mean that the image
// is too large.
tCodecResult checkImageSize(long long width, long long height) {
    if (width <= 0 || height <= 0)
        return codecFailure(tCodecStatus::corrupt, "empty image size");
    if (!imageSizeAllowed(width, height))
        return codecFailure(tCodecStatus::tooLarge,
                            "image of " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
    return {};
}

// Exactly enough data passes. For 100 x 100 RGB pixels, 30000 decoded bytes are needed: 8
// compressed bytes may give up to 32768 and pass, 7 give at most 28672 and are corrupt.
// Uncompressed data needs all 30000 stored.
tCodecResult checkDataFillsImage(const char* format, UInt64 stored, UInt64 decoded, bool compressed, int width,
                                 int height) {
    if (decoded <= (compressed ? stored * kMostDecodedBytesPerStoredByte : stored))
        return {};
    return codecFailure(tCodecStatus::corrupt, std::string(format) + ": " + std::to_string(stored) +
                                                   " bytes of image data cannot fill " + std::to_string(width) + " x " +
                                                   std::to_string(height) + " pixels");
}

tCodecResult beginSink(MImageRowSink& sink, int width, int height) {
    if (!sink.beginImage(width, height))
        return codecFailure(tCodecStatus::refused, "the image was refused");
    return {};
}

// Reads the entire file even though no pixels are wanted, because the decoders work on a span of
// the complete contents.
tCodecResult readImageInfo(const std::filesystem::path& file, tImageInfo& info) {
    tFileBytes bytes;
    if (tCodecResult read = readWholeFile(file, bytes); !read) {
        info = {};
        return read;
    }
    return dispatch(spanOf(bytes), file.extension().string(), {}, info, nullptr);
}

// `bytes` owns the memory behind the span and lives until dispatch returns, so the decoder may
// read from it throughout. A failed read clears `info`, as an unknown format does.
tCodecResult decodeImageFile(const std::filesystem::path& file, const tDecodeRequest& request, tImageInfo& info,
                             MImageRowSink& sink) {
    tFileBytes bytes;
    if (tCodecResult read = readWholeFile(file, bytes); !read) {
        info = {};
        return read;
    }
    return dispatch(spanOf(bytes), file.extension().string(), request, info, &sink);
}

// The caller's bytes are used in place and must stay valid for the whole call. `extension` still
// matters: it separates raw files built on TIFF from plain TIFF.
tCodecResult decodeImageBytes(std::span<const UInt8> bytes, const std::string& extension,
                              const tDecodeRequest& request, tImageInfo& info, MImageRowSink& sink) {
    return dispatch(bytes, extension, request, info, &sink);
}

} // namespace vorn
