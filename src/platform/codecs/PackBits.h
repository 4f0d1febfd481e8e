#pragma once
// PackBits run-length coding (PICT rows, Photoshop channels).

#include "platform/toolbox/MacTypes.h"

#include <cstddef>
#include <span>
#include <vector>

namespace vorn {

// Appends the packed form of `in` to `out`.
void packBits(std::span<const UInt8> in, std::vector<UInt8>& out);
// Unpacks exactly out.size() bytes; false when `in` ends early or a run overshoots.
[[nodiscard]] bool unpackBits(std::span<const UInt8> in, std::span<UInt8> out);

} // namespace vorn
