#include "platform/toolbox/LargeMemory.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vorn {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Under the address sanitizer a block is an ordinary one: the sanitizer maps every large block
// afresh and marks its shadow, and a 2 MB alignment made it mark 2 MB more of padding at each
// allocation; huge pages would gain nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHugePages = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHugePages = false;
#else
constexpr bool kHugePages = true;
#endif
#else
constexpr bool kHugePages = true;
#endif

} // namespace

bool largeMemoryTakesHugePages() { return kHugePages; }

void tLargeMemoryFree::operator()(void* memory) const {
    if (hugePageAligned)
        ::operator delete(memory, std::align_val_t(kHugePage));
    else
        ::operator delete(memory);
}

tLargeArray<unsigned char> allocateLargeMemory(std::size_t bytes) {
    if (!kHugePages || bytes < kHugePage)
        return tLargeArray<unsigned char>(static_cast<unsigned char*>(::operator new(bytes, std::nothrow)));
    void* memory = ::operator new(bytes, std::align_val_t(kHugePage), std::nothrow);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advice only: without huge pages the memory works the same. Only the whole huge pages are
    // advised: the tail stays in small pages, so that a block a little over 2 MB does not have
    // a second 2 MB cleared for the few bytes past the first.
    if (memory)
        madvise(memory, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    return tLargeArray<unsigned char>(static_cast<unsigned char*>(memory), tLargeMemoryFree{true});
}

} // namespace vorn
