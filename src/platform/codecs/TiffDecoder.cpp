// TIFF files through libtiff's RGBA interface: strips and tiles, 8 and 16 bits, RGB, greyscale,
// palette, CMYK, YCbCr and the compressions libtiff knows, read one band of rows at a time so
// that only a band is held. Rows come as stored; the orientation tag is reported, not applied.

#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/TiffSupport.h"

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

constexpr UInt32 kBandRows = 256;

// Closes the file on each way out of decodeTIFF, including the early failures; a null pointer
// means the open failed and nothing is closed.
struct tTiffCloser {
    TIFF* tiff;
    ~tTiffCloser() {
        if (tiff)
            TIFFClose(tiff);
    }
};

// Copies what the tags say into info without judging it; decodeTIFF checks size and data
// afterwards. Missing tags leave the local defaults or the values info already had.
void describe(TIFF* tiff, tImageInfo& info) {
    info.format = tImageFormat::tiff;
    UInt32 width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // Clamping keeps a huge unsigned size from turning negative as an int, so the later size check
    // sees a large number.
    info.width = int(std::min<UInt32>(width, 0x7FFFFFFF));
    info.height = int(std::min<UInt32>(height, 0x7FFFFFFF));
    UInt16 bits = 1, photometric = PHOTOMETRIC_RGB, orientation = 0, unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    info.bitsPerSample = bits;
    // Palette and YCbCr files fall through to rgb, as does a file without the tag.
    info.model = photometric == PHOTOMETRIC_SEPARATED                                           ? tColorModel::cmyk
                 : photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ? tColorModel::grey
                                                                                                 : tColorModel::rgb;
    UInt16 extraCount = 0;
    UInt16* extra = nullptr;
    // Only the first extra sample is looked at, and it counts as alpha only when its type says so;
    // an unspecified extra channel leaves the depth alone.
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra &&
        (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA))
        info.depth = 32;
    if (TIFFGetField(tiff, TIFFTAG_ORIENTATION, &orientation))
        info.orientation = orientation;
    float x = 0, y = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Resolutions are reported per inch: 100 per centimetre becomes 254. With no absolute unit the
    // numbers are only an aspect ratio, so they are not reported.
    const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    if (unit != RESUNIT_NONE && TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) && x > 0)
        info.xResolution = x * factor;
    if (unit != RESUNIT_NONE && TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) && y > 0)
        info.yResolution = y * factor;
    UInt32 length = 0;
    void* profile = nullptr;
    // The profile memory belongs to libtiff and goes away with the file, so the bytes are copied.
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) && profile && length > 0)
        info.iccProfile.assign(static_cast<UInt8*>(profile), static_cast<UInt8*>(profile) + length);
}

// A band follows the height of a strip or tile, so that a band boundary does not split one and
// cause it to be decoded twice. Strips of 16 rows give bands of 16; a file stored as one tall
// strip gets 256, which bounds the raster buffer.
UInt32 bandRowsOf(TIFF* tiff) {
    UInt32 rows = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return rows >= 1 && rows <= kBandRows ? rows : kBandRows;
}

// A header may claim any size, and the offscreen for it is made before the first strip is
// read: the strips or tiles must lie inside the file and hold enough data to fill the image.
tCodecResult checkStoredData(TIFF* tiff, std::size_t fileSize, const tImageInfo& info) {
    const UInt32 count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    if (count == 0)
        return codecFailure(tCodecStatus::corrupt, "TIFF: no image data");
    UInt64 stored = 0;
    for (UInt32 i = 0; i < count; ++i) {
        const UInt64 offset = TIFFGetStrileOffset(tiff, i), bytes = TIFFGetStrileByteCount(tiff, i);
        // Written as a subtraction so that offset + bytes cannot overflow; the first test keeps
        // the subtraction from wrapping. In a file of 1000 bytes, offset 900 with 200 bytes fails
        // because 200 > 100.
        if (offset > fileSize || bytes > fileSize - offset)
            return codecFailure(tCodecStatus::corrupt, "TIFF: the image data lies outside the file");
        stored += bytes;
    }
    UInt16 compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // With separate planes a scanline covers one sample only, so it is multiplied by the sample
    // count; with contiguous data it already holds all the samples.
    const UInt64 decoded =
        UInt64(TIFFScanlineSize64(tiff)) * UInt64(info.height) * (planar == PLANARCONFIG_SEPARATE ? samples : 1u);
    return checkDataFillsImage("TIFF", stored, decoded, compression != COMPRESSION_NONE, info.width, info.height);
}

} // namespace

