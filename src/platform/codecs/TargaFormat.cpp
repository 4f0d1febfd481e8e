// Targa files: we write uncompressed 24-bit files stored from the bottom row, the most widely
// read form; we read uncompressed and run-length true-colour (15/16, 24, 32 bits) and grey
// files from either corner.

#include "platform/codecs/ByteReader.h"
#include "platform/codecs/ByteWriter.h"
#include "platform/codecs/ImageDecoders.h"
#include "platform/codecs/ImageWriters.h"

#include <vector>

namespace vorn {

// The source pixels are four bytes with alpha first; each leaves as three in the order blue,
// green, red, and the alpha is dropped. Both sides must fit the header's 16-bit fields, so 65535
// is the largest. When a write fails partway, whatever was already written stays in the output.
bool encodeTarga(const tImageRows& rows, MByteOutput& out) {
    if (!rows.isValid() || rows.width > 0xFFFF || rows.height > 0xFFFF)
        return false;
    // The fields below must add up to the fixed 18-byte Targa header: 3 + 5 + 4 + 4 + 2.
    CByteWriter header(false);
    header.u8(0), header.u8(0), header.u8(2); // no identification, no colour map, true colour
    header.zeros(5);                          // colour map specification
    header.u16(0), header.u16(0);             // origin
    header.u16(unsigned(rows.width)), header.u16(unsigned(rows.height));
    header.u8(24), header.u8(0); // bits per pixel; no alpha bits, bottom-left origin
    if (!out.write(header.bytes().data(), header.size()))
        return false;
    std::vector<UInt8> line(std::size_t(rows.width) * 3);
    // Row 0 of the source is the top one, so the loop runs backwards to match the bottom-left
    // origin in the header: three rows go out as 2, 1, 0.
    for (int y = rows.height - 1; y >= 0; --y) {
        const UInt8* in = rows.row(y);
        for (int x = 0; x < rows.width; ++x)
            line[std::size_t(x) * 3] = in[x * 4 + 3], line[std::size_t(x) * 3 + 1] = in[x * 4 + 2],
                                  line[std::size_t(x) * 3 + 2] = in[x * 4 + 1];
        if (!out.write(line.data(), line.size()))
            return false;
    }
    return true;
}

namespace {

tCodecResult corrupt(const char* what) { return codecFailure(tCodecStatus::corrupt, std::string("Targa: ") + what); }

// Turns one stored pixel into the alpha, red, green, blue order the sink takes. The caller must
// supply bytesPerPixel readable bytes at p and four writable ones at out. Without declared alpha
// bits, the fourth byte of a 32-bit pixel is ignored and the pixel comes out opaque.
void pixelToARGB(const UInt8* p, unsigned bytesPerPixel, bool grey, bool alpha, UInt8* out) {
    if (grey) {
        out[0] = 0xFF, out[1] = out[2] = out[3] = p[0];
    } else if (bytesPerPixel == 2) {
        const unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
        // Repeating the top bits at the bottom stretches 0..31 over the whole of 0..255: 31 gives
        // 248 | 7 = 255 and 16 gives 128 | 4 = 132. A bare shift would stop at 248.
        const auto five = [](unsigned c) { return UInt8(c << 3 | c >> 2); };
        out[0] = 0xFF, out[1] = five(v >> 10 & 31), out[2] = five(v >> 5 & 31), out[3] = five(v & 31);
    } else {
        out[0] = alpha && bytesPerPixel == 4 ? p[3] : 0xFF, out[1] = p[2], out[2] = p[1], out[3] = p[0];
    }
}

} // namespace

// Fills info from the header first, and with no sink stops there. Otherwise the whole image is
// decoded into memory before the first row is passed on, because files stored from the bottom need
// their last row first.
tCodecResult decodeTarga(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                         MImageRowSink* sink) {
    info = {};
    info.format = tImageFormat::targa;
    CByteReader r(bytes, false);
    const unsigned idLength = r.u8(), mapType = r.u8(), type = r.u8();
    r.skip(2);
    const unsigned mapLength = r.u16(), mapEntryBits = r.u8();
    r.skip(4);
    const int width = r.u16(), height = r.u16();
    const unsigned bits = r.u8(), descriptor = r.u8();
    if (r.failed())
        return corrupt("too short");
    const bool grey = type == 3 || type == 11;
    const bool rle = type == 10 || type == 11;
    if (type != 2 && type != 3 && type != 10 && type != 11)
        return codecFailure(tCodecStatus::unsupported, "Targa: only true-colour and grey images are read");
    if (grey ? bits != 8 : bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return codecFailure(tCodecStatus::unsupported, "Targa: unsupported pixel depth");
    if (mapType > 1)
        return corrupt("bad colour map type");
    const bool alpha = bits == 32 && (descriptor & 0x0F) != 0;
    info.width = width, info.height = height;
    info.depth = alpha ? 32 : 24;
    info.model = grey ? tColorModel::grey : tColorModel::rgb;
    // This has to come before the pixel count is used to size the image buffer; it also applies to
    // callers that only want the info.
    if (tCodecResult size = checkImageSize(width, height); !size)
        return size;
    if (!sink)
        return {};
    if (request.part == tImagePart::thumbnail)
        return codecFailure(tCodecStatus::noThumbnail, "Targa: no thumbnail");
    // The identification text and a colour map may precede the pixels even in a true-colour file.
    // Map entries occupy whole bytes, so 15-bit entries take (15 + 7) / 8 = 2 each.
    r.skip(idLength);
    if (mapType == 1)
        r.skip(std::size_t(mapLength) * ((mapEntryBits + 7) / 8));
    if (r.failed())
        return corrupt("the data ends in the header");
    const unsigned bpp = (bits + 7) / 8;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // Check that the data can be there before holding the image: a run packet covers at most
    // 128 pixels with 1 + bpp bytes.
    if (!rle && r.remaining() / bpp < pixels)
        return corrupt("the data ends before the image");
    // The division rounds up to whole packets. For 130 pixels of 24 bits, (130 + 127) / 128 = 2
    // packets of at least 4 bytes are needed; 7 remaining bytes give 7 / 4 = 1 and are refused.
    if (rle && r.remaining() / (1 + bpp) < (pixels + 127) / 128)
        return corrupt("the data ends before the image");
    std::vector<UInt8> image(pixels * 4);
    std::size_t done = 0;
    // Uncompressed data goes through once with count covering the whole image. Run-length data
    // takes one packet per pass, and since a packet holds at least one pixel, done grows each
    // time.
    while (done < pixels) {
        std::size_t count = 1;
        bool repeat = false;
        if (rle) {
            const unsigned packet = r.u8();
            count = (packet & 0x7F) + 1u;
            repeat = (packet & 0x80) != 0;
            if (count > pixels - done)
                count = pixels - done; // a packet may not run past the image; the rest is dropped
        } else {
            count = pixels - done;
        }
        if (repeat) {
            const auto p = r.take(bpp);
            if (p.empty())
                return corrupt("the data ends before the image");
            for (std::size_t i = 0; i < count; ++i)
                pixelToARGB(p.data(), bpp, grey, alpha, &image[(done + i) * 4]);
        } else {
            // The count is already cut to the pixels still wanted, so a literal packet that
            // overshoots the image needs only the bytes that are kept.
            const auto p = r.take(count * bpp);
            if (p.empty())
                return corrupt("the data ends before the image");
            for (std::size_t i = 0; i < count; ++i)
                pixelToARGB(p.data() + i * bpp, bpp, grey, alpha, &image[(done + i) * 4]);
        }
        done += count;
    }
    // The sink is begun only once all pixels are decoded, so a truncated file fails without the
    // sink having seen anything.
    if (tCodecResult begun = beginSink(*sink, width, height); !begun)
        return begun;
    const bool fromTop = (descriptor & 0x20) != 0;
    const bool fromRight = (descriptor & 0x10) != 0;
    std::vector<UInt8> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        // The sink gets rows from the top. In a bottom-up file of height 3, y = 0 picks stored row
        // 2.
        const UInt8* stored = &image[std::size_t(fromTop ? y : height - 1 - y) * std::size_t(width) * 4];
        if (!fromRight) {
            sink->putRow(y, stored);
            continue;
        }
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                row[std::size_t(x) * 4 + std::size_t(c)] = stored[std::size_t(width - 1 - x) * 4 + std::size_t(c)];
        sink->putRow(y, row.data());
    }
    return {};
}

} // namespace vorn
