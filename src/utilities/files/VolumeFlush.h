#pragma once
// Writing a volume's cached data to its disk, with the operator told when that fails.

#include "platform/toolbox/MacTypes.h"

// Flushes the volume; on failure beeps, shows entry 9 of list 4100 and then the code's own
// message. The platform code.
OSErr flushOneVolume(SInt16 vRefNum);
