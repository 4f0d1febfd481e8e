#pragma once
// The names of the image files the photo station writes: base name, "_", image number and
// extension within the 63 characters a file specification holds (31 for print-to-file names);
// the date-coded names (month code, day code, two-digit year, four-digit station number, then
// a five-digit image number); date-time names; splitting names and reading their numbers back;
// "copy" names; and the searches for the first free name in a folder.
//
// Texts are length-prefixed Mac OS Roman strings; out-parameters of type StringPtr are
// 256-byte buffers. The naming scheme, pad flag and digit count come from the base-name record
// (utilities/naming/NamingSettings.h).

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

// The most names a free-name search tries.
inline constexpr SInt32 kMaxFileNameLoop = 99999;
inline constexpr size_t kImageFileNameLimit = 63;
inline constexpr size_t kPrintToFileNameLimit = 31;
inline constexpr size_t kMaxExtensionLength = 8; // "." included
// The widest number FormImageNumber forms, and so the largest number whose names differ.
inline constexpr short kMaxImageNumberDigits = 6;
inline constexpr SInt32 kMaxImageNumber = 999999;
// Date-coded names: the station number fills positions 5 to 8, the image number 9 to 13.
inline constexpr SInt32 kMaxBexaStationNumber = 9999;
inline constexpr SInt32 kMaxBexaImageNumber = 99999;
inline constexpr size_t kBexaBaseLength = 8;
// Copy names: the plain candidate and the numbered ones together.
inline constexpr SInt32 kMaxCopyNameCandidates = 5000;

// Character tables of the date-coded names, indexed by month (1 to 12) and day (1 to 31).
extern const char bexaMonthTranslation[14];
extern const char bexaDayTranslation[33];

// --- Name forming ---

// The image number as text: empty for -1; otherwise at least `digitCount` and at most six
// digits (negative numbers read 0, larger ones the largest number of the width), padded with
// zeros when `padFlag` is exactly 1.
Str31 FormImageNumber(SInt32 number, short padFlag, short digitCount);
// The same with the pad flag and digit count of the base-name record.
Str31 FormImageNumberAsPerPrefs(SInt32 number);

// Base, "_" (only between a non-empty base and number text), number text and extension within
// 63 characters: the extension gets a leading "." and is cut to 8 characters, the base gives
// way first.
Str63 FormFileName(ConstStr255Param base, ConstStr255Param numberText, ConstStr255Param extension);
Str63 FormFileName(ConstStr255Param base, SInt32 number, ConstStr255Param extension, short padFlag, short digitCount);
// The same within 31 characters, for print-to-file names.
Str31 FormFileNameOld(ConstStr255Param base, ConstStr255Param numberText, ConstStr255Param extension);
Str31 FormFileNameOld(ConstStr255Param base, SInt32 number, ConstStr255Param extension, short padFlag,
                      short digitCount);

// The camera's name former. With the date-coded scheme and a date-coded base: base, five-digit
// number and extension. Otherwise the base without a trailing "_", "_", the number (padded with
// zeros to the digit count, held to 1 to 6, when padFlag is non-zero) and the extension as
// given. Either way within 63 characters: the base gives way first, then the extension's end.
Str63 createName(ConstStr255Param base, SInt32 number, ConstStr255Param extension, short padFlag, short digitCount);
// Base, "_", the number as the base-name record formats it, and the extension, within 63
// characters (the base gives way first).
Str63 createNameNew(ConstStr255Param base, SInt32 number, ConstStr255Param extension);
// The name of a sitting image by the naming scheme: date-coded (the base's first eight
// characters and a five-digit number), date-time (the current local time "%Y%m%d%H%M%S" as the
// base, then "_" and the number) or base and number; within 63 characters.
Str63 createNameForSittingImages(ConstStr255Param base, SInt32 number, ConstStr255Param extension);

