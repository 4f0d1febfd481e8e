#pragma once
// One rule for text that becomes a single file or folder name: location names, base names,
// canvas and image names in print-to-file names, CD, copy-folder and configuration names,
// names read back from a print job. Such text is typed by the operator or imported, and must
// never reach another folder or vanish from the folder scans.
//
// Text is Mac OS Roman, one byte a character, as the records hold it.

#include "platform/toolbox/PascalString.h"

#include <string>
#include <string_view>

// The longest name a file system takes, in bytes.
inline constexpr size_t kMaxFileNameComponentBytes = 255;

// True when `name` is usable as it stands: not empty, not "." or "..", no path separator ('/'
// on disk, ':' in a Mac name), no NUL or control character, not hidden (no leading '.': the
// folder scans skip hidden names) and at most `maxBytes` long.
bool isSafeFileNameComponent(std::string_view name, size_t maxBytes = kMaxFileNameComponentBytes);

// `name` made safe: each separator or control character becomes '-', a leading '.' becomes '_',
// the text is cut to `maxBytes`; an empty result, "." or ".." becomes "_". Safe names come back
// unchanged.
std::string safeFileNameComponent(std::string_view name, size_t maxBytes = kMaxFileNameComponentBytes);

// The same on a length-prefixed string, in place.
void makeSafeFileNameComponent(StringPtr name, size_t maxBytes = kMaxFileNameComponentBytes);
