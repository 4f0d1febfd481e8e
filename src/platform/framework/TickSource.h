#pragma once
// Where the framework reads the time, in ticks of 1/60 s. The event loop, the idle scheduler and
// the progress indicator take a tick source, so that tests drive them with a clock of their own.

#include "platform/toolbox/MacTypes.h"

#include <functional>

using TickSource = std::function<UInt32()>;

// The system's tick count (TickCount).
TickSource systemTickSource();

// Ticks from `since` to `now`, right across the 32-bit counter's wrap.
inline UInt32 ticksSince(UInt32 since, UInt32 now) { return now - since; }
