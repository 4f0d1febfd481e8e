#pragma once
// Memory for the keying's whole-image buffers. Their column passes step a whole row at a time,
// so each step lands on another 4 KB page; large buffers take huge pages where the kernel offers
// them (platform/toolbox/LargeMemory.h), which keeps those steps clear of page-table walks.

#include "platform/toolbox/LargeMemory.h"

#include <cstddef>

namespace vorn {

// An array of plain pixel items, not initialised.
template <class T> using tKeyingArray = tLargeArray<T>;

template <class T> tKeyingArray<T> newKeyingArray(std::size_t count) { return newLargeArray<T>(count); }

} // namespace vorn
