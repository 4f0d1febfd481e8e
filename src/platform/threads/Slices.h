#pragma once
// Splitting a range of rows into contiguous slices whose sizes differ by at most one row.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>

namespace vorn {

// The first row of slice `index` (0 to `count`) of the rows `first` to `end` - 1; slice
// `count` starts at `end`, so slice i covers sliceStart(i) to sliceStart(i + 1) - 1.
inline SInt32 sliceStart(SInt32 first, SInt32 end, std::size_t count, std::size_t index) {
    const std::int64_t rows = std::int64_t(end) - first;
    return SInt32(first + rows * std::int64_t(index) / std::int64_t(count));
}

} // namespace vorn
