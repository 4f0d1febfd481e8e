// JPEG files through libjpeg-turbo: RGB and YCbCr straight into ARGB rows, greyscale expanded,
// CMYK and YCCK (Adobe's inverted form too) converted to RGB, progressive files included.
// Reduced reads use the decoder's DCT scaling (1/8 to 8/8), so a thumbnail never costs a
// full-size decode. The EXIF block gives orientation, resolution and the thumbnail.

#include "platform/codecs/ExifReader.h"
#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/ImageLimits.h"
#include "platform/codecs/JpegSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vorn {

namespace {

// EXIF travels in APP1 and the ICC profile in APP2 markers. libjpeg discards both unless asked to
// save them before the header is read.
constexpr unsigned kExifMarker = JPEG_APP0 + 1;
constexpr unsigned kIccMarker = JPEG_APP0 + 2;
// Real progressive files have about ten scans; thousands only make a hostile file slow.
constexpr int kMostScans = 1000;
// What the decoder may hold (coefficients of progressive files, buffers); beyond it fails.
constexpr long kMostDecoderMemory = 1536L << 20;

// `progress` must stay the first member: the library holds a pointer to it, and limitScans casts
// that pointer back to the whole struct.
struct tScanLimit {
    jpeg_progress_mgr progress{};
    tJpegErrors* errors = nullptr;
};

// The library calls this repeatedly while it decodes. The jump lands in decodeWithJump, which
// destroys the decoder and reports the text as a corrupt file.
void limitScans(j_common_ptr common) {
    auto* limit = reinterpret_cast<tScanLimit*>(common->progress);
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > kMostScans) {
        std::strcpy(limit->errors->text, "too many scans");
        std::longjmp(limit->errors->jump, 1);
    }
}

// APP1 is also used for other data such as XMP, so the six signature bytes decide. The block
// returned starts after them and belongs to the decoder, so it is valid only until that is
// destroyed; `size` is left alone when null is returned.
const UInt8* exifBlock(j_decompress_ptr info, std::size_t& size) {
    for (jpeg_saved_marker_ptr m = info->marker_list; m; m = m->next)
        if (m->marker == kExifMarker && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            size = m->data_length - 6;
            return m->data + 6;
        }
    return nullptr;
}

// Needs a header already read with both markers saved. The model and size are those of the stored
// image, before any scaling or conversion to RGB.
void describe(j_decompress_ptr info, tImageInfo& out, tExifData& exif) {
    out.format = tImageFormat::jpeg;
    out.width = int(info->image_width);
    out.height = int(info->image_height);
    out.depth = 24;
    out.bitsPerSample = 8;
    out.model = info->jpeg_color_space == JCS_GRAYSCALE                                     ? tColorModel::grey
                : info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK ? tColorModel::cmyk
                                                                                           : tColorModel::rgb;
    // Unit 1 is dots per inch and unit 2 dots per centimetre: 118 per centimetre becomes 299.72
    // per inch. Unit 0 gives only a pixel shape, so no resolution is taken from it.
    if (info->saw_JFIF_marker && info->density_unit == 1) {
        out.xResolution = info->X_density;
        out.yResolution = info->Y_density;
    } else if (info->saw_JFIF_marker && info->density_unit == 2) {
        out.xResolution = info->X_density * 2.54;
        out.yResolution = info->Y_density * 2.54;
    }
    std::size_t size = 0;
    if (const UInt8* block = exifBlock(info, size); block && parseExif({block, size}, exif)) {
        out.orientation = exif.orientation;
        // EXIF fills in the resolution only where JFIF gave none.
        if (out.xResolution == 0 && exif.xResolution > 0) {
            out.xResolution = exif.xResolution;
            out.yResolution = exif.yResolution;
        }
        out.hasThumbnail = exif.thumbnailLength > 0;
    }
    JOCTET* profile = nullptr;
    unsigned int length = 0;
    // The library joins the profile's pieces, which may span several markers, into a malloc'd
    // block that the caller has to free.
    if (jpeg_read_icc_profile(info, &profile, &length) && profile) {
        out.iccProfile.assign(profile, profile + length);
        std::free(profile);
    }
}

// The smallest eighth-scale that keeps both sides at least the size asked for.
void chooseScale(j_decompress_ptr info, const tDecodeRequest& request) {
    if (request.minWidth <= 0 && request.minHeight <= 0)
        return;
    for (unsigned num = 1; num <= 8; ++num) {
        info->scale_num = num;
        info->scale_denom = 8;
        jpeg_calc_output_dimensions(info);
        if (long(info->output_width) >= request.minWidth && long(info->output_height) >= request.minHeight)
            return;
    }
}

// After the flip, c, m, y and k say how much light each ink lets through, so a channel is the
// product of its ink and black. With c = 200 and k = 100, red is (20000 + 127) / 255 = 78; adding
// 127 rounds to the nearest value.
void cmykRowToARGB(const UInt8* cmyk, UInt8* argb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, argb += 4) {
        // Adobe's files store the inks inverted: 255 is no ink.
        const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0];
        const unsigned m = inverted ? cmyk[1] : 255u - cmyk[1];
        const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2];
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        argb[0] = 0xFF;
        argb[1] = UInt8((c * k + 127) / 255);
        argb[2] = UInt8((m * k + 127) / 255);
        argb[3] = UInt8((y * k + 127) / 255);
    }
}

void greyRowToARGB(const UInt8* grey, UInt8* argb, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, argb += 4)
        argb[0] = 0xFF, argb[1] = argb[2] = argb[3] = grey[x];
}

