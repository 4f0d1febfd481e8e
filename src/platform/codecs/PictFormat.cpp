// Picture files of one direct-bits copy: what recording a 32-bit offscreen copied onto itself
// makes (a version 2 extended picture, 32-bit pixels packed per component), written and read
// by our own code. The reader takes the first direct-bits copy of a picture and skips the
// opcodes such pictures carry around it; anything else is unsupported.

#include "platform/codecs/ByteReader.h"
#include "platform/codecs/ByteWriter.h"
#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/codecs/PackBits.h"

namespace vorn {

namespace {

constexpr std::size_t kPictFileHeader = 512;

enum : UInt16 {
    kOpNop = 0x0000,
    kOpClip = 0x0001,
    kOpVersion = 0x0011,
    kOpRGBFore = 0x001A,
    kOpRGBBack = 0x001B,
    kOpDefHilite = 0x001E,
    kOpColor = 0x001F,
    kOpDirectBitsRect = 0x009A,
    kOpDirectBitsRgn = 0x009B,
    kOpShortComment = 0x00A0,
    kOpLongComment = 0x00A1,
    kOpEnd = 0x00FF,
    kOpHeader = 0x0C00,
};

// Rectangles are stored as top, left, bottom, right, so the height goes before the width.
void rect(CByteWriter& w, int width, int height) { w.u16(0), w.u16(0), w.u16(unsigned(height)), w.u16(unsigned(width)); }

UInt32 fixedResolution(int resolution) { return UInt32(resolution > 0 && resolution < 32768 ? resolution : 72) << 16; }

} // namespace

bool encodePicture(const tImageRows& rows, int resolution, MByteOutput& out) {
    if (!rows.isValid() || rows.height > 0x7FFF)
        return false;
    const int width = rows.width, height = rows.height;
    const unsigned rowBytes = unsigned(width) * 4;
    // At four bytes a pixel the widest picture is 4095 pixels, or 16380 bytes; 4096 pixels would
    // need 16384 and spill into the flag bits.
    if (rowBytes > 0x3FFF)
        return false; // the pixel map's row byte field holds 14 bits
    // Only a picture one pixel wide has rows under 8 bytes. Its rows are stored plain, and
    // readDirectBits makes the same test, so the two must change together.
    const bool packed = rowBytes >= 8;
    CByteWriter w;
    w.u16(0); // picture size, filled in at the end
    rect(w, width, height);
    w.u16(kOpVersion), w.u16(0x02FF);
    // Two words, two resolutions, a rectangle and a long make the 24 bytes that decodePICT skips
    // for this opcode.
    w.u16(kOpHeader), w.u16(0xFFFE), w.u16(0), w.u32(fixedResolution(resolution)), w.u32(fixedResolution(resolution));
    rect(w, width, height), w.u32(0);
    w.u16(kOpDefHilite);
    w.u16(kOpClip), w.u16(10), rect(w, width, height);
    w.u16(kOpDirectBitsRect);
    w.u32(0x000000FF); // base address field of a direct pixel map
    // The top bit marks a pixel map rather than a bitmap, and the reader masks it off. A width of
    // 100 gives 400 bytes, written as 0x8190.
    w.u16(0x8000 | rowBytes);
    rect(w, width, height);
    w.u16(0);                 // pixel map version
    w.u16(packed ? 4 : 1);    // components packed per row, or unpacked
    w.u32(0);                 // pack size
    w.u32(fixedResolution(resolution)), w.u32(fixedResolution(resolution));
    w.u16(16), w.u16(32), w.u16(3), w.u16(8); // RGB direct, 32 bits, 3 components of 8
    w.u32(0), w.u32(0), w.u32(0);
    // Source and destination are the same rectangle, so the copy does not scale.
    rect(w, width, height), rect(w, width, height);
    w.u16(0); // copy mode
    std::vector<UInt8> planes(rowBytes), packedRow;
    for (int y = 0; y < height; ++y) {
        const UInt8* in = rows.row(y);
        if (!packed) {
            // The first byte of each pixel is written as 0; alpha is not kept in a picture.
            for (int x = 0; x < width; ++x)
                w.u8(0), w.u8(in[x * 4 + 1]), w.u8(in[x * 4 + 2]), w.u8(in[x * 4 + 3]);
            continue;
        }
        // Splits the row into a red, a green and a blue plane, side by side. They fill the first
        // three quarters of the buffer, which is sized for four bytes a pixel.
        for (int x = 0; x < width; ++x)
            planes[std::size_t(x)] = in[x * 4 + 1], planes[std::size_t(width + x)] = in[x * 4 + 2],
                             planes[std::size_t(2 * width + x)] = in[x * 4 + 3];
        packedRow.clear();
        // The three planes are packed as one stream, so a run may cross from one colour into the
        // next; the reader likewise unpacks them in one call.
        packBits({planes.data(), std::size_t(width) * 3}, packedRow);
        // The width of the count depends on the unpacked row size, not on the packed one. A width
        // of 62 gives 248 and a one-byte count; 63 gives 252 and a two-byte count. The reader
        // chooses by the same limit.
        if (rowBytes > 250)
            w.u16(unsigned(packedRow.size()));
        else
            w.u8(unsigned(packedRow.size()));
        w.bytes().insert(w.bytes().end(), packedRow.begin(), packedRow.end());
    }
    // Opcodes start at even offsets, and the packed rows can end at an odd one.
    if (w.size() % 2)
        w.u8(0);
    w.u16(kOpEnd);
    // The field has 16 bits, so only the low part of the size is kept: 70000 is stored as 4464.
    // The decoder skips the field.
    w.putU16At(0, unsigned(w.size() & 0xFFFF));
    return out.write(w.bytes().data(), w.size());
}

bool encodePICTFile(const tImageRows& rows, int resolution, MByteOutput& out) {
    if (!rows.isValid())
        return false;
    // A picture file starts with 512 bytes that are not part of the picture; decodePICT steps over
    // them and counts its offsets from the picture itself.
    const std::vector<UInt8> header(kPictFileHeader, 0);
    return out.write(header.data(), header.size()) && encodePicture(rows, resolution, out);
}

namespace {

tCodecResult corrupt(const char* what) { return codecFailure(tCodecStatus::corrupt, std::string("PICT: ") + what); }

// The pixel rows of a direct-bits copy, the reader placed at its pixel map.
tCodecResult readDirectBits(CByteReader& r, bool withRegion, tImageInfo& info, MImageRowSink* sink) {
    r.u32(); // base address
    // Drops the two flag bits above the 14-bit row length.
    const unsigned rowBytes = r.u16() & 0x3FFF;
    // The coordinates are signed, so the origin need not be zero and a damaged file can give a
    // negative width or height, which becomes 0 in info.
    const int top = r.s16(), left = r.s16(), bottom = r.s16(), right = r.s16();
    r.u16();
    const unsigned packType = r.u16();
    r.u32();
    const UInt32 hRes = r.u32();
    const UInt32 vRes = r.u32();
    const unsigned pixelType = r.u16(), pixelSize = r.u16(), cmpCount = r.u16(), cmpSize = r.u16();
    r.skip(12);
    r.skip(16); // source and destination rectangles
    r.u16();    // mode
    if (withRegion) {
        const unsigned regionSize = r.u16();
        if (regionSize < 2)
            return corrupt("bad region");
        // The region's size includes its own two bytes, already read: a plain rectangle has size
        // 10 and leaves 8 to skip.
        r.skip(regionSize - 2);
    }
    if (r.failed())
        return corrupt("the data ends in the pixel map");
    const long long width = right - left, height = bottom - top;
    info.width = int(width > 0 ? width : 0);
    info.height = int(height > 0 ? height : 0);
    // Only the whole part of the 16.16 value is kept; a fraction is dropped.
    info.xResolution = hRes >> 16;
    info.yResolution = vRes >> 16;
    if (tCodecResult size = checkImageSize(width, height); !size)
        return size;
    if (pixelType != 16 || pixelSize != 32 || cmpSize != 8 || (cmpCount != 3 && cmpCount != 4))
        return codecFailure(tCodecStatus::unsupported, "PICT: only 32-bit direct pixels are read");
    // The unpacked loop reads width * 4 bytes of each row, so a shorter row would be read past its
    // end.
    if (rowBytes < width * 4)
        return corrupt("rows shorter than the image");
    if (!sink)
        return {};
    // Rows under 8 bytes count as unpacked whatever the pack type says, as encodePicture writes
    // them.
    const bool packed = rowBytes >= 8 && packType != 1 && packType != 2;
    if (packed && packType != 4)
        return codecFailure(tCodecStatus::unsupported, "PICT: unknown packing");
    // Unpacked data must be in the file before anything is allocated for it.
    if (!packed && r.remaining() / rowBytes < std::size_t(height))
        return corrupt("the data ends before the image");
    if (tCodecResult begun = beginSink(*sink, int(width), int(height)); !begun)
        return begun;
    const std::size_t w = std::size_t(width);
    // The size of planes is what unpackBits must produce for each row: three or four components of
    // w bytes.
    std::vector<UInt8> planes(w * cmpCount), row(w * 4);
    for (int y = 0; y < int(height); ++y) {
        if (!packed) {
            // Takes the full stored row, which may be longer than the image. With a width of 3 and
            // rowBytes of 16, the last 4 bytes are passed over.
            const auto data = r.take(rowBytes);
            if (data.empty())
                return corrupt("the data ends before the image");
            for (std::size_t x = 0; x < w; ++x)
                row[x * 4] = 0xFF, row[x * 4 + 1] = data[x * 4 + 1], row[x * 4 + 2] = data[x * 4 + 2],
                         row[x * 4 + 3] = data[x * 4 + 3];
        } else {
            const std::size_t count = rowBytes > 250 ? r.u16() : r.u8();
            const auto data = r.take(count);
            if (r.failed() || !unpackBits(data, planes))
                return corrupt("a packed row is damaged");
            const std::size_t first = cmpCount == 4 ? w : 0; // a fourth component comes first
            for (std::size_t x = 0; x < w; ++x)
                row[x * 4] = 0xFF, row[x * 4 + 1] = planes[first + x], row[x * 4 + 2] = planes[first + w + x],
                         row[x * 4 + 3] = planes[first + 2 * w + x];
        }
        sink->putRow(y, row.data());
    }
    return {};
}

} // namespace

tCodecResult decodePICT(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                        MImageRowSink* sink) {
    info = {};
    info.format = tImageFormat::pict;
    // Must come before the subspan below, whose offset may not exceed the size of the data.
    if (bytes.size() < kPictFileHeader + 12)
        return corrupt("too short");
    if (request.part == tImagePart::thumbnail && sink)
        return codecFailure(tCodecStatus::noThumbnail, "PICT: no thumbnail");
    CByteReader r(bytes.subspan(kPictFileHeader));
    r.skip(2 + 8); // size and frame
    if (r.u16() != kOpVersion || r.u16() != 0x02FF)
        return codecFailure(tCodecStatus::unsupported, "PICT: not a version 2 picture");
    while (!r.failed()) {
        // Data of odd length, such as a 5-byte comment, is followed by a pad byte. Positions count
        // from the start of the picture, so their parity is that of the opcodes.
        if (r.position() % 2)
            r.skip(1);
        const UInt16 op = r.u16();
        switch (op) {
        case kOpNop:
        case kOpDefHilite: break;
        case kOpHeader: r.skip(24); break;
        // As with the copy's region, the size counts itself, so anything under 2 is invalid and
        // would make the subtraction wrap.
        case kOpClip: {
            const unsigned size = r.u16();
            if (size < 2)
                return corrupt("bad clip region");
            r.skip(size - 2);
            break;
        }
        case kOpRGBFore:
        case kOpRGBBack:
        case kOpColor: r.skip(6); break;
        case kOpShortComment: r.skip(2); break;
        // A two-byte kind comes first, then a two-byte length and that many bytes of data.
        case kOpLongComment: {
            r.skip(2);
            r.skip(r.u16());
            break;
        }
        // Returns with the result of the first copy, so the opcodes after it are not looked at,
        // the end opcode included.
        case kOpDirectBitsRect:
        case kOpDirectBitsRgn: return readDirectBits(r, op == kOpDirectBitsRgn, info, sink);
        case kOpEnd: return corrupt("no direct-bits copy in the picture");
        default: return codecFailure(tCodecStatus::unsupported, "PICT: an opcode that is not read");
        }
    }
    return corrupt("the data ends before the pixels");
}

} // namespace vorn
