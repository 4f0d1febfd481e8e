/*
 * Builds fork models from short lists, encodes them, and reads or patches big-endian numbers in
 * the encoded bytes. The offset helpers follow the fork's own header and map on each call, so they
 * give the places as the bytes stand at that moment. A test that damages an offset must therefore
 * work out the places depending on it first.
 */
#pragma once
// Small helpers of the resource tests: forks built in code, bytes patched at offsets.

#include "platform/resources/ResourceFork.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace resource_test {

using Bytes = std::vector<unsigned char>;

struct tResourceSpec {
    ResType type;
    SInt16 id;
    std::string name;
    Bytes data;
    UInt8 attributes = 0;
};

inline vorn::tResourceFork makeFork(std::initializer_list<tResourceSpec> resources, UInt16 mapAttributes = 0) {
    vorn::tResourceFork fork;
    fork.mapAttributes = mapAttributes;
    // A type and id listed twice keep just the last entry, so duplicate keys have to be made by
    // patching encoded bytes.
    for (const tResourceSpec& r : resources)
        fork.resources[{r.type, r.id}] = vorn::tForkResource{r.name, r.attributes, r.data};
    return fork;
}

inline Bytes encode(const vorn::tResourceFork& fork) {
    Bytes bytes;
    EXPECT_EQ(vorn::encodeResourceFork(fork, bytes), 0);
    return bytes;
}

inline void put8(Bytes& b, std::size_t at, UInt8 v) { b.at(at) = v; }
inline void put16(Bytes& b, std::size_t at, UInt16 v) {
    // at() checks the last byte to be written and throws before anything changes; the raw pointer
    // below is not checked.
    b.at(at + 1);
    storeNumber(&b[at], v, ByteOrder::big);
}
inline void put32(Bytes& b, std::size_t at, UInt32 v) {
    b.at(at + 3);
    storeNumber(&b[at], v, ByteOrder::big);
}
inline UInt16 get16(const Bytes& b, std::size_t at) {
    b.at(at + 1);
    return loadNumber<UInt16>(&b[at], ByteOrder::big);
}
inline UInt32 get32(const Bytes& b, std::size_t at) {
    b.at(at + 3);
    return loadNumber<UInt32>(&b[at], ByteOrder::big);
}

// Where the areas of a fork start, read from its header.
inline std::size_t dataStart(const Bytes& b) { return get32(b, 0); }
inline std::size_t mapStart(const Bytes& b) { return get32(b, 4); }
inline std::size_t typeListStart(const Bytes& b) { return mapStart(b) + get16(b, mapStart(b) + 24); }
inline std::size_t nameListStart(const Bytes& b) { return mapStart(b) + get16(b, mapStart(b) + 26); }
// The offset of type entry t, and of reference r of that type.
inline std::size_t typeEntry(const Bytes& b, std::size_t t) { return typeListStart(b) + 2 + 8 * t; }
inline std::size_t reference(const Bytes& b, std::size_t t, std::size_t r) {
    // List offsets count from the type list. With the list at 301 and an offset of 42, reference 0
    // is at 343 and reference 1 at 355.
    return typeListStart(b) + get16(b, typeEntry(b, t) + 6) + 12 * r;
}

} // namespace resource_test

namespace vorn {

// Failures show the fork's resources instead of its raw bytes.
inline void PrintTo(const tResourceFork& fork, std::ostream* os) {
    *os << "map attributes " << fork.mapAttributes << ", " << fork.resources.size() << " resources";
    for (const auto& [key, r] : fork.resources) {
        *os << "\n  '" << fourCCToString(key.type) << "' " << key.id << " \"" << r.name << "\" attributes "
            << int(r.attributes) << ", " << r.data.size() << " bytes";
        // Sixteen bytes identify a resource without flooding the output when it is large.
        for (std::size_t i = 0; i < r.data.size() && i < 16; ++i)
            *os << (i ? " " : ": ") << int(r.data[i]);
    }
}

} // namespace vorn
