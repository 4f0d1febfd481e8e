#pragma once
// Test helpers for stored records: a big-endian fixture whose neighbouring bytes all differ, so a
// field read at the wrong offset or in the wrong order shows, and the checks every converter
// pair must pass.

#include "platform/streams/RecordLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

struct RecordFixture {
    std::vector<unsigned char> bytes;

    explicit RecordFixture(size_t size) : bytes(size) {
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(i % 251 + 1);
    }

    SInt16 i16(size_t offset) const { return loadNumber<SInt16>(&bytes[offset], ByteOrder::big); }
    UInt16 u16(size_t offset) const { return loadNumber<UInt16>(&bytes[offset], ByteOrder::big); }
    SInt32 i32(size_t offset) const { return loadNumber<SInt32>(&bytes[offset], ByteOrder::big); }
    UInt32 u32(size_t offset) const { return loadNumber<UInt32>(&bytes[offset], ByteOrder::big); }
    // A number the converters skip, which stays in the writing host's order.
    SInt16 i16Unswapped(size_t offset) const { return loadNumber<SInt16>(&bytes[offset], ByteOrder::little); }

    // Whether `area` holds the fixture's bytes from `offset` on.
    template <size_t N> bool holds(const unsigned char (&area)[N], size_t offset) const {
        return offset + N <= bytes.size() && std::memcmp(area, &bytes[offset], N) == 0;
    }

    template <DefinedRecord R> R read() const {
        R record;
        readRecord(record, bytes, ByteOrder::big);
        return record;
    }
};

// The first difference of two byte blocks, for failures that stay readable on large records.
inline ::testing::AssertionResult sameBytes(const std::vector<unsigned char>& actual,
                                            const std::vector<unsigned char>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int(actual[i]) << ", expected " << int(expected[i]);
    }
    return ::testing::AssertionSuccess();
}

// A number's place in a stored record.
struct ByteSpan {
    size_t offset;
    size_t width;
};
using ByteSpans = std::vector<ByteSpan>;

inline ByteSpans words(std::initializer_list<size_t> offsets) {
    ByteSpans spans;
    for (size_t offset : offsets)
        spans.push_back({offset, 2});
    return spans;
}

inline ByteSpans longs(std::initializer_list<size_t> offsets) {
    ByteSpans spans;
    for (size_t offset : offsets)
        spans.push_back({offset, 4});
    return spans;
}

inline ByteSpans wordsFrom(size_t first, size_t count) {
    ByteSpans spans;
    for (size_t i = 0; i < count; ++i)
        spans.push_back({first + 2 * i, 2});
    return spans;
}

// The spans of a nested record placed at `base`, repeated `count` times `stride` bytes apart.
inline ByteSpans nested(const ByteSpans& inner, size_t base, size_t count = 1, size_t stride = 0) {
    ByteSpans spans;
    for (size_t i = 0; i < count; ++i)
        for (const ByteSpan& span : inner)
            spans.push_back({base + i * stride + span.offset, span.width});
    return spans;
}

inline ByteSpans operator+(ByteSpans a, const ByteSpans& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What a converter should make of stored bytes: each span reversed, every other byte kept.
inline std::vector<unsigned char> withSpansReversed(std::vector<unsigned char> bytes, const ByteSpans& spans) {
    for (const ByteSpan& span : spans)
        for (size_t i = 0; i < span.width / 2; ++i)
            std::swap(bytes[span.offset + i], bytes[span.offset + span.width - 1 - i]);
    return bytes;
}

// Reads the fixture as stored, converts the record `times` times with the flag, and stores it
// again; the bytes show exactly which numbers the converter reversed.
template <DefinedRecord R>
std::vector<unsigned char> convertStored(const std::vector<unsigned char>& stored, void (*convert)(R&, bool), bool flag,
                                         int times = 1) {
    R record;
    readRecord(record, stored, ByteOrder::big);
    for (int i = 0; i < times; ++i)
        convert(record, flag);
    return recordBytes(record, ByteOrder::big);
}

// A converter reverses exactly the numbers at `spans`, does nothing without its flag, and
// restores the record when applied twice.
template <DefinedRecord R> void expectConverter(void (*convert)(R&, bool), const ByteSpans& spans) {
    const RecordFixture fixture(kStoredSize<R>);
    EXPECT_TRUE(sameBytes(convertStored(fixture.bytes, convert, false), fixture.bytes)) << "with the flag false";
    EXPECT_TRUE(sameBytes(convertStored(fixture.bytes, convert, true), withSpansReversed(fixture.bytes, spans)))
        << "converted once";
    EXPECT_TRUE(sameBytes(convertStored(fixture.bytes, convert, true, 2), fixture.bytes)) << "converted twice";
}

// Reading the fixture and writing the record back gives the same bytes.
template <DefinedRecord R> void expectRoundTrip(const R& record, const RecordFixture& fixture) {
    EXPECT_TRUE(sameBytes(recordBytes(record, ByteOrder::big), fixture.bytes)) << "written back";
}
