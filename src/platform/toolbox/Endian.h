#pragma once
// Explicit byte order: reversing values, and reading or writing numbers at a byte address
// in big- or little-endian order. Stored records go through these, never through a struct copy.

#include "platform/toolbox/MacTypes.h"

#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

inline constexpr UInt16 byteSwap16(UInt16 v) { return UInt16((v & 0xFF) << 8 | v >> 8); }
inline constexpr UInt32 byteSwap32(UInt32 v) { return __builtin_bswap32(v); }
inline constexpr UInt64 byteSwap64(UInt64 v) { return __builtin_bswap64(v); }

enum class ByteOrder { big, little };

namespace endian_detail {
template <typename T>
using Bits = std::conditional_t<sizeof(T) == 1, UInt8,
             std::conditional_t<sizeof(T) == 2, UInt16, std::conditional_t<sizeof(T) == 4, UInt32, UInt64>>>;
}

// Reads a number of type T (integer or floating point) stored at `p` in `order`.
template <typename T>
T loadNumber(const unsigned char* p, ByteOrder order) {
    using B = endian_detail::Bits<T>;
    B bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t shift = order == ByteOrder::big ? 8 * (sizeof(T) - 1 - i) : 8 * i;
        bits |= B(B(p[i]) << shift);
    }
    return std::bit_cast<T>(bits);
}

// Writes `value` at `p` in `order`.
template <typename T>
void storeNumber(unsigned char* p, T value, ByteOrder order) {
    using B = endian_detail::Bits<T>;
    const B bits = std::bit_cast<B>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t shift = order == ByteOrder::big ? 8 * (sizeof(T) - 1 - i) : 8 * i;
        p[i] = static_cast<unsigned char>(bits >> shift);
    }
}

// Reverses the bytes of a number's storage without touching its value as a number, so a
// float's bit pattern (a signalling NaN included) survives.
template <typename T>
void reverseBytes(T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    std::memcpy(&value, bytes, sizeof(T));
}
