// Camera raw files through LibRaw: the embedded preview (JPEG, decoded reduced as any JPEG, or
// a bitmap) when a thumbnail is asked for, the full development otherwise, at half size when a
// reduced read allows it. Rows come unrotated; the camera's orientation is reported.

#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/ImageLimits.h"

#include <libraw/libraw.h>

#include <memory>
#include <vector>

namespace vorn {

namespace {

// The decoder refuses raw data that would need more than this.
constexpr unsigned kMostRawMemoryMB = 1024;

void ignoreDataError(void*, const char*, int) {}
void ignoreMemoryError(void*, const char*, const char*) {}

// LibRaw's flip codes (bit 0 mirror left-right, bit 1 upside down, bit 2 swap the axes) as EXIF
// orientations, the mirrored ones included.
int orientationOfFlip(int flip) {
    static constexpr int kOrientations[8] = {1, 2, 4, 3, 5, 8, 6, 7};
    return flip >= 0 && flip < 8 ? kOrientations[flip] : 1;
}

tCodecResult failure(int code, const char* what) {
    return codecFailure(code == LIBRAW_FILE_UNSUPPORTED ? tCodecStatus::unknownFormat
                        : code == LIBRAW_UNSUFFICIENT_MEMORY || code == LIBRAW_MEMPOOL_OVERFLOW
                            ? tCodecStatus::tooLarge
                            : tCodecStatus::corrupt,
                        std::string("camera raw: ") + what + ": " + libraw_strerror(code));
}

tCodecResult putRGBRows(MImageRowSink& sink, const UInt8* data, int width, int height, int colors) {
    if (tCodecResult begun = beginSink(sink, width, height); !begun)
        return begun;
    std::vector<UInt8> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        const UInt8* in = data + std::size_t(y) * std::size_t(width) * std::size_t(colors);
        for (int x = 0; x < width; ++x, in += colors) {
            UInt8* out = &row[std::size_t(x) * 4];
            out[0] = 0xFF;
            out[1] = in[0];
            out[2] = colors >= 3 ? in[1] : in[0];
            out[3] = colors >= 3 ? in[2] : in[0];
        }
        sink.putRow(y, row.data());
    }
    return {};
}

// LibRaw with the form of its embedded preview in view: the library trusts the lengths a file
// declares for some forms, so they are checked here before it unpacks one.
class CCheckedRaw : public LibRaw {
public:
    CCheckedRaw() : LibRaw(LIBRAW_OPTIONS_NONE) {}

    // Null when the preview may be unpacked, else why not.
    const char* previewFault(std::size_t fileSize) {
        const libraw_thumbnail_t& thumb = imgdata.thumbnail;
        const long long offset = get_internal_data_pointer()->internal_data.toffset;
        const long long length = thumb.tlength;
        const long long left = static_cast<long long>(fileSize) - offset;
        if (offset <= 0 || left <= 0 || length > left)
            return "the preview lies outside the file";
        if (write_thumb == &CCheckedRaw::jpeg_thumb && !thumb_load_raw)
            return nullptr; // read into a buffer of its own length
        // Bitmap forms: the library sizes its buffers by the preview's sides.
        if (!imageSizeAllowed(thumb.twidth, thumb.theight))
            return "the preview's size is out of range";
        if (thumb_load_raw)
            return nullptr; // decoded by the raw loaders, which stop at the end of the file
        const long long pixels = static_cast<long long>(thumb.twidth) * thumb.theight;
        const int colors = int(get_internal_data_pointer()->unpacker_data.thumb_misc >> 5 & 7);
        // The 8-bit forms read the declared length (the layered one once for each plane, into
        // a buffer of its planes' size); the others read by the sides.
        const bool fits = write_thumb == &CCheckedRaw::ppm_thumb || write_thumb == &CCheckedRaw::layer_thumb
                              ? (colors == 1 || colors == 3) && length <= pixels * colors
                          : write_thumb == &CCheckedRaw::ppm16_thumb  ? pixels * colors * 2 <= left
                          : write_thumb == &CCheckedRaw::rollei_thumb ? pixels * 2 <= left
                                                                      : false;
        return fits ? nullptr : "the preview's length does not fit its size";
    }
};

tCodecResult decodePreview(CCheckedRaw& raw, std::size_t fileSize, const tDecodeRequest& request, MImageRowSink& sink) {
    if (raw.imgdata.thumbnail.tlength == 0)
        return codecFailure(tCodecStatus::noThumbnail, "camera raw: no embedded preview");
    if (const char* fault = raw.previewFault(fileSize))
        return codecFailure(tCodecStatus::corrupt, std::string("camera raw: ") + fault);
    if (const int code = raw.unpack_thumb(); code != LIBRAW_SUCCESS)
        return failure(code, "preview");
    const libraw_thumbnail_t& thumb = raw.imgdata.thumbnail;
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG) {
        tImageInfo previewInfo;
        tDecodeRequest image = request;
        image.part = tImagePart::image;
        return decodeJPEG({reinterpret_cast<const UInt8*>(thumb.thumb), thumb.tlength}, image, previewInfo, &sink);
    }
    if (thumb.tformat == LIBRAW_THUMBNAIL_BITMAP && (thumb.tcolors == 3 || thumb.tcolors == 1) &&
        std::size_t(thumb.twidth) * thumb.theight * thumb.tcolors <= thumb.tlength) {
        if (tCodecResult size = checkImageSize(thumb.twidth, thumb.theight); !size)
            return size;
        return putRGBRows(sink, reinterpret_cast<const UInt8*>(thumb.thumb), thumb.twidth, thumb.theight,
                          thumb.tcolors);
    }
    return codecFailure(tCodecStatus::unsupported, "camera raw: preview of an unknown form");
}

