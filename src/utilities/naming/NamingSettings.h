#pragma once
// The naming settings that the image file names read: the base-name record inside the
// start-sitting settings. The record is defined here so that the naming rules and the settings
// store share one type; the store owns the global record and the program installs it as
// gBaseNamePrefSource. Until it does, a record of factory values stands in.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

// Naming schemes that change how a file name is formed; every other scheme is base plus number.
enum : SInt16 {
    kBaseNameSchemeFixedText = 0,
    kBaseNameSchemeSittingFolder = 1,
    kBaseNameSchemeCustom1 = 2,
    kBaseNameSchemeDateCoded = 3, // the date-coded names: eight-character base, five-digit number
    kBaseNameSchemeOriginalName = 4,
    kBaseNameSchemeCustom3 = 5,
    kBaseNameSchemeDateTime = 6, // the current date and time as the base
};

// Numbering mode that appends the time of day to a sitting-folder base name.
inline constexpr SInt16 kNumberingModeFolderAndTime = 3;

// A default-constructed record holds the factory values. The three fields the file-name rules
// read come first, so that a brace list of scheme, pad flag and digit count makes a whole record;
// the stored layout is fixed by the definition below, not by the member order.
struct tBaseNameStruct {
    SInt16 scheme = kBaseNameSchemeOriginalName;
    SInt16 padZeros = 1;   // exactly 1 pads the image number with zeros
    SInt16 digitCount = 3; // width of a padded number, 1 to 6
    Str31 fixedText{};
    SInt16 custom1UseText = 0;
    SInt16 custom1UseDate = 1;
    SInt16 custom1UseLocation = 0;
    Str31 custom1Text{};
    SInt16 numberingMode = 0;
    SInt16 existingNameRule = 0; // 0 make the name unique, 1 overwrite, 2 skip the image
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tBaseNameStruct> {
    using R = tBaseNameStruct;
    using Layout =
        RecordLayout<R, 208, Field<0, &R::scheme>, Field<2, &R::fixedText>, Field<34, &R::custom1UseText>,
                     Field<36, &R::custom1UseDate>, Field<38, &R::custom1UseLocation>, Field<40, &R::custom1Text>,
                     Field<72, &R::numberingMode>, Field<74, &R::existingNameRule>, Field<76, &R::padZeros>,
                     Field<78, &R::digitCount>, Field<80, &R::reserved>>;
};

// The base-name record of the start-sitting settings; never null.
tBaseNameStruct* getBaseNamePrefPtr();

// Where getBaseNamePrefPtr finds the record; null goes back to the stand-in record.
using BaseNamePrefSource = tBaseNameStruct* (*)();
extern vorn::Installed<BaseNamePrefSource> gBaseNamePrefSource;
