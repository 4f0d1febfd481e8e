#include "utilities/program/DebugTimer.h"

#include "platform/toolbox/Clock.h"

debugTimer::debugTimer(TickSource ticks) : fTicks(ticks ? ticks : &TickCount) {}

void debugTimer::ResetTimer() {
    fStartTick = fStopTick = 0;
    fTotalTicks = fNetTicks = fCount = 0;
}

void debugTimer::StartTimer() { fStartTick = fTicks(); }

void debugTimer::StopTimer() {
    fStopTick = fTicks();
    // Unsigned difference, so a wrapped tick counter still gives the interval.
    fNetTicks = SInt32(fStopTick - fStartTick);
    fStartTick = fStopTick;
}

void debugTimer::AddToTotal() {
    fTotalTicks += fNetTicks;
    ++fCount;
}
