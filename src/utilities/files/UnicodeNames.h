#pragma once
// Unicode file names (UTF-16 code units, as the file system's catalogue holds them) and
// their Mac OS Roman form.

#include "platform/toolbox/MacTypes.h"

using UniChar = UInt16;

struct HFSUniStr255 {
    UInt16 length = 0;
    UniChar unicode[255] = {};
};

// Into a 256-byte length-prefixed buffer, at most 255 characters. A character without a
// Mac OS Roman form becomes "^"; an accented letter spelt as letter and combining mark
// becomes its single Mac OS Roman character. A null name gives an empty text.
void unicodeToPascalString(const HFSUniStr255* name, StringPtr result);

enum : short {
    kUniNameNotMacRoman = 4, // no text to read
    kUniNameTooLong = 5,     // more than 254 characters
};

// From a Mac OS Roman C string. 0 when filled; kUniNameNotMacRoman for a null text,
// kUniNameTooLong when it does not fit (the record then holds an empty name), paramErr for a
// null record.
short ConvertCStringToHFSUniStr(const char* text, HFSUniStr255* name);
