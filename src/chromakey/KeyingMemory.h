#pragma once
// Memory for the keying's whole-image buffers. Their column passes step a whole row at a time,
// so each step lands on another 4 KB page; large buffers are placed and advised so that the
// kernel can back them with huge pages where it offers them, which keeps those steps clear of
// page-table walks.

#include <cstddef>
#include <memory>

namespace vorn {

struct tKeyingMemoryFree {
    bool hugePageAligned = false;
    void operator()(void* memory) const;
};

// An array of plain pixel items, not initialised.
template <class T> using tKeyingArray = std::unique_ptr<T[], tKeyingMemoryFree>;

// `bytes` of uninitialised memory, aligned for any pixel type; empty when it cannot be had.
tKeyingArray<unsigned char> allocateKeyingMemory(std::size_t bytes);

template <class T> tKeyingArray<T> newKeyingArray(std::size_t count) {
    if (count == 0 || count > std::size_t(-1) / sizeof(T))
        return tKeyingArray<T>();
    tKeyingArray<unsigned char> bytes = allocateKeyingMemory(count * sizeof(T));
    const tKeyingMemoryFree free = bytes.get_deleter();
    return tKeyingArray<T>(reinterpret_cast<T*>(bytes.release()), free);
}

} // namespace vorn
