#pragma once
// Four-character codes (OSType): file types, creators, view identifiers, record types.

#include "platform/toolbox/MacTypes.h"

#include <string>
#include <string_view>

// 'kuvj' as a value; the first character is the most significant byte.
constexpr OSType fourCC(const char (&code)[5]) {
    return (OSType(UInt8(code[0])) << 24) | (OSType(UInt8(code[1])) << 16) | (OSType(UInt8(code[2])) << 8) |
           OSType(UInt8(code[3]));
}

// The code's four characters (MacRoman bytes), e.g. "ok  ".
std::string fourCCToString(OSType code);
// The code of up to four characters, padded with spaces; longer text is cut.
OSType fourCCFromString(std::string_view text);
