#include "platform/toolbox/LargeMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kTwoMB = std::size_t(2) << 20;

// Blocks on both sides of the huge-page size: each is usable to its last byte, aligned for any
// pixel type, the large ones on a huge-page boundary where they take huge pages, and each goes
// back to the allocator it came from (the sanitizer build checks the pairing).
TEST(LargeMemory, BlocksOfEverySizeAreUsableToTheirLastByteAndFreedByTheirOwnAllocator) {
    for (const std::size_t bytes : {std::size_t(1), std::size_t(4096), kTwoMB - 1, kTwoMB, kTwoMB + 1, 5 * kTwoMB + 7}) {
        SCOPED_TRACE(bytes);
        vorn::tLargeArray<unsigned char> block = vorn::allocateLargeMemory(bytes);
        ASSERT_NE(block, nullptr);
        const auto address = reinterpret_cast<std::uintptr_t>(block.get());
        EXPECT_EQ(address % alignof(std::max_align_t), 0u);
        if (bytes >= kTwoMB && vorn::largeMemoryTakesHugePages())
            EXPECT_EQ(address % kTwoMB, 0u);
        std::memset(block.get(), 0x5A, bytes);
        EXPECT_EQ(block[0], 0x5A);
        EXPECT_EQ(block[bytes - 1], 0x5A);
    }
}

TEST(LargeMemory, ArraysOfItemsHoldTheirCountAndRefuseNoneOrTooMany) {
    vorn::tLargeArray<std::uint16_t> samples = vorn::newLargeArray<std::uint16_t>(3 * kTwoMB / 2 + 1);
    ASSERT_NE(samples, nullptr);
    samples[3 * kTwoMB / 2] = 0xBEEF;
    EXPECT_EQ(samples[3 * kTwoMB / 2], 0xBEEF);
    EXPECT_EQ(vorn::newLargeArray<std::uint16_t>(0), nullptr);
    EXPECT_EQ(vorn::newLargeArray<std::uint32_t>(std::size_t(-1) / 2), nullptr) << "the byte count overflows";
    EXPECT_EQ(vorn::allocateLargeMemory(std::size_t(-1) - 16), nullptr) << "more than can be addressed";
    EXPECT_EQ(vorn::allocateLargeMemory(std::size_t(1) << 62), nullptr) << "more than the machine has";
}

} // namespace
