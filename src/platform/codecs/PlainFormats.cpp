// The two formats without compression that we write ourselves: headerless raw RGB, and the
// uncompressed RGB TIFF made from a fixed 242-byte header in which only the sizes and the
// resolution change.

#include "platform/codecs/ByteWriter.h"
#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/ImageWriters.h"

#include <vector>

namespace vorn {

// Treats an alpha channel that is zero in every pixel as never filled in. A single nonzero value
// ends the search, so only images without alpha are scanned to the end.
bool hasMeaningfulAlpha(const tImageRows& rows) {
    for (int y = 0; y < rows.height; ++y) {
        const UInt8* in = rows.row(y);
        for (int x = 0; x < rows.width; ++x)
            if (in[x * 4] != 0)
                return true;
    }
    return false;
}

namespace {

// Turns ARGB rows into packed RGB, dropping alpha, with one write per row. Both the raw and the
// TIFF writer end with it.
bool writeRGBRows(const tImageRows& rows, MByteOutput& out) {
    std::vector<UInt8> line(std::size_t(rows.width) * 3);
    for (int y = 0; y < rows.height; ++y) {
        const UInt8* in = rows.row(y);
        for (int x = 0; x < rows.width; ++x)
            line[std::size_t(x) * 3] = in[x * 4 + 1], line[std::size_t(x) * 3 + 1] = in[x * 4 + 2],
                                  line[std::size_t(x) * 3 + 2] = in[x * 4 + 3];
        if (!out.write(line.data(), line.size()))
            return false;
    }
    return true;
}

// Writes one 12-byte directory entry. A value that does not fit the four-byte field is replaced by
// its offset in the file, so three SHORTs, 6 bytes, are passed as an offset such as 206.
void entry(CByteWriter& w, unsigned tag, unsigned type, UInt32 count, UInt32 value) {
    w.u16(tag), w.u16(type), w.u32(count);
    if (type == 3 && count == 1)
        w.u16(value), w.u16(0); // a SHORT takes the first two bytes of the field
    else
        w.u32(value);
}

} // namespace

bool encodeRawRGB(const tImageRows& rows, MByteOutput& out) { return rows.isValid() && writeRGBRows(rows, out); }

bool encodePlainTIFF(const tImageRows& rows, long resolution, MByteOutput& out) {
    if (!rows.isValid() || rows.width > 0xFFFF || rows.height > 0xFFFF)
        return false; // width and height are SHORT fields
    // Only a negative resolution is replaced; zero is written as given.
    if (resolution < 0)
        resolution = 72;
    const UInt32 width = UInt32(rows.width), height = UInt32(rows.height);
    enum : unsigned { SHORT = 3, LONG = 4, RATIONAL = 5 };
    CByteWriter w;
    w.text("MM"), w.u16(42), w.u32(8);
    w.u16(16);
    entry(w, 254, LONG, 1, 0);
    entry(w, 256, SHORT, 1, width);
    entry(w, 257, SHORT, 1, height);
    // The offsets follow from the layout: 8 bytes of header, 2 of count, 16 entries of 12 and 4 of
    // end marker make 206. Three tables of 6 bytes start at 206, 212 and 218, two pad bytes follow
    // at 224, and the resolutions stand at 226 and 234, ending at 242. Adding an entry moves them
    // all by 12.
    entry(w, 258, SHORT, 3, 206);
    entry(w, 259, SHORT, 1, 1);
    entry(w, 262, SHORT, 1, 2);
    entry(w, 273, LONG, 1, UInt32(kPlainTIFFHeaderSize));
    entry(w, 277, SHORT, 1, 3);
    entry(w, 278, SHORT, 1, height);
    entry(w, 279, LONG, 1, width * height * 3);
    entry(w, 280, SHORT, 3, 212);
    entry(w, 281, SHORT, 3, 218);
    entry(w, 282, RATIONAL, 1, 226);
    entry(w, 283, RATIONAL, 1, 234);
    entry(w, 284, SHORT, 1, 1);
    entry(w, 296, SHORT, 1, 2);
    w.u32(0);
    w.u16(8), w.u16(8), w.u16(8);
    w.u16(0), w.u16(0), w.u16(0);
    w.u16(255), w.u16(255), w.u16(255);
    w.u16(0);
    w.u32(UInt32(resolution)), w.u32(1);
    w.u32(UInt32(resolution)), w.u32(1);
    // The strip offset above is a constant, so a header of another length would point readers at
    // the wrong byte; in that case nothing is written.
    return w.size() == kPlainTIFFHeaderSize && out.write(w.bytes().data(), w.size()) && writeRGBRows(rows, out);
}

// The data has no header, so the size comes from the arguments. Bytes after the last row are
// ignored.
tCodecResult decodeRawRGB(std::span<const UInt8> bytes, int width, int height, MImageRowSink& sink) {
    if (tCodecResult size = checkImageSize(width, height); !size)
        return size;
    const std::size_t rowLength = std::size_t(width) * 3;
    // Counts whole rows: at a width of 10, 299 bytes hold 9 rows of 30.
    if (bytes.size() / rowLength < std::size_t(height))
        return codecFailure(tCodecStatus::corrupt, "raw RGB: the data ends before the image");
    if (tCodecResult begun = beginSink(sink, width, height); !begun)
        return begun;
    std::vector<UInt8> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        const UInt8* in = bytes.data() + std::size_t(y) * rowLength;
        for (int x = 0; x < width; ++x)
            row[std::size_t(x) * 4] = 0xFF, row[std::size_t(x) * 4 + 1] = in[x * 3],
                                 row[std::size_t(x) * 4 + 2] = in[x * 3 + 1], row[std::size_t(x) * 4 + 3] = in[x * 3 + 2];
        sink.putRow(y, row.data());
    }
    return {};
}

} // namespace vorn