// Only plain data lives on this frame across the jump; the buffers belong to the caller.
tCodecResult decodeWithJump(jpeg_decompress_struct& info, tJpegErrors& errors, std::span<const UInt8> bytes,
                            const tDecodeRequest& request, tImageInfo& out, tExifData& exif, MImageRowSink* sink,
                            std::vector<UInt8>& decoded, std::vector<UInt8>& converted) {
    tScanLimit limit;
    limit.progress.progress_monitor = limitScans;
    limit.errors = &errors;
    // From here on an error in any library call returns to this point, where the decoder is
    // destroyed.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return codecFailure(tCodecStatus::corrupt, std::string("JPEG: ") + errors.text);
    }
    // Creating the decoder clears the struct except for its error handler, so the memory limit and
    // the progress hook have to be set afterwards.
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMostDecoderMemory;
    info.progress = &limit.progress;
    jpeg_mem_src(&info, bytes.data(), (unsigned long)bytes.size());
    jpeg_save_markers(&info, kExifMarker, 0xFFFF);
    jpeg_save_markers(&info, kIccMarker, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    describe(&info, out, exif);
    // The header is enough for a description, and also for a thumbnail: decodeJPEG takes that from
    // the EXIF data collected in `exif`.
    if (!sink || request.part == tImagePart::thumbnail) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    if (tCodecResult size = checkImageSize(info.image_width, info.image_height); !size) {
        jpeg_destroy_decompress(&info);
        return size;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    // libjpeg turns YCCK into CMYK but neither of them into RGB, so those rows are converted here;
    // RGB and YCbCr come out as ARGB directly.
    info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_EXT_ARGB;
    info.dct_method = JDCT_ISLOW;
    // The sink may change the size wanted now that the image's own is known; it works on a copy
    // because the request is const.
    tDecodeRequest sized = request;
    sink->requestSize(out, sized.minWidth, sized.minHeight);
    chooseScale(&info, sized);
    jpeg_start_decompress(&info);
    const JDIMENSION width = info.output_width;
    const JDIMENSION height = info.output_height;
    const bool inverted = info.saw_Adobe_marker;
    // Asked with the scaled size and before the row buffers are made, so a refusal costs little.
    if (!sink->beginImage(int(width), int(height))) {
        jpeg_destroy_decompress(&info);
        return codecFailure(tCodecStatus::refused, "JPEG: the image was refused");
    }
    decoded.resize(std::size_t(width) * std::size_t(info.output_components));
    converted.resize(std::size_t(width) * 4);
    while (info.output_scanline < height) {
        // Taken before the read, which advances output_scanline past this row.
        const JDIMENSION y = info.output_scanline;
        JSAMPROW row = decoded.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        // Tested before the row is passed on, since libjpeg makes up filler when its data runs
        // out. Rows delivered earlier stay with the sink, although the result is then corrupt.
        if (errors.truncated)
            break;
        if (cmyk)
            cmykRowToARGB(decoded.data(), converted.data(), width, inverted);
        else if (grey)
            greyRowToARGB(decoded.data(), converted.data(), width);
        sink->putRow(int(y), cmyk || grey ? converted.data() : decoded.data());
    }
    // The decoder is destroyed without finishing, because finishing early is itself an error to
    // the library.
    if (errors.truncated || info.output_scanline < height) {
        jpeg_destroy_decompress(&info);
        return codecFailure(tCodecStatus::corrupt, "JPEG: the data ends before the image");
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return {};
}

} // namespace

// Decodes the image, or for a thumbnail request first reads the header and then calls itself on
// the JPEG embedded in the EXIF block. The buffers are made here, outside the function that is
// jumped out of, so they are released normally.
tCodecResult decodeJPEG(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                        MImageRowSink* sink) {
    info = {};
    if (bytes.size() < 4)
        return codecFailure(tCodecStatus::corrupt, "JPEG: too short");
    jpeg_decompress_struct decompress{};
    tJpegErrors errors;
    decompress.err = installJpegErrors(errors);
    tExifData exif;
    std::vector<UInt8> decoded, converted;
    tCodecResult result = decodeWithJump(decompress, errors, bytes, request, info, exif, sink, decoded, converted);
    if (!result || !sink || request.part != tImagePart::thumbnail)
        return result;
    if (exif.thumbnailLength == 0)
        return codecFailure(tCodecStatus::noThumbnail, "JPEG: no EXIF thumbnail");
    // The EXIF block starts 6 bytes into its marker; find it again in the file's bytes.
    const UInt8 signature[] = {'E', 'x', 'i', 'f', 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(signature), std::end(signature));
    if (at == bytes.end())
        return codecFailure(tCodecStatus::noThumbnail, "JPEG: no EXIF thumbnail");
    const std::size_t block = std::size_t(at - bytes.begin()) + 6;
    // The offset is tested first, so the second subtraction cannot wrap. With 1000 bytes left
    // after the block's start, an offset of 900 and a length of 200 fail because only 100 remain.
    if (exif.thumbnailOffset > bytes.size() - block || exif.thumbnailLength > bytes.size() - block - exif.thumbnailOffset)
        return codecFailure(tCodecStatus::corrupt, "JPEG: the EXIF thumbnail lies outside the file");
    // The thumbnail gets its own info, so the caller's keeps describing the full image. Asking for
    // the image part makes the inner call decode pixels instead of looking for another thumbnail.
    tImageInfo thumbInfo;
    tDecodeRequest whole = request;
    whole.part = tImagePart::image;
    return decodeJPEG(bytes.subspan(block + exif.thumbnailOffset, exif.thumbnailLength), whole, thumbInfo, sink);
}

} // namespace vorn
