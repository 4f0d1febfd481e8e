/*
 * Allocates raw buffers for the keying, aligning those of 2 MB or more to huge pages, and pairs
 * each with a deleter that knows which operator delete matches.
 */
#include "chromakey/KeyingMemory.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vorn {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

void tKeyingMemoryFree::operator()(void* memory) const {
    if (hugePageAligned)
        ::operator delete(memory, std::align_val_t(kHugePage));
    else
        ::operator delete(memory);
}

tKeyingArray<unsigned char> allocateKeyingMemory(std::size_t bytes) {
    if (bytes < kHugePage)
        return tKeyingArray<unsigned char>(static_cast<unsigned char*>(::operator new(bytes, std::nothrow)));
    // With nothrow a failed request yields an array holding null instead of an exception, so
    // callers must test the result.
    void* memory = ::operator new(bytes, std::align_val_t(kHugePage), std::nothrow);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advice only: without huge pages the memory works the same.
    if (memory)
        madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return tKeyingArray<unsigned char>(static_cast<unsigned char*>(memory), tKeyingMemoryFree{true});
}

} // namespace vorn
