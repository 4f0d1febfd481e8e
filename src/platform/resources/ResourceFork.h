#pragma once
// The byte format of a resource fork, and the fork as it is held in memory: its resources by
// type and id, each with its name, attribute byte and bytes.
//
// Stored form, every number big-endian:
//   header (16 bytes): data offset, map offset, data length, map length
//   data area: per resource a 32-bit length, then that many bytes
//   map: a copy of the header, next-map handle (4), file reference (2), map attributes (2),
//        offset of the type list and of the name list from the map's start (2 + 2);
//        type list: number of types - 1 (2), per type its code (4), number of resources - 1 (2)
//        and the offset of its reference list from the type list's start (2);
//        reference: id (2), offset of the name from the name list's start (2, 0xFFFF: none),
//        attributes (1) and offset of the data from the data area's start (3), handle (4);
//        name list: length-prefixed names.

#include "platform/toolbox/MacTypes.h"

#include <compare>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

// Attribute bits of one resource.
enum : UInt8 {
    resSysHeap = 64,
    resPurgeable = 32,
    resLocked = 16,
    resProtected = 8,
    resPreload = 4,
    resChanged = 2,
};

// Attribute bits of a whole fork's map.
enum : UInt16 {
    mapReadOnly = 128,
    mapCompact = 64,
    mapChanged = 32,
};

namespace vorn {

struct tResourceKey {
    ResType type = 0;
    SInt16 id = 0;

    friend auto operator<=>(const tResourceKey&, const tResourceKey&) = default;
};

struct tForkResource {
    std::string name; // Mac OS Roman, at most 255 bytes; empty: the resource has no name
    UInt8 attributes = 0;
    std::vector<unsigned char> data;

    friend bool operator==(const tForkResource&, const tForkResource&) = default;
};

// A whole fork. The map order (types, then ids, ascending) is the order the encoder stores.
struct tResourceFork {
    UInt16 mapAttributes = 0;
    std::map<tResourceKey, tForkResource> resources;

    friend bool operator==(const tResourceFork&, const tResourceFork&) = default;
};

// Where the writer puts the data area: behind the header and the 240 bytes that the format
// reserves for the system and the application, as the platform's own files have it.
inline constexpr std::size_t kResourceDataStart = 256;
inline constexpr std::size_t kResourceHeaderSize = 16;
inline constexpr std::size_t kResourceMapHeaderSize = 28;
inline constexpr std::size_t kResourceTypeEntrySize = 8;
inline constexpr std::size_t kResourceReferenceSize = 12;

// Reads a fork. Every count, offset and length is checked against the fork's bytes before it is
// used; anything that points outside them, areas that overlap, a type and id stored twice or a
// name that runs past the map give mapReadErr and leave `fork` as it was. A stored resChanged bit
// means nothing and is dropped.
[[nodiscard]] OSErr decodeResourceFork(std::span<const unsigned char> bytes, tResourceFork& fork);

// noErr when the fork fits the format's fixed-width offsets (map offsets 16 bits, data offsets
// 24 bits, lengths 32 bits); addResFailed when it holds too many or too large resources.
[[nodiscard]] OSErr resourceForkLimitError(const tResourceFork& fork);

// Writes a fork, types and ids in ascending order, each name stored once per resource. The
// resChanged bit of every resource is cleared on the way out. addResFailed (nothing written)
// when resourceForkLimitError says so.
[[nodiscard]] OSErr encodeResourceFork(const tResourceFork& fork, std::vector<unsigned char>& bytes);

// The bytes of a fork without resources, as a new resource file gets them.
std::vector<unsigned char> emptyResourceForkBytes();

} // namespace vorn
