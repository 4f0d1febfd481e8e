#pragma once
// The idle frequency of one event handler or behaviour and when it last idled. A frequency of
// kMaxIdleTime means never; 0 means at every idle pass. After a change of frequency the next
// pass is due at once, so a handler that starts idling does its first work without waiting.

#include "platform/toolbox/MacTypes.h"

inline constexpr UInt32 kMaxIdleTime = 0x7FFFFFFF;

class CIdleTiming {
public:
    UInt32 GetFrequency() const { return fFrequency; }
    void SetFrequency(UInt32 ticks);
    bool IsNever() const { return fFrequency >= kMaxIdleTime; }

    bool IsDue(UInt32 now) const;
    // Ticks until the next pass is due: 0 when due, kMaxIdleTime for never.
    UInt32 TicksUntilDue(UInt32 now) const;
    void NoteIdled(UInt32 now);

private:
    UInt32 fFrequency = kMaxIdleTime;
    UInt32 fLastIdle = 0;
    bool fHasIdled = false;
};
