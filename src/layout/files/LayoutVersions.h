#pragma once
// Layout versions of template files. 1101, 1102, 1103 and 2125 are accepted; a layout saved for
// the first time is written as 1103. Each layout keeps the version of its own file (see
// tTemplateLayout); the program-wide current version is only the last one checked.

#include "platform/toolbox/MacTypes.h"

inline constexpr UInt32 kNewLayoutVersion = 1103;

bool isAcceptedLayoutVersion(UInt32 version);
// Stores the version as the current one and tells whether it is accepted.
bool isValidLayoutFileVersion(UInt32 version);
UInt32 getCurrentLayoutVersion();
void setCurrentLayoutVersion(UInt32 version);
