#pragma once
// Memory for whole-picture buffers (offscreen pixels, keying planes). Blocks of 2 MB or more are
// placed on 2 MB boundaries and advised for huge pages where the kernel offers them: a 24-megapixel
// picture then takes about fifty page faults on first touch instead of some 24 000, which on a
// virtual machine cost more than decoding the picture, and column passes that step a whole row
// at a time stay clear of page-table walks.

#include <cstddef>
#include <memory>

namespace vorn {

struct tLargeBlockFree {
    bool hugePageAligned = false;
    void operator()(void* memory) const;
};

// An array of plain items, not initialised.
template <class T> using tLargeArray = std::unique_ptr<T[], tLargeBlockFree>;

// `bytes` of uninitialised memory, aligned for any pixel type; empty when it cannot be had.
tLargeArray<unsigned char> allocateLargeBlock(std::size_t bytes);

template <class T> tLargeArray<T> newLargeArray(std::size_t count) {
    if (count == 0 || count > std::size_t(-1) / sizeof(T))
        return tLargeArray<T>();
    tLargeArray<unsigned char> bytes = allocateLargeBlock(count * sizeof(T));
    const tLargeBlockFree free = bytes.get_deleter();
    return tLargeArray<T>(reinterpret_cast<T*>(bytes.release()), free);
}

} // namespace vorn
