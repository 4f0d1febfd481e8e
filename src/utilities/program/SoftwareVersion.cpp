/*
 * Turns the build's version C string into a length-prefixed text, with a fixed fallback for a null
 * or empty one.
 */
#include "utilities/program/SoftwareVersion.h"

#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/Version.h"

#include <cstring>

OSErr GetSoftwareVersion(StringPtr text) {
    if (!text)
        return noErr;
    const char* version = vornVersionString();
    if (!version || !*version)
        version = kUnknownVersionText;
    const size_t length = strnlen(version, 254);
    // Byte 0 is kept for the length, and no terminator is written.
    std::memcpy(text + 1, version, length);
    text[0] = static_cast<unsigned char>(length);
    return noErr;
}

OSErr GetSoftwareVersion2(StringPtr text) { return GetSoftwareVersion(text); }