// The eight-character date-coded base: month code, day code, last two digits of the year,
// station number in four digits. 0; -1 for a station number outside 1 to 9999; -31, -32, -33
// for a month, day or year (2000 to 2040) out of range. The base is changed only on 0.
short formBexaBasePrefix(StringPtr base, const DateTimeRec& date, SInt32 stationNumber);
// The same for today; the clock is not read when the station number is refused.
short formBexaBasePrefix(StringPtr base, SInt32 stationNumber);
// Appends the five-digit number to the base; -1 (base unchanged) for a negative number.
short formBexaFileNameNoExt(StringPtr base, SInt32 number);

// True when the character, in upper case, is a month code ("1" to "9", "A" to "C") or a day
// code ("1" to "9", "A" to "V").
bool validBexaMonth(unsigned char character);
bool validBexaDay(unsigned char character);
// True when the name starts like a date-coded name: month code, day code, decimal digit.
bool validateBexaBaseFileName(ConstStr255Param name);
// The image number at positions 9 to 13 of a date-coded name; 1 when they hold no number above
// 0. Always true.
bool getImageNumberFromBexaBaseFileName(ConstStr255Param name, SInt32* number);

// base to the power exponent (1 for an exponent of 0 or less).
SInt32 simplePower(SInt32 base, short exponent);

// --- Name parts ---

// The extension of a save-file type: 2 ".TIF", 3 ".jpg", 5 ".pct", 6 ".tif", else empty.
Str255 getExtensionFromInputType(short typeCode);
// From the last "." to the end, cut before a blank after its first character; ".gen" for a
// name without ".".
Str255 getExtensionFromSourceFile(ConstStr255Param name);
// Splits at the last occurrence of the separator: the base before it, the extension from it.
// Both empty when the separator does not occur. 0; -1 for an empty name.
short getBaseNameAndExtension(ConstStr255Param name, StringPtr base, StringPtr extension, ConstStr255Param separator);
// The name before its last ".", or the whole name.
Str255 getBaseNameFromName(ConstStr255Param name);
// The number in the last `digitCount` characters (1 to 9) before the last "."; -1 when there
// is none, and a reported -1 for a digit count out of range.
SInt32 getImageNumberFromFileName(ConstStr255Param name, short digitCount);

// --- Free names ---
//
// The folder comes in the file specification (volume and folder id); its name is set to the
// free name found. A name is free only when the file system answers that no item of that name
// exists: any other failure of the test ends the search with that code (reported), and a search
// that runs out of candidates ends with dupFNErr (reported). On failure the file specification's
// name is emptied, so that it can never name an existing file.
//
// The sitting and print-to-file searches remember per folder, base and extension which numbers
// they found taken, and start the next search of the same names after them; the remembered
// candidate is tested like any other.

// Counts the number up from *number until the sitting-image name is free; *number gets the
// number used. noErr or the failure.
OSErr getUniqueName(ConstStr255Param base, SInt32* number, ConstStr255Param extension, FSSpec* fileSpec);
OSErr getUniqueNameDravo(ConstStr255Param base, SInt32* number, ConstStr255Param extension, FSSpec* fileSpec);
// Base, number and extension read from the file specification's present name, then getUniqueName.
OSErr getUniqueNameFromExisting(FSSpec* fileSpec);
// The present name's base and extension, counting up from the given number.
OSErr getUniqueNameFromExistingForCustomerMode(FSSpec* fileSpec, SInt32 number);
// "Name copy.ext", then "Name copy 1.ext" upward, within 63 characters.
OSErr getUniqueNameWithCopyBeforeExtension(FSSpec* fileSpec);
// From the full name: "Name copy.ext" (or the name up to its first "copy"), then "... 1.ext"
// upward; a candidate longer than 63 characters gives way in the text before "copy".
OSErr getUniqueNameWithCopyBeforeExtForLongNames(FSSpec* fileSpec);

// Forgets the numbers the searches remembered.
void forgetFreeNameNumbers();
