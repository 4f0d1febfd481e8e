#pragma once
// Small hooks of the old platform that the program calls at fixed places.

#include "platform/toolbox/MacTypes.h"

// Waits until queued drawing is done; drawing here is never queued, so it returns at once.
void waitForQDDone();
// Waits the given number of ticks (1/60 s).
void waitfor(long ticks);
// Copies the standard arrow into gCurrentCursor and shows it.
void setToArrowCursor();
// Key-flush hook after a cancel or a choice; no keys are held back here.
void flushStickyFingers();
