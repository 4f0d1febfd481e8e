// Photoshop files: we write RGB, 8 bits, four channels (red, green, blue, alpha) uncompressed
// with a resolution resource; we read 8- and 16-bit RGB, grey and CMYK files, raw or
// run-length packed, taking the resolution and the colour profile from their resources.

#include "platform/codecs/ByteReader.h"
#include "platform/codecs/ByteWriter.h"
#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/codecs/PackBits.h"

#include <vector>

namespace vorn {

namespace {

enum : UInt16 { kResolutionResource = 0x03ED, kProfileResource = 0x040F };
enum : unsigned { kModeGrey = 1, kModeRGB = 3, kModeCMYK = 4 };
constexpr int kLargestSide = 30000; // the format's own limit

} // namespace

bool encodePhotoshop(const tImageRows& rows, int resolution, MByteOutput& out) {
    if (!rows.isValid() || rows.width > kLargestSide || rows.height > kLargestSide)
        return false;
    // The resolution is stored as 16.16 fixed point, so 72 becomes 0x00480000. Values outside 1 to
    // 32767 would not fit the signed whole part and are replaced by 72.
    const UInt32 fixedResolution = UInt32(resolution > 0 && resolution < 32768 ? resolution : 72) << 16;
    CByteWriter w;
    w.text("8BPS"), w.u16(1), w.zeros(6);
    w.u16(4), w.u32(UInt32(rows.height)), w.u32(UInt32(rows.width)), w.u16(8), w.u16(kModeRGB);
    w.u32(0); // colour mode data
    // Length of the whole resource section: signature 4, id 2, empty name 2, size field 4 and data
    // 16 make 28. It must change with any resource added below.
    w.u32(28);
    w.text("8BIM"), w.u16(kResolutionResource), w.u16(0), w.u32(16);
    w.u32(fixedResolution), w.u16(1), w.u16(1), w.u32(fixedResolution), w.u16(1), w.u16(1);
    w.u32(0); // layers and masks
    w.u16(0); // raw data
    if (!out.write(w.bytes().data(), w.size()))
        return false;
    // Decided once for the whole image, because an alpha that is zero everywhere is written as
    // 0xFF instead; otherwise the picture would come out fully transparent.
    const bool keepAlpha = hasMeaningfulAlpha(rows);
    std::vector<UInt8> plane(std::size_t(rows.width));
    // The file is planar: the full red plane, then green, blue and alpha. The rows in memory are
    // ARGB, so alpha, at byte 0, is taken last.
    for (int channel : {1, 2, 3, 0})
        for (int y = 0; y < rows.height; ++y) {
            const UInt8* in = rows.row(y);
            for (int x = 0; x < rows.width; ++x)
                plane[std::size_t(x)] = channel == 0 && !keepAlpha ? 0xFF : in[x * 4 + channel];
            if (!out.write(plane.data(), plane.size()))
                return false;
        }
    return true;
}

namespace {

tCodecResult corrupt(const char* what) {
    return codecFailure(tCodecStatus::corrupt, std::string("Photoshop: ") + what);
}

// Collects what it can and reports no error: a wrong signature or a block that runs short ends the
// walk, and the values already stored in info stay. Twelve bytes is the smallest block: signature
// 4, id 2, empty name with its pad 2, size 4.
void readResources(std::span<const UInt8> block, tImageInfo& info) {
    CByteReader r(block);
    while (r.remaining() >= 12) {
        if (r.u32() != 0x3842494D) // "8BIM"
            return;
        const UInt16 id = r.u16();
        const unsigned nameLength = r.u8();
        // The length byte counts towards the even total. An empty name skips 1 byte, a name of 3
        // skips 3, and a name of 4 skips 5.
        r.skip(nameLength + ((nameLength + 1) % 2)); // the name and its pad to an even length
        const UInt32 size = r.u32();
        const auto data = r.take(size);
        if (r.failed())
            return;
        // Odd-sized data is followed by a pad byte that the size leaves out; without this skip the
        // next signature would be read one byte early.
        if (size % 2)
            r.skip(1);
        if (id == kResolutionResource && size >= 16) {
            CByteReader res(data);
            // 16.16 fixed point again: 0x00480000 / 65536 gives 72.0. The four bytes skipped next
            // are the two unit words between the horizontal and the vertical value.
            info.xResolution = res.u32() / 65536.0;
            res.skip(4);
            info.yResolution = res.u32() / 65536.0;
        } else if (id == kProfileResource) {
            info.iccProfile.assign(data.begin(), data.end());
        }
    }
}

} // namespace

// Reads the header and the three length-prefixed sections, then the pixels. Without a sink it
// stops once info is filled and the size checked. The info fields are set as the header is read,
// so a later failure can leave them partly filled.
tCodecResult decodePhotoshop(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                             MImageRowSink* sink) {
    info = {};
    info.format = tImageFormat::photoshop;
    CByteReader r(bytes);
    if (r.u32() != 0x38425053 || r.u16() != 1) // "8BPS", version 1
        return corrupt("not a Photoshop file");
    r.skip(6);
    const unsigned channels = r.u16();
    const UInt32 height = r.u32(), width = r.u32();
    const unsigned depth = r.u16(), mode = r.u16();
    if (r.failed())
        return corrupt("too short");
    // A size too large for int becomes 0 here rather than negative; the size check further down
    // still receives the full 32-bit values.
    info.width = int(width <= 0x7FFFFFFF ? width : 0);
    info.height = int(height <= 0x7FFFFFFF ? height : 0);
    info.bitsPerSample = int(depth);
    // Zero marks a mode that is not read; the other values are the number of planes that carry
    // colour, and any channel after them is extra.
    const unsigned colours = mode == kModeGrey ? 1 : mode == kModeRGB ? 3 : mode == kModeCMYK ? 4 : 0;
    if (colours == 0 || (depth != 8 && depth != 16))
        return codecFailure(tCodecStatus::unsupported, "Photoshop: unsupported mode or depth");
    if (channels < colours || channels > 56)
        return corrupt("bad channel count");
    info.model = mode == kModeGrey ? tColorModel::grey : mode == kModeCMYK ? tColorModel::cmyk : tColorModel::rgb;
    info.depth = channels > colours ? 32 : 24;
    // Reads the section's length and steps over that many bytes. The check after the third section
    // covers the lengths of all three.
    r.skip(r.u32()); // colour mode data
    const UInt32 resourceLength = r.u32();
    const auto resources = r.take(resourceLength);
    r.skip(r.u32()); // layers and masks
    if (r.failed())
        return corrupt("the sections run past the end");
    readResources(resources, info);
    // Has to stay ahead of the pixel code: a width of zero would make rowLength zero, and the raw
    // branch divides by it.
    if (tCodecResult size = checkImageSize(width, height); !size)
        return size;
    if (!sink)
        return {};
    if (request.part == tImagePart::thumbnail)
        return codecFailure(tCodecStatus::noThumbnail, "Photoshop: no thumbnail");
    const unsigned compression = r.u16();
    const std::size_t sampleBytes = depth / 8;
    const std::size_t rowLength = std::size_t(width) * sampleBytes;
    const std::size_t planeRows = std::size_t(height) * channels;
    // Where each row of each channel starts, checked against the file before anything is held.
    std::vector<std::size_t> rowStart, rowSize;
    if (compression == 0) {
        // Dividing avoids a product that could overflow. With rowLength 100 and 150 plane rows,
        // 14999 remaining bytes hold only 149 rows and are rejected.
        if (r.remaining() / rowLength < planeRows)
            return corrupt("the data ends before the image");
    } else if (compression == 1) {
        if (r.remaining() / 2 < planeRows)
            return corrupt("the data ends before the row table");
        rowStart.resize(planeRows);
        rowSize.resize(planeRows);
        // The table holds a two-byte packed size for every row of every channel, and the packed
        // rows follow it directly. Sizes of 10 and 7 therefore put the second row at +10 and the
        // third at +17.
        std::size_t at = r.position() + planeRows * 2;
        for (std::size_t i = 0; i < planeRows; ++i) {
            rowSize[i] = r.u16();
            rowStart[i] = at;
            at += rowSize[i];
        }
        if (at > bytes.size())
            return corrupt("the packed rows run past the end");
    } else {
        return codecFailure(tCodecStatus::unsupported, "Photoshop: unsupported compression");
    }
    const std::size_t dataStart = r.position();
    if (tCodecResult begun = beginSink(*sink, int(width), int(height)); !begun)
        return begun;
    // Only the first extra channel is used, as alpha. An RGB file with 6 channels reads 4 planes
    // and ignores the last two.
    const unsigned used = colours + (channels > colours ? 1 : 0);
    // Each plane is exactly one row long, because unpackBits takes the span's size as the number
    // of bytes it has to produce.
    std::vector<std::vector<UInt8>> planes(used, std::vector<UInt8>(rowLength));
    std::vector<UInt8> row(std::size_t(width) * 4);
    for (UInt32 y = 0; y < height; ++y) {
        for (unsigned c = 0; c < used; ++c) {
            // Planes lie one after another, so with a height of 100, row 5 of channel 2 is entry
            // 205.
            const std::size_t index = std::size_t(c) * height + y;
            if (compression == 0) {
                const UInt8* at = bytes.data() + dataStart + index * rowLength;
                planes[c].assign(at, at + rowLength);
            } else if (!unpackBits(bytes.subspan(rowStart[index], rowSize[index]), planes[c])) {
                return corrupt("a packed row is damaged");
            }
        }
        for (UInt32 x = 0; x < width; ++x) {
            // The significant byte of a 16-bit sample comes first.
            const auto sample = [&](unsigned c) { return planes[c][std::size_t(x) * sampleBytes]; };
            UInt8* out = &row[std::size_t(x) * 4];
            out[0] = channels > colours ? sample(colours) : 0xFF;
            if (colours == 1) {
                out[1] = out[2] = out[3] = sample(0);
            } else if (colours == 3) {
                out[1] = sample(0), out[2] = sample(1), out[3] = sample(2);
            } else {
                // Photoshop stores inks inverted: 255 is no ink.
                const unsigned k = sample(3);
                // Each ink is scaled by black and rounded: 200 with k at 128 gives (25600 + 127) /
                // 255 = 100. A k of 255 leaves the value as it is, and a k of 0 gives black.
                out[1] = UInt8((sample(0) * k + 127) / 255), out[2] = UInt8((sample(1) * k + 127) / 255),
                out[3] = UInt8((sample(2) * k + 127) / 255);
            }
        }
        sink->putRow(int(y), row.data());
    }
    return {};
}

} // namespace vorn
