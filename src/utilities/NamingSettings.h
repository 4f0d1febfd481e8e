#pragma once
// The naming settings that the image file names read: the base-name record inside the
// start-sitting settings. The settings store owns the whole record (fixed text, custom name
// parts, numbering and duplicate rules, ...); until it exists, this stand-in holds only the
// fields the naming rules read, with their factory values, and the store plugs its own record
// in through setBaseNamePrefSource.

#include "platform/toolbox/MacTypes.h"

// Naming schemes that change how a file name is formed; every other scheme is base plus number.
enum : SInt16 {
    kBaseNameSchemeDateCoded = 3, // the date-coded names: eight-character base, five-digit number
    kBaseNameSchemeDateTime = 6,  // the current date and time as the base
};

struct tBaseNameStruct {
    SInt16 scheme = 4;     // naming scheme (first field of the stored record)
    SInt16 padZeros = 1;   // non-zero pads the image number with zeros
    SInt16 digitCount = 3; // width of a padded number, 1 to 6
};

// The base-name record of the start-sitting settings; never null.
tBaseNameStruct* getBaseNamePrefPtr();

// Where getBaseNamePrefPtr finds the record; null goes back to the stand-in record.
using BaseNamePrefSource = tBaseNameStruct* (*)();
void setBaseNamePrefSource(BaseNamePrefSource source);
