#pragma once
// Letting the spooler's windows redraw during long drawing work: the work calls these between
// units (images read, resampled, composited), and the application processes its pending
// updates when the spool folder setting for polling during work is on. Timed polling limits
// that to once every gPollTicks ticks. Used only from the one job worker.

#include "platform/toolbox/MacTypes.h"

// The setting "poll events during work", copied in when the spool folder settings are read.
extern bool gPollEventsDuringWork;
// Ticks (1/60 s) between timed polls.
extern SInt16 gPollTicks;
// Tick count of the last timed poll.
extern UInt32 gLastTicks;

void myPollEvent();
void myPollEventOnTicks();
SInt16 myGetPollTicks();
UInt32 myGetLastPollTicks();
// Stores `ticks`, or 0 for anything below 1; answers the stored value.
UInt32 mySetLastPollTicks(long ticks);
