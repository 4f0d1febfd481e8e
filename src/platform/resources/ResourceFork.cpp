/*
 * Converts a resource fork between its stored bytes and tResourceFork, in both directions.
 * Decoding goes from the header to the map, then type by type to the reference entries and through
 * them to names and data; the caller gets the result only after the whole fork has passed its
 * checks. Encoding first runs layoutOf, which walks the resources in map order and adds up their
 * sizes, then withinLimits judges those sums, and the writer walks the same order again to fill a
 * buffer of that size. Layout and writer must agree on sizes and order, or stored offsets would
 * point at the wrong bytes.
 */
#include "platform/resources/ResourceFork.h"

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vorn::fork_records {

struct tForkHeader {
    UInt32 dataOffset = 0;
    UInt32 mapOffset = 0;
    UInt32 dataLength = 0;
    UInt32 mapLength = 0;
};

// The decoder uses only the attributes and the two list offsets. The encoder fills in the header
// copy as well and leaves nextMap and fileRef at zero.
struct tMapHeader {
    tForkHeader headerCopy;
    UInt32 nextMap = 0;
    SInt16 fileRef = 0;
    UInt16 attributes = 0;
    UInt16 typeListOffset = 0;
    UInt16 nameListOffset = 0;
};

struct tTypeEntry {
    OSType type = 0;
    // Holds one less than the number of resources, so 0 means one resource and 0xFFFF means 65536;
    // a type without resources cannot be expressed.
    UInt16 countMinusOne = 0;
    UInt16 referenceListOffset = 0;
};

// The attribute byte and the 24-bit data offset share one big-endian word.
struct tReferenceEntry {
    SInt16 id = 0;
    UInt16 nameOffset = 0;
    UInt32 attributesAndDataOffset = 0;
    UInt32 handle = 0;
};

} // namespace vorn::fork_records

// The numbers are byte offsets in the stored record: four 32-bit fields at 0, 4, 8 and 12 fill the
// 16 bytes of the header.
template <> struct RecordDefinition<vorn::fork_records::tForkHeader> {
    using R = vorn::fork_records::tForkHeader;
    using Layout = RecordLayout<R, vorn::kResourceHeaderSize, Field<0, &R::dataOffset>, Field<4, &R::mapOffset>,
                                Field<8, &R::dataLength>, Field<12, &R::mapLength>>;
};

// The nested header copy takes bytes 0 to 15, which is why nextMap starts at 16.
template <> struct RecordDefinition<vorn::fork_records::tMapHeader> {
    using R = vorn::fork_records::tMapHeader;
    using Layout = RecordLayout<R, vorn::kResourceMapHeaderSize, Field<0, &R::headerCopy>, Field<16, &R::nextMap>,
                                Field<20, &R::fileRef>, Field<22, &R::attributes>, Field<24, &R::typeListOffset>,
                                Field<26, &R::nameListOffset>>;
};

template <> struct RecordDefinition<vorn::fork_records::tTypeEntry> {
    using R = vorn::fork_records::tTypeEntry;
    using Layout = RecordLayout<R, vorn::kResourceTypeEntrySize, Field<0, &R::type>, Field<4, &R::countMinusOne>,
                                Field<6, &R::referenceListOffset>>;
};

template <> struct RecordDefinition<vorn::fork_records::tReferenceEntry> {
    using R = vorn::fork_records::tReferenceEntry;
    using Layout = RecordLayout<R, vorn::kResourceReferenceSize, Field<0, &R::id>, Field<2, &R::nameOffset>,
                                Field<4, &R::attributesAndDataOffset>, Field<8, &R::handle>>;
};

namespace vorn {
namespace {

using namespace fork_records;

constexpr UInt16 kNoName = 0xFFFF;
constexpr std::uint64_t kMax16 = 0xFFFF;
constexpr std::uint64_t kMax24 = 0xFFFFFF;
constexpr std::uint64_t kMax32 = 0xFFFFFFFF;
// The 2-byte count of types that opens the type list.
constexpr std::size_t kTypeCountSize = 2;
// Every resource's data starts with its 32-bit length.
constexpr std::size_t kDataLengthSize = 4;

// [start, end) of one resource's length word and bytes inside the data area.
struct tDataBlock {
    std::uint64_t start;
    std::uint64_t end;
};

// Compares by subtraction, so a huge offset or length cannot wrap around and pass. With a limit of
// 300, offset 299 and length 1 fit, offset 300 fits only with length 0, and offset 301 never fits.
bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t limit) {
    return offset <= limit && length <= limit - offset;
}

// Areas of zero length never overlap anything: an empty data area may sit where the map starts.
bool overlap(std::uint64_t startA, std::uint64_t lengthA, std::uint64_t startB, std::uint64_t lengthB) {
    return lengthA && lengthB && startA < startB + lengthB && startB < startA + lengthA;
}

// The offsets the encoder gives a fork, computed once for the limit check and the writer.
struct tForkLayout {
    std::uint64_t dataLength = 0;
    std::uint64_t typeCount = 0;
    std::uint64_t referenceCount = 0;
    std::uint64_t nameListOffset = 0; // from the map's start
    // Includes the length byte in front of each name, so the name "ab" counts as 3.
    std::uint64_t nameBytes = 0;
    // Offsets grow along the map order, so the last one of each kind is also the largest; checking
    // it against a field's width covers all those before it.
    std::uint64_t lastDataOffset = 0;
    std::uint64_t lastNameOffset = 0;
    std::uint64_t lastReferenceListOffset = 0; // from the type list's start
    std::uint64_t largestTypeCount = 0;