tCodecResult decodeTIFF(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                        MImageRowSink* sink) {
    info = {};
    // The messages must be declared before the file: libtiff holds a pointer to them until it is
    // closed, and locals are destroyed in reverse order.
    tTiffMessages messages;
    tTiffCloser file{openTiffInMemory(bytes.data(), bytes.size(), messages)};
    if (!file.tiff)
        return codecFailure(tCodecStatus::corrupt, "TIFF: " + messages.lastError);
    describe(file.tiff, info);
    if (!sink)
        return {};
    if (request.part == tImagePart::thumbnail)
        return codecFailure(tCodecStatus::noThumbnail, "TIFF: no thumbnail");
    // Size first, then stored data, then libtiff's own test: the first two must pass before the
    // sink is asked to make room for the image.
    if (tCodecResult size = checkImageSize(info.width, info.height); !size)
        return size;
    if (tCodecResult data = checkStoredData(file.tiff, bytes.size(), info); !data)
        return data;
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(file.tiff, reason))
        return codecFailure(tCodecStatus::unsupported, std::string("TIFF: ") + reason);
    TIFFRGBAImage image{};
    // The 1 makes libtiff stop at the first read error instead of carrying on with a damaged
    // image. From here on, each return must be preceded by TIFFRGBAImageEnd.
    if (!TIFFRGBAImageBegin(&image, file.tiff, 1, reason))
        return codecFailure(tCodecStatus::unsupported, std::string("TIFF: ") + reason);
    // Rows as stored: the library would otherwise flip files written bottom-up.
    image.req_orientation = ORIENTATION_TOPLEFT;
    // With the stored and the requested orientation equal, libtiff has nothing to flip, and raster
    // row 0 is the first row of the band.
    image.orientation = ORIENTATION_TOPLEFT;
    const UInt32 width = image.width, height = image.height;
    if (!sink->beginImage(int(width), int(height))) {
        TIFFRGBAImageEnd(&image);
        return codecFailure(tCodecStatus::refused, "TIFF: the image was refused");
    }
    const UInt32 band = bandRowsOf(file.tiff);
    std::vector<UInt32> raster(std::size_t(width) * band);
    std::vector<UInt8> row(std::size_t(width) * 4);
    tCodecResult result;
    // The last band may be short: 600 rows in bands of 256 are read as 256, 256 and 88. Rows
    // already handed to the sink stay there when a later band fails.
    for (UInt32 top = 0; top < height && result; top += band) {
        const UInt32 rows = std::min(band, height - top);
        image.row_offset = int(top);
        image.col_offset = 0;
        if (!TIFFRGBAImageGet(&image, raster.data(), width, rows)) {
            result = codecFailure(tCodecStatus::corrupt, "TIFF: " + messages.lastError);
            break;
        }
        for (UInt32 r = 0; r < rows; ++r) {
            const UInt32* in = raster.data() + std::size_t(r) * width;
            UInt8* out = row.data();
            for (UInt32 x = 0; x < width; ++x, out += 4) {
                const UInt32 p = in[x];
                // libtiff packs a pixel into one 32-bit word; its macros take out the channels
                // whatever the byte order of the machine.
                out[0] = UInt8(TIFFGetA(p)), out[1] = UInt8(TIFFGetR(p)), out[2] = UInt8(TIFFGetG(p)),
                out[3] = UInt8(TIFFGetB(p));
            }
            sink->putRow(int(top + r), row.data());
        }
    }
    TIFFRGBAImageEnd(&image);
    return result;
}

} // namespace vorn
