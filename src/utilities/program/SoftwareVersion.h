#pragma once
// The programs' short version text.

#include "platform/toolbox/MacTypes.h"

inline constexpr const char* kUnknownVersionText = "Unknown Version";

// Fills a 256-byte length-prefixed buffer with the version (at most 254 characters),
// "Unknown Version" when the build gives none; returns 0.
OSErr GetSoftwareVersion(StringPtr text);
OSErr GetSoftwareVersion2(StringPtr text);