    std::uint64_t mapLength() const { return nameListOffset + nameBytes; }
    std::uint64_t forkLength() const { return kResourceDataStart + dataLength + mapLength(); }
};

// Two resources of one type, with 10 and 4 data bytes and only the first named "ab", give
// dataLength 14 + 8 = 22, lastDataOffset 14 and nameBytes 3. The name list starts at 28 + 2 + 8 +
// 2 * 12 = 62, the map is 65 bytes long and the fork 256 + 22 + 65 = 343.
tForkLayout layoutOf(const tResourceFork& fork) {
    tForkLayout layout;
    ResType previousType = 0;
    std::uint64_t typeCount = 0;
    for (const auto& [key, resource] : fork.resources) {
        // The test for the first resource is needed because a type code of 0 equals the initial
        // previousType and would otherwise not be counted as a new type.
        if (layout.referenceCount == 0 || key.type != previousType) {
            ++layout.typeCount;
            typeCount = 0;
            previousType = key.type;
        }
        layout.largestTypeCount = std::max(layout.largestTypeCount, ++typeCount);
        layout.lastDataOffset = layout.dataLength;
        layout.dataLength += kDataLengthSize + resource.data.size();
        if (!resource.name.empty()) {
            layout.lastNameOffset = layout.nameBytes;
            layout.nameBytes += 1 + resource.name.size();
        }
        ++layout.referenceCount;
    }
    const std::uint64_t referencesStart = kTypeCountSize + layout.typeCount * kResourceTypeEntrySize;
    // After the loop typeCount is the size of the last type's group, so the difference is the
    // number of references stored ahead of that group.
    std::uint64_t referencesBeforeLastType = layout.referenceCount - typeCount;
    layout.lastReferenceListOffset = referencesStart + referencesBeforeLastType * kResourceReferenceSize;
    layout.nameListOffset = kResourceMapHeaderSize + referencesStart + layout.referenceCount * kResourceReferenceSize;
    return layout;
}

// A name's length must fit its one length byte. A type may hold 65536 resources because the count
// is stored less one, while a name offset has to stay below 0xFFFF, the mark for no name. The
// encoder's narrowing casts rely on these checks.
bool withinLimits(const tResourceFork& fork, const tForkLayout& layout) {
    const bool namesFit = std::all_of(fork.resources.begin(), fork.resources.end(),
                                      [](const auto& entry) { return entry.second.name.size() <= 255; });
    return namesFit && layout.typeCount <= kMax16 && layout.largestTypeCount <= kMax16 + 1 &&
           layout.lastDataOffset <= kMax24 && layout.lastReferenceListOffset <= kMax16 &&
           layout.nameListOffset <= kMax16 && layout.lastNameOffset < kNoName && layout.forkLength() <= kMax32;
}

} // namespace

