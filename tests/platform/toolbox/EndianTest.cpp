/*
 * Checks reading and writing numbers in a chosen byte order, and swapping bytes in place. Fixed
 * byte arrays pin the layout of each order first; typed tests then repeat store and load for the
 * eight integer types. Floating-point values are compared through their bit patterns where
 * ordinary comparison would hide a change. The byte swap functions also serve as the reference for
 * reverseBytes on floats.
 */
#include "platform/toolbox/Endian.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Evaluated by the compiler, so these also require the swaps to be usable in constant expressions.
static_assert(byteSwap16(0x1234) == 0x3412);
static_assert(byteSwap32(0x12345678u) == 0x78563412u);
static_assert(byteSwap64(0x0102030405060708ull) == 0x0807060504030201ull);

// Starts at an odd address inside the array, so loads are never aligned.
constexpr unsigned char kBytes[] = {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
// Skips the leading zero, which makes an offset mistake visible: a 16-bit big-endian load one byte
// early gives 0x0012 instead of 0x1234.
const unsigned char* const kField = kBytes + 1;

TEST(Endian, LoadsUnsignedNumbersInBothOrders) {
    EXPECT_EQ(loadNumber<UInt8>(kField, ByteOrder::big), 0x12u);
    EXPECT_EQ(loadNumber<UInt16>(kField, ByteOrder::big), 0x1234u);
    EXPECT_EQ(loadNumber<UInt16>(kField, ByteOrder::little), 0x3412u);
    EXPECT_EQ(loadNumber<UInt32>(kField, ByteOrder::big), 0x12345678u);
    EXPECT_EQ(loadNumber<UInt32>(kField, ByteOrder::little), 0x78563412u);
    EXPECT_EQ(loadNumber<UInt64>(kField, ByteOrder::big), 0x123456789ABCDEF0ull);
    EXPECT_EQ(loadNumber<UInt64>(kField, ByteOrder::little), 0xF0DEBC9A78563412ull);
}

TEST(Endian, LoadsSignedNumbersWithTheirSign) {
    // 0xFFFE is 65534 unsigned and 65534 - 65536 = -2 signed, so the result shows that the sign
    // bit is honoured.
    const unsigned char minusTwoBig[] = {0xFF, 0xFE};
    const unsigned char minusTwoLittle[] = {0xFE, 0xFF};
    EXPECT_EQ(loadNumber<SInt16>(minusTwoBig, ByteOrder::big), -2);
    EXPECT_EQ(loadNumber<SInt16>(minusTwoLittle, ByteOrder::little), -2);
    const unsigned char lowest[] = {0x80, 0x00, 0x00, 0x00};
    EXPECT_EQ(loadNumber<SInt32>(lowest, ByteOrder::big), std::numeric_limits<SInt32>::min());
    // The byte here is 0x9A, 154 unsigned, and 154 - 256 = -102. Order has no effect on a single
    // byte.
    EXPECT_EQ(loadNumber<SInt8>(kBytes + 5, ByteOrder::little), SInt8(-102));
    const unsigned char minusOne[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(loadNumber<SInt64>(minusOne, ByteOrder::big), -1);
}

TEST(Endian, StoresTheMostSignificantByteFirstInBigOrder) {
    unsigned char big[4] = {};
    unsigned char little[4] = {};
    storeNumber<UInt32>(big, 0x12345678u, ByteOrder::big);
    storeNumber<UInt32>(little, 0x12345678u, ByteOrder::little);
    EXPECT_EQ(std::vector<unsigned char>(big, big + 4), (std::vector<unsigned char>{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(std::vector<unsigned char>(little, little + 4), (std::vector<unsigned char>{0x78, 0x56, 0x34, 0x12}));
}

// The two fields fill bytes 1 to 4, leaving 0xAA on both sides as guards. -2 is stored as FF FE in
// big order and 0x0102 as 02 01 in little order; a store that is too wide would overwrite a guard
// or its neighbour.
TEST(Endian, StoreTouchesOnlyTheFieldsBytes) {
    unsigned char buffer[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    storeNumber<SInt16>(buffer + 1, -2, ByteOrder::big);
    storeNumber<UInt16>(buffer + 3, 0x0102, ByteOrder::little);
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 6),
              (std::vector<unsigned char>{0xAA, 0xFF, 0xFE, 0x02, 0x01, 0xAA}));
}

template <typename T> class EndianRoundTrip : public testing::Test {};

using NumberTypes = testing::Types<UInt8, SInt8, UInt16, SInt16, UInt32, SInt32, UInt64, SInt64>;
TYPED_TEST_SUITE(EndianRoundTrip, NumberTypes);

TYPED_TEST(EndianRoundTrip, EveryOrderGivesBackTheValue) {
    using T = TypeParam;
    // 0x5A is 90, which fits even SInt8, so no type narrows it. The limits exercise the sign bit
    // and all-ones patterns.
    const T values[] = {T(0), T(1), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), T(0x5A)};
    for (ByteOrder order : {ByteOrder::big, ByteOrder::little}) {
        for (T value : values) {
            unsigned char bytes[sizeof(T)] = {};
            storeNumber<T>(bytes, value, order);
            EXPECT_EQ(loadNumber<T>(bytes, order), value);
        }
    }
}

TYPED_TEST(EndianRoundTrip, TheTwoOrdersAreMirrorImages) {
    using T = TypeParam;
    // Taking 0x21 from the maximum makes the lowest byte 0xDE, while the highest is 0xFF or 0x7F.
    // With equal end bytes, a store that ignored the order could pass; for one-byte types the
    // comparison is trivial.
    const T value = std::numeric_limits<T>::max() - T(0x21);
    unsigned char big[sizeof(T)];
    unsigned char little[sizeof(T)];
    storeNumber<T>(big, value, ByteOrder::big);
    storeNumber<T>(little, value, ByteOrder::little);
    for (size_t i = 0; i < sizeof(T); ++i)
        EXPECT_EQ(big[i], little[sizeof(T) - 1 - i]) << "byte " << i;
}

// The arrays hold IEEE 754 encodings: 0x3F800000 is 1.0f, 0x3F000000 is 0.5f, and the eight bytes
// are the double nearest to pi.
TEST(Endian, LoadsFloatingPointFromItsBitPattern) {
    const unsigned char one[] = {0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(loadNumber<float>(one, ByteOrder::big), 1.0f);
    const unsigned char pi[] = {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18};
    EXPECT_EQ(loadNumber<double>(pi, ByteOrder::big), 3.141592653589793);
    const unsigned char halfLittle[] = {0x00, 0x00, 0x00, 0x3F};
    EXPECT_EQ(loadNumber<float>(halfLittle, ByteOrder::little), 0.5f);
}

// Values that arithmetic would change: signalling NaNs, a NaN payload, negative zero, a denormal.
constexpr UInt32 kFloatPatterns[] = {0x7FA00001u, 0xFFC12345u, 0x80000000u, 0x00000001u, 0x7F800000u};
// The first has the top mantissa bit clear, which makes it a signalling NaN; setting that bit
// would quieten it and change the pattern.
constexpr UInt64 kDoublePatterns[] = {0x7FF0000000000001ull, 0xFFF8DEADBEEF0001ull, 0x8000000000000000ull,
                                      0x0000000000000001ull};

// Compares bits because a NaN is unequal to itself and negative zero equals positive zero. The
// integer load shows that storing kept the pattern, and the float load shows the same for the way
// back. Infinity is among the float patterns too.
TEST(Endian, FloatBitPatternsSurviveStoreAndLoad) {
    for (ByteOrder order : {ByteOrder::big, ByteOrder::little}) {
        for (UInt32 bits : kFloatPatterns) {
            unsigned char bytes[4];
            storeNumber<float>(bytes, std::bit_cast<float>(bits), order);
            EXPECT_EQ(loadNumber<UInt32>(bytes, order), bits) << std::hex << bits;
            EXPECT_EQ(std::bit_cast<UInt32>(loadNumber<float>(bytes, order)), bits) << std::hex << bits;
        }
        for (UInt64 bits : kDoublePatterns) {
            unsigned char bytes[8];
            storeNumber<double>(bytes, std::bit_cast<double>(bits), order);
            EXPECT_EQ(loadNumber<UInt64>(bytes, order), bits) << std::hex << bits;
            EXPECT_EQ(std::bit_cast<UInt64>(loadNumber<double>(bytes, order)), bits) << std::hex << bits;
        }
    }
}

// The value is changed in place through the argument; the one-byte number has nothing to swap and
// must stay 0x9A.
TEST(Endian, ReverseBytesSwapsStorage) {
    UInt16 a = 0x1234;
    reverseBytes(a);
    EXPECT_EQ(a, 0x3412);
    UInt32 b = 0x12345678u;
    reverseBytes(b);
    EXPECT_EQ(b, 0x78563412u);
    SInt64 c = 0x0102030405060708ll;
    reverseBytes(c);
    EXPECT_EQ(c, 0x0807060504030201ll);
    UInt8 d = 0x9A;
    reverseBytes(d);
    EXPECT_EQ(d, 0x9A);
}

// A reversed float is just some bit pattern, for instance 0x80000000 becomes the denormal
// 0x00000080. It has to survive being held in a float until the second reversal restores the
// original.
TEST(Endian, ReverseBytesKeepsFloatBitPatterns) {
    for (UInt32 bits : kFloatPatterns) {
        float f = std::bit_cast<float>(bits);
        reverseBytes(f);
        EXPECT_EQ(std::bit_cast<UInt32>(f), byteSwap32(bits)) << std::hex << bits;
        reverseBytes(f);
        EXPECT_EQ(std::bit_cast<UInt32>(f), bits) << std::hex << bits;
    }
    for (UInt64 bits : kDoublePatterns) {
        double d = std::bit_cast<double>(bits);
        reverseBytes(d);
        EXPECT_EQ(std::bit_cast<UInt64>(d), byteSwap64(bits)) << std::hex << bits;
        reverseBytes(d);
        EXPECT_EQ(std::bit_cast<UInt64>(d), bits) << std::hex << bits;
    }
}

} // namespace
