/*
 * Passes waits and the arrow cursor to the toolbox and leaves the other two hooks empty.
 */
#include "utilities/program/PlatformHooks.h"

#include "platform/framework/Cursors.h"
#include "platform/toolbox/Clock.h"

void waitForQDDone() {}

void waitfor(long ticks) {
    // A negative count would become a huge unsigned wait.
    if (ticks > 0)
        Delay(UInt32(ticks));
}

void setToArrowCursor() {
    GetQDGlobalsArrow(&gCurrentCursor);
    SetCursor(&gCurrentCursor);
}

void flushStickyFingers() {}