// The library's object is three quarters of a megabyte, cleared as it is made: each thread keeps
// one and recycles it between files (as the library intends), so that a small file, a preview
// above all, does not pay for fresh memory at every read. Its settings go back to a new
// object's, so that no read sees those of the read before.
class CKeptRaw {
public:
    CKeptRaw() : fRaw(std::move(kept())) {
        if (!fRaw) {
            fRaw = std::make_unique<CCheckedRaw>();
            freshParams() = fRaw->imgdata.params;
        }
    }
    ~CKeptRaw() {
        fRaw->recycle();
        fRaw->imgdata.params = freshParams();
        kept() = std::move(fRaw);
    }
    CKeptRaw(const CKeptRaw&) = delete;
    CKeptRaw& operator=(const CKeptRaw&) = delete;
    CCheckedRaw& operator*() const { return *fRaw; }
    CCheckedRaw* operator->() const { return fRaw.get(); }

private:
    static std::unique_ptr<CCheckedRaw>& kept() {
        thread_local std::unique_ptr<CCheckedRaw> raw;
        return raw;
    }
    static libraw_output_params_t& freshParams() {
        thread_local libraw_output_params_t params;
        return params;
    }
    std::unique_ptr<CCheckedRaw> fRaw;
};

struct tProcessedImage {
    libraw_processed_image_t* image = nullptr;
    ~tProcessedImage() { LibRaw::dcraw_clear_mem(image); }
};

tCodecResult develop(LibRaw& raw, const tDecodeRequest& request, const tImageInfo& info, MImageRowSink& sink) {
    int minWidth = request.minWidth, minHeight = request.minHeight;
    sink.requestSize(info, minWidth, minHeight);
    auto& params = raw.imgdata.params;
    params.user_flip = 0;
    params.output_bps = 8;
    params.use_camera_wb = 1;
    // Develop as exposed: stretching each picture's own histogram to white would make a dark
    // or mid-grey frame come out bright and frames of one sitting unlike.
    params.no_auto_bright = 1;
    params.half_size = minWidth > 0 && minHeight > 0 && minWidth * 2 <= info.width && minHeight * 2 <= info.height;
    if (const int code = raw.unpack(); code != LIBRAW_SUCCESS)
        return failure(code, "unpack");
    if (const int code = raw.dcraw_process(); code != LIBRAW_SUCCESS)
        return failure(code, "development");
    int code = LIBRAW_SUCCESS;
    tProcessedImage processed{raw.dcraw_make_mem_image(&code)};
    if (!processed.image)
        return failure(code, "output");
    const libraw_processed_image_t& image = *processed.image;
    if (image.type != LIBRAW_IMAGE_BITMAP || image.bits != 8 || (image.colors != 3 && image.colors != 1) ||
        std::size_t(image.width) * image.height * image.colors > image.data_size)
        return codecFailure(tCodecStatus::unsupported, "camera raw: unexpected output");
    return putRGBRows(sink, image.data, image.width, image.height, image.colors);
}

} // namespace

tCodecResult decodeCameraRaw(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                             MImageRowSink* sink) {
    info = {};
    const CKeptRaw raw;
    raw->set_dataerror_handler(ignoreDataError, nullptr);
    raw->set_memerror_handler(ignoreMemoryError, nullptr);
    raw->imgdata.params.max_raw_memory_mb = kMostRawMemoryMB;
    if (const int code = raw->open_buffer(const_cast<UInt8*>(bytes.data()), bytes.size()); code != LIBRAW_SUCCESS)
        return failure(code, "open");
    const auto& sizes = raw->imgdata.sizes;
    info.format = tImageFormat::cameraRaw;
    info.width = sizes.width;
    info.height = sizes.height;
    info.orientation = orientationOfFlip(sizes.flip);
    info.hasThumbnail = raw->imgdata.thumbnail.tlength > 0;
    if (raw->imgdata.color.profile && raw->imgdata.color.profile_length > 0) {
        const auto* profile = static_cast<const UInt8*>(raw->imgdata.color.profile);
        info.iccProfile.assign(profile, profile + raw->imgdata.color.profile_length);
    }
    if (!sink)
        return {};
    if (request.part == tImagePart::thumbnail)
        return decodePreview(*raw, bytes.size(), request, *sink);
    if (tCodecResult size = checkImageSize(info.width, info.height); !size)
        return size;
    return develop(*raw, request, info, *sink);
}

} // namespace vorn
