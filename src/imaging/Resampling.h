#pragma once
// The resampling engine between 32-bit offscreens: nearest, box/linear, Lanczos-2 and
// Lanczos-3 (`scaleType` 1 to 4) through the streaming scaler of ResampleScale.h. With one
// processor the event thread resamples alone, shows progress and may be cancelled; with more
// the destination is made in one band of rows per processor on the job pool, byte for byte as
// the single run makes it.

#include "imaging/ResampleBands.h"
#include "imaging/ResampleScale.h"
#include "platform/graphics/QuickDraw.h"

inline constexpr short kResampleMessages = 4105;
inline constexpr short kResampleNoMemoryEntry = 31;
inline constexpr short kResampleOutsideEntry = 33;
inline constexpr short kImageOperationMessages = 4106;
inline constexpr short kResampleNullOffscreenEntry = 30;
// Asked when the operator presses the cancel key: item 1 ends the run.
inline constexpr short kResampleCancelAlert = 1035;

// Fills dstRect of `dst` with srcRect of `src` resampled by `type`. Each rectangle is first
// clipped to its offscreen's bounds; one that is then empty or outside them fails with 4105/33.
// Null offscreens fail with 4106/30, memory with 4105/31, locks as `getMyGworldInfo` reports.
// With `allowCancel` (single-processor runs only) Escape or Command-period asks alert 1035.
// True on success; false on failure or cancel (the rows written so far stay).
bool betterResizeGworldToGworld(GWorldPtr src, Rect srcRect, GWorldPtr dst, Rect dstRect, short type, bool allowCancel);

namespace vorn {

// Clips `r` to `bounds`; false when nothing of it is left.
bool clipResampleRect(Rect& r, const Rect& bounds);

} // namespace vorn
