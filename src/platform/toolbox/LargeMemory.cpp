#include "platform/toolbox/LargeMemory.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vorn {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGuardedEnds = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kGuardedEnds = true;
#else
constexpr bool kGuardedEnds = false;
#endif
#else
constexpr bool kGuardedEnds = false;
#endif

} // namespace

void tLargeMemoryFree::operator()(void* memory) const {
    if (hugePageAligned)
        ::operator delete(memory, std::align_val_t(kHugePage));
    else
        ::operator delete(memory);
}

tLargeArray<unsigned char> allocateLargeMemory(std::size_t bytes) {
    if (bytes < kHugePage)
        return tLargeArray<unsigned char>(static_cast<unsigned char*>(::operator new(bytes, std::nothrow)));
    // Whole huge pages, so that the last one is advised too; under the address sanitizer the
    // block ends where it was asked to, so that a write past it is still caught.
    if (bytes > std::size_t(-1) - kHugePage)
        return tLargeArray<unsigned char>();
    const std::size_t whole = kGuardedEnds ? bytes : (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = ::operator new(whole, std::align_val_t(kHugePage), std::nothrow);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advice only: without huge pages the memory works the same.
    if (memory)
        madvise(memory, whole, MADV_HUGEPAGE);
#endif
    return tLargeArray<unsigned char>(static_cast<unsigned char*>(memory), tLargeMemoryFree{true});
}

} // namespace vorn
