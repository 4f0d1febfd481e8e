#pragma once
// How many processors this process may run on.

#include <cstddef>

namespace vorn {

// The processors in the calling thread's affinity mask (what `taskset` or a container's cpuset
// allows), at least 1; the machine's count only when the mask cannot be read.
std::size_t usableProcessorCount();

} // namespace vorn
