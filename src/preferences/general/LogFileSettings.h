#pragma once
// Whether the print log is kept, in which folder, and the location name that starts the name of
// each day's log file.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/FolderRecords.h"

class CStream_AC;

inline constexpr SInt16 kLogFilePrefsResID = 5085;
inline constexpr SInt16 kLogFolderAliasID = 4515;

struct tLogFilePrefs {
    tFolderFSSpec logFolder;
    // First part of every log file name.
    Str31 locationName;
    // 1: every print is logged.
    SInt16 keepPrintLog = 0;
    unsigned char reserved[512] = {};
};

template <> struct RecordDefinition<tLogFilePrefs> {
    using R = tLogFilePrefs;
    using Layout = RecordLayout<R, 908, Field<0, &R::logFolder>, Field<362, &R::locationName>,
                                Field<394, &R::keepPrintLog>, Field<396, &R::reserved>>;
};

tLogFilePrefs* getMyLogFilePrefs();
bool setMyLogFilePrefToFactoryDefaults(tLogFilePrefs* record);
void validateLogFilePrefs(tLogFilePrefs* record);

// The name of the day's print log (Mac OS Roman): "<location>_MM-DD-YYYY.log", or only the
// date and ".log" for an empty location name; made safe as a file name, since the location
// name is the operator's text.
Str255 getLogFileName(ConstStringPtr locationName, const DateTimeRec& date);
// Today's, from the location name of the global record.
Str255 getLogFileName();

// Stored order in the user defaults: the folder choice, the location name's 32 bytes raw, the
// switch, the reserved bytes raw.
void writeLogFilePrefs(CStream_AC& stream, const tLogFilePrefs& record);
void readLogFilePrefs(CStream_AC& stream, tLogFilePrefs& record);
