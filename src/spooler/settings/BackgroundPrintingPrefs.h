#pragma once
// The older spooler's settings file: its five records as 'Pref' resources 1000 to 1004, each as
// the older spooler held it in memory (little-endian numbers). No start-up of the spooler reads
// or writes it; it is kept so that such a file can still be read and written.

#include "platform/toolbox/MacTypes.h"

inline constexpr const char* kSpoolerPrefsFolderName = "Vorn Preferences";
inline constexpr const char* kSpoolerPrefsFileName = "VORN-PROCESSOR v14 Prefs";

inline constexpr SInt16 kPrintServerPrefsResID = 1000;
inline constexpr SInt16 kPrintToFilePrefsResID = 1001;
inline constexpr SInt16 kProcessedJobPrefsResID = 1002;
inline constexpr SInt16 kPrintToFileSetPrefsResID = 1003;
inline constexpr SInt16 kPrintToCDSetPrefsResID = 1004;

class TBackgroundPrintingPrefs {
public:
    // Factory values of every record of the spooler.
    void IBackgroundPrintingPrefs();
    // Validates the print-server record, then stores the five records in the current resource
    // file (a resource of the same id is replaced).
    void WritePrefs();
    // Factory values for the four sets, then each record from its resource: a missing resource
    // leaves the record as it is, a shorter one only the bytes it covers, a longer one is not
    // taken. The print-server record is validated right after it is read.
    void ReadPrefs();
};
