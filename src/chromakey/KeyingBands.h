#pragma once
// The keying's rows (or column strips) cut into bands on the processor job pool. Every band
// computes its pixels from the same inputs as one band would, so the results are the same
// bytes whatever the number of bands.

#include <functional>

namespace vorn {

// The number of bands runKeyingBands cuts `count` items into: one per worker of the pool (or
// the number set below), never more than the items.
long keyingBands(long count);
// Runs body(first, end, band) over the items `0` to `count` - 1 cut into contiguous bands
// numbered from 0, and returns false when a band threw (the others still ran). Bands run on
// the calling thread when the pool does not run.
[[nodiscard]] bool runKeyingBands(long count, const std::function<void(long first, long end, long band)>& body);

// The number of bands to use from now on; 0 (the default) for one per worker. Answers the
// previous setting, for tests that compare band counts and restore it.
int setKeyingBandCount(int count);

// For tests of what callers do with a failed band: from now on the band numbered `band` fails
// in every run as if its body had thrown, after running; -1 (the default) for none. Answers the
// previous setting.
long setKeyingBandFault(long band);

} // namespace vorn
