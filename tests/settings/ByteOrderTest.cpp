/*
 * Checks that the byte order conversions reverse a value in place when their flag is true and
 * leave it alone when it is false. The integer functions are run through one loop for each width,
 * so the directions are held to the same result. Floating-point values are compared as raw bytes
 * or bits, because comparing them as numbers would hide a changed pattern.
 */
#include "settings/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>

namespace {

// Copies bytes instead of casting a pointer, which would break the aliasing rules. The assertion
// stops a size mismatch at compile time.
template <typename T, size_t N> T fromMemory(const std::array<unsigned char, N>& bytes) {
    static_assert(sizeof(T) == N);
    T value;
    std::memcpy(&value, bytes.data(), N);
    return value;
}

template <typename T> std::array<unsigned char, sizeof(T)> memoryOf(const T& value) {
    std::array<unsigned char, sizeof(T)> bytes;
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

TEST(ByteOrder, TheHostIsLittleEndian) { EXPECT_TRUE(isRunningOnIntelCPU()); }

TEST(ByteOrder, SixteenAndThirtyTwoBitValuesInBothDirections) {
    for (auto swap16 : {&swapUInt16, &swapFromHost_UInt16}) {
        UInt16 value = 0x1234;
        // Goes from 0x1234 to 0x3412; the second call, with false, must leave it there.
        swap16(value, true);
        EXPECT_EQ(value, 0x3412);
        swap16(value, false);
        EXPECT_EQ(value, 0x3412);
    }
    for (auto swap32 : {&swapUInt32, &swapFromHost_UInt32, &swapToHost_UInt32}) {
        UInt32 value = 0x12345678;
        swap32(value, true);
        EXPECT_EQ(value, 0x78563412u);
        swap32(value, false);
        EXPECT_EQ(value, 0x78563412u);
    }
}

TEST(ByteOrder, DoubleReversesAllEightBytes) {
    double value = fromMemory<double>(std::array<unsigned char, 8>{1, 2, 3, 4, 5, 6, 7, 8});
    swapFromHost_Double(value, true);
    EXPECT_EQ(memoryOf(value), (std::array<unsigned char, 8>{8, 7, 6, 5, 4, 3, 2, 1}));
    swapFromHost_Double(value, false);
    EXPECT_EQ(memoryOf(value), (std::array<unsigned char, 8>{8, 7, 6, 5, 4, 3, 2, 1}));
}

// The conversions never handle the value as a number, which could quiet a signalling NaN.
TEST(ByteOrder, SignallingNaNKeepsItsBitsThroughBothConversions) {
    for (auto swapFloat : {&swapFloat32, &swapFromHost_Float32}) {
        // All exponent bits are set, the fraction is not zero and its top bit is clear, which
        // makes a signalling NaN. Quieting it would set that bit and give 0x7FC00001.
        float value = std::bit_cast<float>(0x7F800001u);
        swapFloat(value, true);
        EXPECT_EQ(std::bit_cast<UInt32>(value), 0x0100807Fu);
        swapFloat(value, true);
        EXPECT_EQ(std::bit_cast<UInt32>(value), 0x7F800001u);
    }
    // The same with the sign bit set and the two functions in the opposite order.
    float value = std::bit_cast<float>(0xFF800001u);
    swapFromHost_Float32(value, true);
    swapFloat32(value, true);
    EXPECT_EQ(std::bit_cast<UInt32>(value), 0xFF800001u);
}

} // namespace
