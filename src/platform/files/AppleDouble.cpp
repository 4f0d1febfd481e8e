/*
 * Reads and writes the header and entry table of AppleDouble side files. Parsing takes two steps:
 * the header gives a checked entry count, from which `appleDoubleTableSize` tells how many bytes
 * the table step needs. Both steps check against the size of the whole file, so the caller can
 * pass just its beginning. Building lays out header, table and entry bytes without gaps, in the
 * order given.
 */
#include "platform/files/AppleDouble.h"

#include <algorithm>
#include <set>

// One non-zero field or extended byte is enough to make the information count as present.
bool isEmptyFinderInfo(const tFinderInfo& info) {
    return info.type == 0 && info.creator == 0 && info.flags == 0 && info.locationV == 0 && info.locationH == 0 &&
           info.folder == 0 &&
           std::all_of(std::begin(info.extended), std::end(info.extended), [](UInt8 b) { return b == 0; });
}

namespace vorn {

size_t appleDoubleHeaderSize() { return kStoredSize<tAppleDoubleHeader>; }

// With a 26-byte header and 12-byte descriptors, two entries give 26 + 2 * 12 = 50. Called with an
// index, it also gives the position of that descriptor: 26, 38, 50.
size_t appleDoubleTableSize(size_t count) {
    return appleDoubleHeaderSize() + count * kStoredSize<tAppleDoubleDescriptor>;
}

std::optional<size_t> parseAppleDoubleHeader(std::span<const unsigned char> bytes, UInt64 fileSize,
                                             std::string* problem) {
    // `problem` may be null when the caller does not want the reason.
    const auto fail = [&](const char* why) -> std::optional<size_t> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (fileSize > kMaxSideFileSize)
        return fail("larger than any side file");
    if (bytes.size() < appleDoubleHeaderSize() || fileSize < appleDoubleHeaderSize())
        return fail("shorter than its header");
    tAppleDoubleHeader header;
    readRecord(header, bytes, ByteOrder::big);
    if (header.magic != kAppleDoubleMagic)
        return fail("not an AppleDouble file");
    if (header.version != kAppleDoubleVersion)
        return fail("an AppleDouble version other than 2");
    // Bounds the count before the table step allocates a descriptor for each entry.
    if (header.count > kMaxAppleDoubleEntries)
        return fail("too many entries");
    // Compared with the file size and not with `bytes`, which may hold little more than the
    // header. A count of 3 needs a file of at least 62 bytes.
    if (appleDoubleTableSize(header.count) > fileSize)
        return fail("its entry table runs past its end");
    return header.count;
}

std::optional<std::vector<tAppleDoubleDescriptor>>
parseAppleDoubleTable(std::span<const unsigned char> bytes, size_t count, UInt64 fileSize, std::string* problem) {
    const auto fail = [&](const char* why) -> std::optional<std::vector<tAppleDoubleDescriptor>> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const size_t tableEnd = appleDoubleTableSize(count);
    // Has to precede the loop: each subspan below relies on the whole table being present.
    if (bytes.size() < tableEnd)
        return fail("its entry table is cut short");
    std::vector<tAppleDoubleDescriptor> descriptors(count);
    std::set<UInt32> ids;
    for (size_t i = 0; i < count; ++i) {
        tAppleDoubleDescriptor& d = descriptors[i];
        readRecord(d, bytes.subspan(appleDoubleTableSize(i)), ByteOrder::big);
        // The insertion reports false for an id already in the set, so each id names at most one
        // entry.
        if (!ids.insert(d.id).second)
            return fail("an entry id appears twice");
        if (d.id == 0)
            return fail("an entry has id 0");
        // 64-bit sums: offset plus length never wraps.
        if (d.length > 0 && (UInt64(d.offset) < tableEnd || UInt64(d.offset) + UInt64(d.length) > fileSize))
            return fail("an entry lies outside the file");
        // A zero-length entry skips the range check above, but as Finder information it is still
        // refused here.
        if (d.id == kAppleDoubleFinderInfo && d.length < kStoredSize<tFinderInfo>)
            return fail("its Finder information is shorter than 32 bytes");
    }
    return descriptors;
}

std::vector<unsigned char> buildAppleDouble(const std::vector<tAppleDoubleEntry>& entries) {
    size_t total = appleDoubleTableSize(entries.size());
    for (const tAppleDoubleEntry& entry : entries)
        total += entry.bytes.size();
    // Sized once for everything, so the writes below only fill in places. Entries of 32 and 5
    // bytes give 50 + 37 = 87 bytes, with offsets 50 and 82.
    std::vector<unsigned char> out(total);
    // Magic, version and zeroed filler come from the member defaults; only the count is set.
    tAppleDoubleHeader header;
    header.count = UInt16(entries.size());
    writeRecord(header, out, ByteOrder::big);
    size_t offset = appleDoubleTableSize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const tAppleDoubleEntry& entry = entries[i];
        const tAppleDoubleDescriptor d{entry.id, UInt32(offset), UInt32(entry.bytes.size())};
        writeRecord(d, std::span(out).subspan(appleDoubleTableSize(i)), ByteOrder::big);
        std::copy(entry.bytes.begin(), entry.bytes.end(), out.begin() + std::ptrdiff_t(offset));
        offset += entry.bytes.size();
    }
    return out;
}

} // namespace vorn
