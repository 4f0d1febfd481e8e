#include "spooler/loop/EventPolling.h"

#include "platform/toolbox/Clock.h"
#include "utilities/operator/ProgressIndicator.h"

bool gPollEventsDuringWork = false;
SInt16 gPollTicks = 10;
UInt32 gLastTicks = 0;

void myPollEvent() {
    if (gPollEventsDuringWork)
        doApplicationPollEvent();
}

void myPollEventOnTicks() {
    if (!gPollEventsDuringWork)
        return;
    const UInt32 now = TickCount();
    // Measured as a difference so that the 32-bit tick counter's wrap does not stop polling.
    if (now - gLastTicks <= UInt32(gPollTicks))
        return;
    doApplicationPollEvent();
    gLastTicks = now;
}

SInt16 myGetPollTicks() { return gPollTicks; }
UInt32 myGetLastPollTicks() { return gLastTicks; }

UInt32 mySetLastPollTicks(long ticks) {
    gLastTicks = ticks < 1 ? 0 : UInt32(ticks);
    return gLastTicks;
}
