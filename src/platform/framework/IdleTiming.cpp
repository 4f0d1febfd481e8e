/*
 * Works out when the next idle pass is due from the frequency and the tick last reported through
 * NoteIdled.
 */
#include "platform/framework/IdleTiming.h"

#include "platform/framework/TickSource.h"

void CIdleTiming::SetFrequency(UInt32 ticks) {
    fFrequency = ticks > kMaxIdleTime ? kMaxIdleTime : ticks;
    fHasIdled = false;
}

bool CIdleTiming::IsDue(UInt32 now) const { return !IsNever() && TicksUntilDue(now) == 0; }

UInt32 CIdleTiming::TicksUntilDue(UInt32 now) const {
    if (IsNever())
        return kMaxIdleTime;
    if (!fHasIdled)
        return 0;
    const UInt32 elapsed = ticksSince(fLastIdle, now);
    // Frequency 60, last idled at 100: tick 130 leaves 30, tick 160 leaves 0.
    return elapsed >= fFrequency ? 0 : fFrequency - elapsed;
}

void CIdleTiming::NoteIdled(UInt32 now) {
    fLastIdle = now;
    fHasIdled = true;
}
