#pragma once
// The system's words for a failure, for the one line that tells the operator why.

#include "platform/toolbox/MacTypes.h"

#include <string>

// The words for an errno, lower case: "no space left on device".
std::string errnoReason(int error);
// The words for the errno a result code stands for ("permission denied" for permErr); "error
// <code>" for a code no errno maps to.
std::string osErrReason(OSErr err);
