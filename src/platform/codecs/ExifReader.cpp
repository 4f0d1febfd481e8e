/*
 * Walks the TIFF structure inside an EXIF block. parseExif takes the byte order from the first two
 * bytes, checks the number 42 and follows the offset to the image directory, whose link leads to
 * the thumbnail directory. readDirectory gathers both into the same kind of record, and parseExif
 * copies out only what belongs to each. A damaged image directory leaves the defaults in place,
 * yet the result is still true.
 */
#include "platform/codecs/ExifReader.h"

#include "platform/codecs/ByteReader.h"

namespace vorn {

namespace {

enum : UInt16 {
    kTagXResolution = 282,
    kTagYResolution = 283,
    kTagResolutionUnit = 296,
    kTagOrientation = 274,
    kTagThumbnailOffset = 513,
    kTagThumbnailLength = 514,
};

// Entries beyond this are a damaged directory; real ones hold a few dozen.
constexpr UInt16 kMostEntries = 1000;

double rationalAt(CByteReader& reader, UInt32 offset) {
    reader.seek(offset);
    const UInt32 numerator = reader.u32();
    const UInt32 denominator = reader.u32();
    if (reader.failed() || denominator == 0)
        return 0;
    return double(numerator) / double(denominator);
}

struct tDirectory {
    double xResolution = 0, yResolution = 0;
    // Inches, which stand when the directory has no unit entry.
    int unit = 2;
    int orientation = 0;
    UInt32 thumbnailOffset = 0, thumbnailLength = 0;
    UInt32 next = 0;
};

bool readDirectory(std::span<const UInt8> block, bool big, UInt32 offset, tDirectory& dir) {
    CByteReader reader(block, big);
    reader.seek(offset);
    const UInt16 count = reader.u16();
    if (reader.failed() || count > kMostEntries)
        return false;
    for (UInt16 i = 0; i < count; ++i) {
        // Entries are 12 bytes each after a 2-byte count: in a directory at 8, entry 1 starts at
        // 22.
        reader.seek(offset + 2 + std::size_t(i) * 12);
        const UInt16 tag = reader.u16();
        const UInt16 type = reader.u16();
        const UInt32 n = reader.u32();
        const std::size_t valuePos = reader.position();
        // The value field is read both ways because a short fills only its first two bytes:
        // big-endian 00 06 00 00 is 6 as a short but 0x00060000 as a long.
        const UInt16 shortValue = reader.u16();
        reader.seek(valuePos);
        const UInt32 longValue = reader.u32();
        if (reader.failed())
            return false;
        const UInt32 value = type == 3 ? shortValue : longValue;
        switch (tag) {
        case kTagOrientation:
            if (n >= 1 && type == 3)
                dir.orientation = shortValue;
            break;
        case kTagResolutionUnit:
            if (type == 3)
                dir.unit = shortValue;
            break;
        case kTagXResolution:
        case kTagYResolution:
            if (type == 5) {
                // A reader of its own keeps a bad offset from setting the failed flag of the
                // directory's reader; the resolution just becomes 0.
                CByteReader values(block, big);
                (tag == kTagXResolution ? dir.xResolution : dir.yResolution) = rationalAt(values, longValue);
            }
            break;
        case kTagThumbnailOffset: dir.thumbnailOffset = value; break;
        case kTagThumbnailLength: dir.thumbnailLength = value; break;
        default: break;
        }
    }
    reader.seek(offset + 2 + std::size_t(count) * 12);
    dir.next = reader.u32();
    return !reader.failed();
}

// Unit 3 is the centimetre: 118 dots per centimetre give 299.72 per inch.
double inDotsPerInch(double value, int unit) { return unit == 3 ? value * 2.54 : value; }

} // namespace

bool parseExif(std::span<const UInt8> block, tExifData& data) {
    data = {};
    if (block.size() < 8)
        return false;
    bool big;
    if (block[0] == 'M' && block[1] == 'M')
        big = true;
    else if (block[0] == 'I' && block[1] == 'I')
        big = false;
    else
        return false;
    CByteReader head(block, big);
    head.skip(2);
    if (head.u16() != 42)
        return false;
    const UInt32 first = head.u32();

    tDirectory image;
    if (!readDirectory(block, big, first, image))
        return true; // a TIFF structure whose directory is damaged: nothing to tell
    data.orientation = image.orientation;
    data.xResolution = inDotsPerInch(image.xResolution, image.unit);
    data.yResolution = inDotsPerInch(image.yResolution, image.unit);

    // The thumbnail directory follows the image's; a link back to itself is damage.
    tDirectory thumb;
    // The offset is tested before the subtraction, which therefore cannot wrap, and no sum of
    // offset and length can overflow. In a block of 1000 bytes, offset 900 allows a length of 100
    // but not 101.
    if (image.next != 0 && image.next != first && readDirectory(block, big, image.next, thumb) &&
        thumb.thumbnailLength > 0 && thumb.thumbnailOffset < block.size() &&
        thumb.thumbnailLength <= block.size() - thumb.thumbnailOffset) {
        data.thumbnailOffset = thumb.thumbnailOffset;
        data.thumbnailLength = thumb.thumbnailLength;
    }
    return true;
}

} // namespace vorn
