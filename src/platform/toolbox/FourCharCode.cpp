/*
 * Converts codes to text and back by shifting, so the machine's byte order does not matter.
 */
#include "platform/toolbox/FourCharCode.h"

std::string fourCCToString(OSType code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[i] = char((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

// "ok" becomes 0x6F6B2020.
OSType fourCCFromString(std::string_view text) {
    OSType code = 0;
    for (size_t i = 0; i < 4; ++i)
        code = (code << 8) | UInt8(i < text.size() ? text[i] : ' ');
    return code;
}
