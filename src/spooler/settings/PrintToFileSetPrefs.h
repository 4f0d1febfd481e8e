#pragma once
// The spooler's four print-to-file sets: where and how the pages of printer types 25 to 28 are
// saved, one set record each, kept one after the other in one global block. The set record is the
// one every print job carries (tSpecialPrintToFilePref); its stored order here is the spooler's
// own, under "PrintToFileSet " and the set number.

#include "platform/toolbox/MacTypes.h"
#include "settings/PrintToFileRecords.h"

class CStream_AC;

inline constexpr short kSpoolerPrintToFileSetCount = 4;
// Set n keeps its folder's alias under 4510 + n.
inline constexpr SInt16 kPrintToFileSetAliasBase = 4510;
// Output formats below this one do not exist; such a set saves JPEG (3).
inline constexpr SInt16 kLowestPrintToFileSetFormat = 2;

// Set 1 to 4; null for any other number.
tSpecialPrintToFilePref* getMyPrintToFileSetPrefs(short set);
// The block of the four sets, set 1 first.
tSpecialPrintToFilePref* getMyPrintToFileSetPrefsAll();

// All bytes zero, then the set's factory values (its own alias id). False for a null record or
// a set number outside 1 to 4.
bool setMyPrintToFileSetPrefsToFactoryDefaults(tSpecialPrintToFilePref* record, short set);
void setAllPrintToFileSetPrefsToFactoryDefault();

// A format code below 2 becomes 3.
void validatePrintToFileSetPrefs(tSpecialPrintToFilePref* record);
// Every set: its format, and its folder's alias id back to the set's own, so that a stored or
// imported set never saves its alias over another folder's.
void validateAllPrintToFileSetPrefs();

// The stored order of a set: the folder without its alias bytes, then the fields in record
// order, the four database separators as strings of at most 8 characters.
void writePrintToFileSetPref(CStream_AC& stream, const tSpecialPrintToFilePref& record);
void readPrintToFileSetPref(CStream_AC& stream, tSpecialPrintToFilePref& record);
