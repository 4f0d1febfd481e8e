#pragma once
// How the base name of copied image files and the default sitting-folder name are composed
// from the start-sitting settings, and the one-line summary of a naming scheme. Each function
// reading the clock has a twin that takes the moment, so that names can be checked for any day.
// Composed names become file and folder names, so they come back safe as one name component
// (an empty name stays empty).

#include "platform/toolbox/Clock.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/naming/NamingSettings.h"

#include <string>

struct tCopyImagesPref;

// The base name of the record's scheme: 0 the fixed text, 1 the current sitting folder's name
// (with numbering mode 3 of the global record followed by the time HHMMSS), 2 the Custom1
// composition, 3 today's date-coded prefix for the station's location number; empty for the
// other schemes, a failed date-coded prefix and a null record. At most 31 characters.
Str31 getBaseNameNew(const tBaseNameStruct* record);
Str31 getBaseNameNew(const tBaseNameStruct* record, const DateTimeRec& now);

// The Custom1 text, "_", the date MM-DD-YYYY and "_" with the location id, as the record's
// flags say; the separators only between parts. Empty for null.
Str31 formCustom1BaseNameType(const tBaseNameStruct* record);
Str31 formCustom1BaseNameType(const tBaseNameStruct* record, const DateTimeRec& now);

// The custom sitting-folder name composed from the folder-name fields of the global start-
// sitting record, the same way as Custom1.
Str31 getCustomFolderName();
Str31 getCustomFolderName(const DateTimeRec& now);

// The default name of a new sitting folder: the custom folder name unless the folder-name mode
// is 0, which gives the fixed folder name.
Str31 FormDefaultSittingFolderName();
Str31 FormDefaultSittingFolderName(const DateTimeRec& now);

// The summary line of the base-name scheme in the copy record (Mac OS Roman): the scheme's
// label, followed by its example in double quotes when it has one. A scheme outside 0 to 6 reads
// "Undefined Option - Please Edit Base Name Option =>" and is set to Custom1; in school
// photography mode the line is "( School Photography Mode )". Empty for null.
std::string baseNameOptionSummary(tCopyImagesPref* record);
std::string baseNameOptionSummary(tCopyImagesPref* record, const DateTimeRec& now);

// The first image number the base-name window keeps: negative numbers become 1, numbers above
// 999999 become 999999.
SInt32 startingNumberInRange(SInt32 number);

// Where the name of the current sitting folder comes from (the sittings code); until a source is
// installed the name is empty. Null goes back to that.
using SittingFolderNameSource = Str63 (*)();
extern vorn::Installed<SittingFolderNameSource> gSittingFolderNameSource;
