#pragma once
// A harness picture as a 32-bit offscreen, for the benchmarks that hand pictures to our keying
// and windows.

#include "harness/PhotoLikePicture.h"
#include "imaging/OwnedOffscreen.h"

namespace bench {

// Null when the offscreen cannot be made.
vorn::tOwnedOffscreen offscreenOf(const tPixels& pixels);

} // namespace bench
