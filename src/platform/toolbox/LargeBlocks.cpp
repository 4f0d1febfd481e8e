/*
 * Allocates picture-sized buffers and records in each deleter which kind of allocation was made,
 * so that the matching delete is used later.
 */
#include "platform/toolbox/LargeBlocks.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vorn {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

void tLargeBlockFree::operator()(void* memory) const {
    // Memory from the aligned operator new must go back through the aligned delete with the same
    // alignment.
    if (hugePageAligned)
        ::operator delete(memory, std::align_val_t(kHugePage));
    else
        ::operator delete(memory);
}

tLargeArray<unsigned char> allocateLargeBlock(std::size_t bytes) {
    if (bytes < kHugePage)
        return tLargeArray<unsigned char>(static_cast<unsigned char*>(::operator new(bytes, std::nothrow)));
    void* memory = ::operator new(bytes, std::align_val_t(kHugePage), std::nothrow);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advice only: without huge pages the memory works the same.
    if (memory)
        madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    // A failed allocation needs no special case, as unique_ptr does not call its deleter for null.
    return tLargeArray<unsigned char>(static_cast<unsigned char*>(memory), tLargeBlockFree{true});
}

} // namespace vorn