OSErr decodeResourceFork(std::span<const unsigned char> bytes, tResourceFork& fork) {
    const std::uint64_t forkSize = bytes.size();
    if (forkSize < kResourceHeaderSize)
        return mapReadErr;
    tForkHeader header;
    readRecord(header, bytes, ByteOrder::big);
    const std::uint64_t dataStart = header.dataOffset;
    const std::uint64_t dataLength = header.dataLength;
    const std::uint64_t mapStart = header.mapOffset;
    const std::uint64_t mapLength = header.mapLength;
    // The sizes were read from 32-bit fields into 64-bit variables, so the sums in overlap cannot
    // wrap. The smallest map accepted is 28 + 2 = 30 bytes, a map header and the count of types,
    // which makes the reads of both possible.
    if (dataStart < kResourceHeaderSize || mapStart < kResourceHeaderSize || !fits(dataStart, dataLength, forkSize) ||
        !fits(mapStart, mapLength, forkSize) || overlap(dataStart, dataLength, mapStart, mapLength) ||
        mapLength < kResourceMapHeaderSize + kTypeCountSize)
        return mapReadErr;

    const std::span<const unsigned char> map = bytes.subspan(mapStart, mapLength);
    const std::span<const unsigned char> data = bytes.subspan(dataStart, dataLength);
    tMapHeader mapHeader;
    readRecord(mapHeader, map, ByteOrder::big);
    const std::uint64_t typeList = mapHeader.typeListOffset;
    const std::uint64_t nameList = mapHeader.nameListOffset;
    if (typeList < kResourceMapHeaderSize || !fits(typeList, kTypeCountSize, mapLength) ||
        nameList < kResourceMapHeaderSize || nameList > mapLength)
        return mapReadErr;

    // 0xFFFF (count - 1 = -1) is the empty list.
    const std::uint64_t typeCount = UInt16(loadNumber<UInt16>(&map[typeList], ByteOrder::big) + 1);
    // Covers all the type entries at once, so the loop can read each of them without a check of
    // its own.
    if (!fits(typeList + kTypeCountSize, typeCount * kResourceTypeEntrySize, mapLength))
        return mapReadErr;

    // Everything is collected here and moved to the caller at the end, so that an error halfway
    // leaves the caller's fork untouched.
    tResourceFork result;
    result.mapAttributes = mapHeader.attributes;
    std::vector<tDataBlock> blocks;
    std::uint64_t referenceCount = 0;
    for (std::uint64_t t = 0; t < typeCount; ++t) {
        tTypeEntry typeEntry;
        readRecord(typeEntry, map.subspan(typeList + kTypeCountSize + t * kResourceTypeEntrySize), ByteOrder::big);
        // Widened before adding, so 0xFFFF becomes 65536 here, unlike the count of types above,
        // which wraps to 0.
        const std::uint64_t count = std::uint64_t(typeEntry.countMinusOne) + 1;
        const std::uint64_t references = typeList + typeEntry.referenceListOffset;
        // Reference lists and data blocks may not be shared, so their sizes bound the count;
        // checking that here keeps a small fork from claiming work out of proportion to it.
        referenceCount += count;
        if (!fits(references, count * kResourceReferenceSize, mapLength) ||
            referenceCount * kResourceReferenceSize > mapLength || referenceCount * kDataLengthSize > dataLength)
            return mapReadErr;
        for (std::uint64_t r = 0; r < count; ++r) {
            tReferenceEntry reference;
            readRecord(reference, map.subspan(references + r * kResourceReferenceSize), ByteOrder::big);
            // The low 24 bits are the offset and the top 8 the attributes: 0x22000104 gives offset
            // 0x104 and attributes 0x22, from which dropping resChanged leaves 0x20.
            const std::uint64_t dataOffset = reference.attributesAndDataOffset & kMax24;
            if (!fits(dataOffset, kDataLengthSize, dataLength))
                return mapReadErr;
            const std::uint64_t length = loadNumber<UInt32>(&data[dataOffset], ByteOrder::big);
            if (!fits(dataOffset + kDataLengthSize, length, dataLength))
                return mapReadErr;
            blocks.push_back({dataOffset, dataOffset + kDataLengthSize + length});

            tForkResource resource;
            resource.attributes = UInt8(reference.attributesAndDataOffset >> 24) & ~resChanged;
            if (reference.nameOffset != kNoName) {
                const std::uint64_t name = nameList + reference.nameOffset;
                // The length byte has to be inside the map before map[name] is read as the length
                // in the second check. In a map of 300 bytes a name at 299 passes only if its
                // length is 0.
                if (!fits(name, 1, mapLength) || !fits(name + 1, map[name], mapLength))
                    return mapReadErr;
                resource.name.assign(reinterpret_cast<const char*>(&map[name + 1]), map[name]);
            }
            const auto dataBegin = data.begin() + std::ptrdiff_t(dataOffset + kDataLengthSize);
            resource.data.assign(dataBegin, dataBegin + std::ptrdiff_t(length));
            // The insertion fails when this type and id are already there, which rejects the fork
            // instead of keeping one of the two.
            if (!result.resources.emplace(tResourceKey{typeEntry.type, reference.id}, std::move(resource)).second)
                return mapReadErr;
        }
    }

    // Once sorted by start, comparing neighbours is enough to find any overlap. Blocks [0, 14) and
    // [14, 22) pass, [0, 14) and [10, 20) do not. As a block has at least its 4 length bytes, two
    // references to the same offset are caught too.
    std::sort(blocks.begin(), blocks.end(), [](const tDataBlock& a, const tDataBlock& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < blocks.size(); ++i)
        if (blocks[i].start < blocks[i - 1].end)
            return mapReadErr;

    fork = std::move(result);
    return noErr;
}

OSErr resourceForkLimitError(const tResourceFork& fork) {
    return withinLimits(fork, layoutOf(fork)) ? OSErr(noErr) : OSErr(addResFailed);
}

OSErr encodeResourceFork(const tResourceFork& fork, std::vector<unsigned char>& bytes) {
    const tForkLayout layout = layoutOf(fork);
    if (!withinLimits(fork, layout))
        return addResFailed;

    // Filled with zeros, which is what the reserved bytes between the header and the data area
    // keep.
    std::vector<unsigned char> out(layout.forkLength(), 0);
    tForkHeader header;
    header.dataOffset = UInt32(kResourceDataStart);
    header.dataLength = UInt32(layout.dataLength);
    header.mapOffset = UInt32(kResourceDataStart + layout.dataLength);
    header.mapLength = UInt32(layout.mapLength());
    writeRecord(header, out, ByteOrder::big);

    const std::span<unsigned char> data = std::span(out).subspan(kResourceDataStart, layout.dataLength);
    const std::span<unsigned char> map = std::span(out).subspan(header.mapOffset, header.mapLength);
    tMapHeader mapHeader;
    mapHeader.headerCopy = header;
    mapHeader.attributes = fork.mapAttributes;
    mapHeader.typeListOffset = UInt16(kResourceMapHeaderSize);
    mapHeader.nameListOffset = UInt16(layout.nameListOffset);
    writeRecord(mapHeader, map, ByteOrder::big);

    const std::size_t typeList = kResourceMapHeaderSize;
    // Without types the subtraction wraps and stores 0xFFFF, the value the decoder reads as an
    // empty list.
    storeNumber<UInt16>(&map[typeList], UInt16(layout.typeCount - 1), ByteOrder::big);
    // Four positions advance side by side: typeEntry and reference count from the map's start,
    // dataOffset from the data area's start and nameOffset from the name list's start. The
    // references begin behind the last type entry, so both parts can be filled in a single pass.
    std::size_t typeEntry = typeList + kTypeCountSize;
    std::size_t reference = typeEntry + layout.typeCount * kResourceTypeEntrySize;
    std::size_t dataOffset = 0;
    std::size_t nameOffset = 0;
    for (auto it = fork.resources.begin(); it != fork.resources.end();) {
        const ResType type = it->first.type;
        // The map sorts by type first, so the resources of a type are adjacent and the group ends
        // at the first different type. It holds at least one resource, which keeps the count less
        // one from wrapping.
        const auto typeEnd =
            std::find_if(it, fork.resources.end(), [type](const auto& e) { return e.first.type != type; });
        tTypeEntry entry;
        entry.type = type;
        entry.countMinusOne = UInt16(std::distance(it, typeEnd) - 1);
        // Counted from the type list, not from the map: with a single type the list starts at 2 +
        // 8 = 10.
        entry.referenceListOffset = UInt16(reference - typeList);
        writeRecord(entry, map.subspan(typeEntry), ByteOrder::big);
        typeEntry += kResourceTypeEntrySize;

        for (; it != typeEnd; ++it) {
            const tForkResource& resource = it->second;
            tReferenceEntry ref;
            ref.id = it->first.id;
            ref.nameOffset = resource.name.empty() ? kNoName : UInt16(nameOffset);
            // withinLimits has held the offset to 24 bits, so it cannot spill into the attribute
            // byte above it.
            ref.attributesAndDataOffset = UInt32(resource.attributes & ~resChanged) << 24 | UInt32(dataOffset);
            writeRecord(ref, map.subspan(reference), ByteOrder::big);
            reference += kResourceReferenceSize;

            storeNumber<UInt32>(&data[dataOffset], UInt32(resource.data.size()), ByteOrder::big);
            std::copy(resource.data.begin(), resource.data.end(), data.begin() + std::ptrdiff_t(dataOffset + 4));
            dataOffset += kDataLengthSize + resource.data.size();

            if (!resource.name.empty()) {
                unsigned char* name = &map[layout.nameListOffset + nameOffset];
                name[0] = UInt8(resource.name.size());
                std::copy(resource.name.begin(), resource.name.end(), name + 1);
                nameOffset += 1 + resource.name.size();
            }
        }
    }
    // The caller's vector is replaced only now, so a fork over the limits leaves it as it was.
    bytes = std::move(out);
    return noErr;
}

// The result is 286 bytes long: 256 up to the data area, no data, and a map of 30 bytes. Data area
// and map both start at 256, which the decoder accepts because an area of zero length overlaps
// nothing.
std::vector<unsigned char> emptyResourceForkBytes() {
    std::vector<unsigned char> bytes;
    (void)encodeResourceFork(tResourceFork(), bytes); // a fork without resources is within every limit
    return bytes;
}

} // namespace vorn
