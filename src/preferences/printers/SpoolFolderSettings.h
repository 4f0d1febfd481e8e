#pragma once
// The spool folder settings: where the folder lies through which Vorn-X hands print jobs to
// Vorn-Processor, its subfolders, and the spooler's own switches, which Vorn-X only keeps,
// stores and converts. One global record, used on the event thread.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/startup/WorkFolders.h"

class CStream_AC;

// A folder by volume and own id; volume kUnsetVolumeRefNum (-9999) means not set.
struct tFolderReference {
    SInt16 volume = 0;
    SInt32 folderID = 0;
};

template <> struct RecordDefinition<tFolderReference> {
    using R = tFolderReference;
    using Layout = RecordLayout<R, 6, Field<0, &R::volume>, Field<2, &R::folderID>>;
};

struct tPrintServerPrefs {
    tFolderReference spoolFolder;
    tFolderReference imagesFolder;
    tFolderReference jobsFolder;
    tFolderReference finishedJobsFolder;
    tFolderReference unknownJobsFolder;
    // 1: print requests become job files for the spooler.
    SInt16 backgroundPrinting = 0;
    tFolderReference databaseFolder;
    // 1: after a job file is written, start the spooler when it is not running.
    SInt16 startSpoolerAutomatically = 0;
    SInt16 spoolerQueueAutoStart = 0;
    // 1: at start-up a spool folder that cannot be resolved is searched for, else created.
    SInt16 findOrCreateSpoolFolder = 0;
    Str63 reservedName;
    // The spool folder's location (its alias is kept under kSpoolFolderAliasID) and volume name.
    tmyFSSpec location;
    SInt16 spoolerWord210 = 0;
    SInt16 spoolerWord212 = 0;
    // Spooler: 1 keeps finished jobs and their images, 0 deletes them.
    SInt16 keepFinishedJobs = 0;
    SInt16 spoolerWord216 = 0;
    SInt16 spoolerWord218 = 0;
    // Spooler: 1 sends its window to the task bar while the program is in the background.
    SInt16 hideInBackground = 0;
    SInt16 spoolerWord222 = 0;
    unsigned char reserved[126] = {};
};

template <> struct RecordDefinition<tPrintServerPrefs> {
    using R = tPrintServerPrefs;
    using Layout =
        RecordLayout<R, 350, Field<0, &R::spoolFolder>, Field<6, &R::imagesFolder>, Field<12, &R::jobsFolder>,
                     Field<18, &R::finishedJobsFolder>, Field<24, &R::unknownJobsFolder>,
                     Field<30, &R::backgroundPrinting>, Field<32, &R::databaseFolder>,
                     Field<38, &R::startSpoolerAutomatically>, Field<40, &R::spoolerQueueAutoStart>,
                     Field<42, &R::findOrCreateSpoolFolder>, Field<44, &R::reservedName>, Field<108, &R::location>,
                     Field<210, &R::spoolerWord210>, Field<212, &R::spoolerWord212>, Field<214, &R::keepFinishedJobs>,
                     Field<216, &R::spoolerWord216>, Field<218, &R::spoolerWord218>, Field<220, &R::hideInBackground>,
                     Field<222, &R::spoolerWord222>, Field<224, &R::reserved>>;
};

tPrintServerPrefs* getMyPrintServerPrefs();

// Factory values; the reserved bytes are left as they are. False for a null record.
bool setMyPrintServerPrefToFactoryDefaults(tPrintServerPrefs* record);
// The keep-finished-jobs word becomes 1 when it is neither 0 nor 1.
void validatePrintServerPrefs(tPrintServerPrefs* record);

void swap_MyPrintServerPrefs(tPrintServerPrefs& record, bool flag);
void swapFromHost_MyPrintServerPrefs(tPrintServerPrefs& record, bool flag);

// The stored order of "printServerPref": the numbers only; names and reserved bytes are not
// stored, the spool folder is found again through its alias.
void writePrintServerPrefs(CStream_AC& stream, const tPrintServerPrefs& record);
void readPrintServerPrefs(CStream_AC& stream, tPrintServerPrefs& record);
