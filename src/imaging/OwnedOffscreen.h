#pragma once
// An offscreen owned by a scope: disposed with `myDisposeGWorld` unless released to a caller.

#include "imaging/Offscreen.h"

#include <memory>

namespace vorn {

struct tOffscreenDisposer {
    void operator()(GWorldPtr world) const { myDisposeGWorld(world); }
};
using tOwnedOffscreen = std::unique_ptr<GWorld, tOffscreenDisposer>;

} // namespace vorn
