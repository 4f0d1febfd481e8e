#pragma once
// A tick stopwatch (1/60 s) that adds up measured intervals.

#include "platform/toolbox/MacTypes.h"

class debugTimer {
public:
    using TickSource = UInt32 (*)();

    // The tick source defaults to the platform's tick counter.
    explicit debugTimer(TickSource ticks = nullptr);

    void ResetTimer();
    void StartTimer();
    // Net becomes the ticks since the start, and the stop becomes the next start.
    void StopTimer();
    // Adds the net ticks to the total and counts one interval.
    void AddToTotal();
    // The accumulated total, not the last interval.
    SInt32 GetNetTicks() const { return fTotalTicks; }
    float ComputeNetTicksInSeconds() const { return float(fTotalTicks) / 60.0f; }
    SInt32 GetAddCount() const { return fCount; }

private:
    TickSource fTicks;
    UInt32 fStartTick = 0;
    UInt32 fStopTick = 0;
    SInt32 fTotalTicks = 0;
    SInt32 fNetTicks = 0;
    SInt32 fCount = 0;
};
