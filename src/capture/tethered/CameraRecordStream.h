#pragma once
// The stored camera records are written as the old station streamed them: big-endian numbers in
// field order, then zeros up to the record's fixed length.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn::tethered {

class CRecordWriter {
public:
    void u16(std::int16_t value) { bytes(std::uint16_t(value), 2); }
    void u32(std::int32_t value) { bytes(std::uint32_t(value), 4); }
    void f32(float value) { bytes(std::bit_cast<std::uint32_t>(value), 4); }
    // The record padded with zeros to its length.
    std::vector<unsigned char> done(std::size_t length) {
        fBytes.resize(length, 0);
        return std::move(fBytes);
    }

private:
    void bytes(std::uint32_t bits, int count) {
        for (int shift = 8 * (count - 1); shift >= 0; shift -= 8)
            fBytes.push_back((unsigned char)(bits >> shift));
    }
    std::vector<unsigned char> fBytes;
};

// Reads a record whose length the caller checked.
class CRecordReader {
public:
    explicit CRecordReader(const std::vector<unsigned char>& bytes) : fBytes(bytes) {}
    std::int16_t u16() { return std::int16_t(std::uint16_t(bits(2))); }
    std::int32_t u32() { return std::int32_t(bits(4)); }
    float f32() { return std::bit_cast<float>(bits(4)); }

private:
    std::uint32_t bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | fBytes[fAt++];
        return value;
    }
    const std::vector<unsigned char>& fBytes;
    std::size_t fAt = 0;
};

} // namespace vorn::tethered
