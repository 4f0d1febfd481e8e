// PNG files through libpng: every colour type and depth becomes 8-bit ARGB (palette and grey
// expanded, transparency to alpha, 16-bit samples scaled). Interlaced files need the whole
// image before the first row is complete; the others stream row by row.

#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/ImageLimits.h"

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Shared by the read and the error callbacks, which both get its address from libpng, so it has to
// outlive the read struct.
struct tPngInput {
    std::span<const UInt8> bytes;
    std::size_t position = 0;
    char text[200] = {};
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<tPngInput*>(png_get_io_ptr(png));
    // position never passes the size, so the subtraction cannot wrap. png_error does not return,
    // and the copy below runs only when enough bytes are left.
    if (count > input->bytes.size() - input->position)
        png_error(png, "the data ends before the image");
    std::memcpy(out, input->bytes.data() + input->position, count);
    input->position += count;
}

void onError(png_structp png, png_const_charp message) {
    auto* input = static_cast<tPngInput*>(png_get_error_ptr(png));
    // Copies at most 199 characters; the array starts zeroed, so the last byte still ends the text
    // when the message is longer.
    std::strncpy(input->text, message, sizeof input->text - 1);
    // libpng requires an error handler not to return. Control goes back to the setjmp in
    // decodeWithJump, which reports the text stored here.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Runs before any transform is set, so it records the file's own depth and colour type and not
// those of the rows delivered later. Palette images carry the colour bit and count as RGB.
void describe(png_structp png, png_infop pngInfo, tImageInfo& info) {
    info.format = tImageFormat::png;
    info.width = int(png_get_image_width(png, pngInfo));
    info.height = int(png_get_image_height(png, pngInfo));
    const int type = png_get_color_type(png, pngInfo);
    info.bitsPerSample = png_get_bit_depth(png, pngInfo);
    info.model = (type & PNG_COLOR_MASK_COLOR) ? tColorModel::rgb : tColorModel::grey;
    info.depth = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, pngInfo, PNG_INFO_tRNS) ? 32 : 24;
    png_uint_32 xRes = 0, yRes = 0;
    int unit = 0;
    if (png_get_pHYs(png, pngInfo, &xRes, &yRes, &unit) && unit == PNG_RESOLUTION_METER) {
        // Pixels per metre become pixels per inch: 2835 gives about 72.
        info.xResolution = xRes * 0.0254;
        info.yResolution = yRes * 0.0254;
    }
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    // The profile belongs to libpng and goes away with its structs, so the bytes are copied into
    // info.
    if (png_get_iCCP(png, pngInfo, &name, &compression, &profile, &length) && profile)
        info.iccProfile.assign(profile, profile + length);
}

