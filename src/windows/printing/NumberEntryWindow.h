#pragma once
// The number-entry window (view resource 1028): a prompt 'prmt' and a whole-number field 'numb'
// that OK checks against its bounds. It asks the copies of a queue entry, and the print path's
// quantities and package numbers (PrintRequestWindows.h).

#include "platform/toolbox/MacTypes.h"

#include <string>

inline constexpr short kNumberEntryViewID = 1028;

// Poses the window with the prompt and the value selected; on OK the value typed (within
// `minimum` and `maximum`) and true; Cancel and Escape leave the value and answer false.
bool askNumberInWindow(const std::string& prompt, SInt32& value, long minimum, long maximum);
