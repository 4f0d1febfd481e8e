#pragma once
// Memory for whole pictures and files. A large block is placed on 2 MB boundaries and advised for
// huge pages where the kernel offers them: its first touch then takes one fault per 2 MB rather
// than one per 4 KB page, and on a virtual machine those faults cost more than filling the block.

#include <algorithm>
#include <cstddef>
#include <memory>

namespace vorn {

struct tLargeMemoryFree {
    bool hugePageAligned = false;
    void operator()(void* memory) const;
};

// An array of plain items, not initialised.
template <class T> using tLargeArray = std::unique_ptr<T[], tLargeMemoryFree>;

// `bytes` of uninitialised memory, aligned for any pixel type; empty when it cannot be had.
// Blocks under 2 MB, and every block under the address sanitizer, are ordinary ones.
tLargeArray<unsigned char> allocateLargeMemory(std::size_t bytes);

// False where large blocks are ordinary ones (the address sanitizer's builds).
bool largeMemoryTakesHugePages();

template <class T> tLargeArray<T> newLargeArray(std::size_t count) {
    if (count == 0 || count > std::size_t(-1) / sizeof(T))
        return tLargeArray<T>();
    tLargeArray<unsigned char> bytes = allocateLargeMemory(count * sizeof(T));
    const tLargeMemoryFree free = bytes.get_deleter();
    return tLargeArray<T>(reinterpret_cast<T*>(bytes.release()), free);
}

// A large array that knows its length, for a file read whole: left unset until it is read.
template <class T> class CLargeBuffer {
public:
    // False (and empty) when the memory cannot be had.
    bool allocate(std::size_t count) {
        fData = newLargeArray<T>(count);
        fSize = fData ? count : 0;
        return bool(fData);
    }
    T* data() { return fData.get(); }
    const T* data() const { return fData.get(); }
    std::size_t size() const { return fSize; }
    // Leaves out what follows the first `count` items.
    void shorten(std::size_t count) { fSize = std::min(fSize, count); }

private:
    tLargeArray<T> fData;
    std::size_t fSize = 0;
};

} // namespace vorn