// Whatever the file holds, the requests below add up to four bytes a pixel with alpha first. They
// must follow png_read_info and precede png_read_update_info, which applies them.
void setTransforms(png_structp png, png_infop pngInfo) {
    const int type = png_get_color_type(png, pngInfo);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, pngInfo) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, pngInfo, PNG_INFO_tRNS);
    if (png_get_valid(png, pngInfo, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_scale_16(png);
    if (!(type & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (alpha)
        png_set_swap_alpha(png); // RGBA to ARGB
    else
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
}

// The bytes of all image data chunks; the chunks are walked in the file's bytes, so nothing is
// decompressed. Stops at the end of the file or a chunk that runs past it.
UInt64 storedImageData(std::span<const UInt8> bytes) {
    UInt64 stored = 0;
    // Starts behind the 8-byte signature, which decodePNG has already checked for. Twelve bytes
    // are the length, type and checksum of an empty chunk.
    for (std::size_t at = 8; bytes.size() - at >= 12;) {
        const UInt64 length =
            UInt64(bytes[at]) << 24 | UInt64(bytes[at + 1]) << 16 | UInt64(bytes[at + 2]) << 8 | UInt64(bytes[at + 3]);
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0)
            stored += length;
        // Testing before the step keeps the offset within the data, so the subtraction in the loop
        // condition cannot wrap. A chunk of 13 bytes moves it by 25.
        if (length > bytes.size() - at - 12)
            break;
        at += 12 + std::size_t(length);
    }
    return stored;
}

// A jump out of libpng runs no destructors, so the pixel buffer, the input and the libpng structs
// belong to decodePNG and are only passed in.
tCodecResult decodeWithJump(png_structp png, png_infop pngInfo, tPngInput& input, const tDecodeRequest& request,
                            tImageInfo& info, MImageRowSink* sink, std::vector<UInt8>& pixels) {
    // Any libpng error in the calls below comes back here with a nonzero value, even after some
    // rows have reached the sink.
    if (setjmp(png_jmpbuf(png)))
        return codecFailure(tCodecStatus::corrupt, std::string("PNG: ") + input.text);
    // The limits must be set before png_read_info, which is where the header and the chunks ahead
    // of the image data are read.
    png_set_user_limits(png, kLargestImageSide, kLargestImageSide);
    png_set_chunk_malloc_max(png, 64u << 20);
    png_read_info(png, pngInfo);
    describe(png, pngInfo, info);
    if (!sink)
        return {};
    if (request.part == tImagePart::thumbnail)
        return codecFailure(tCodecStatus::noThumbnail, "PNG: no thumbnail");
    if (tCodecResult size = checkImageSize(info.width, info.height); !size)
        return size;
    // The filtered rows the data must inflate to: a filter byte and the packed samples each.
    const UInt64 filteredRow =
        (UInt64(info.width) * png_get_channels(png, pngInfo) * png_get_bit_depth(png, pngInfo) + 7) / 8 + 1;
    // Uses the stored channels and depth, so it has to precede the transforms. Ten RGB pixels of 8
    // bits need (240 + 7) / 8 + 1 = 31 bytes a row; ten of 1 bit need 3.
    if (tCodecResult data = checkDataFillsImage("PNG", storedImageData(input.bytes), filteredRow * UInt64(info.height),
                                                true, info.width, info.height);
        !data)
        return data;
    setTransforms(png, pngInfo);
    // Gives 7 for an interlaced image and 1 otherwise; it has to be called before
    // png_read_update_info.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, pngInfo);
    // png_read_row writes as many bytes as libpng reports for a row, so any other figure would
    // overrun the buffers sized below.
    if (png_get_rowbytes(png, pngInfo) != std::size_t(info.width) * 4)
        return codecFailure(tCodecStatus::unsupported, "PNG: unexpected row layout");
    const std::size_t rowBytes = std::size_t(info.width) * 4;
    // An interlaced image is complete only after its last pass, so it is held whole besides the
    // sink's own copy: a quarter of the pixel limit at most.
    if (passes > 1 && std::size_t(info.width) * std::size_t(info.height) > imagePixelLimit() / 4)
        return codecFailure(tCodecStatus::tooLarge, "PNG: an interlaced image of " + std::to_string(info.width) +
                                                        " x " + std::to_string(info.height) +
                                                        " is too large to be held whole while it is read");
    // Comes after the checks on size, data and layout, so an image that fails one of them never
    // starts the sink.
    if (!sink->beginImage(info.width, info.height))
        return codecFailure(tCodecStatus::refused, "PNG: the image was refused");
    if (passes == 1) {
        pixels.resize(rowBytes);
        for (int y = 0; y < info.height; ++y) {
            png_read_row(png, pixels.data(), nullptr);
            sink->putRow(y, pixels.data());
        }
    } else {
        pixels.resize(rowBytes * std::size_t(info.height));
        // Each pass fills in only its own pixels, so all of them must write to the same buffer,
        // and rows go out after the last one.
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < info.height; ++y)
                png_read_row(png, pixels.data() + rowBytes * std::size_t(y), nullptr);
        for (int y = 0; y < info.height; ++y)
            sink->putRow(y, pixels.data() + rowBytes * std::size_t(y));
    }
    // Reads the chunks after the image data. An error there still makes the result corrupt,
    // although every row has been delivered.
    png_read_end(png, nullptr);
    return {};
}

} // namespace

tCodecResult decodePNG(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                       MImageRowSink* sink) {
    info = {};
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return codecFailure(tCodecStatus::corrupt, "PNG: no signature");
    tPngInput input{bytes};
    // The input is passed as the error pointer here and as the read pointer below, since libpng
    // keeps the two apart.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, onError, onWarning);
    if (!png)
        return codecFailure(tCodecStatus::refused, "PNG: no memory");
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return codecFailure(tCodecStatus::refused, "PNG: no memory");
    }
    png_set_read_fn(png, &input, readBytes);
    // Declared here and not in decodeWithJump, so that it is freed normally after an error jump.
    std::vector<UInt8> pixels;
    tCodecResult result = decodeWithJump(png, pngInfo, input, request, info, sink, pixels);
    // Success, refusal and error jumps all come back through the call above, so this one release
    // serves them all.
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    return result;
}

} // namespace vorn
