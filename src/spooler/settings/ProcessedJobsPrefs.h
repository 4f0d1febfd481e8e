#pragma once
// The folder that receives the jobs the spooler has processed for the print centre, with its
// default folder tree beside the application. One global record.

#include "platform/streams/RecordLayout.h"
#include "settings/FolderRecords.h"

class CStream_AC;

inline constexpr SInt16 kProcessedJobsFolderAliasID = 4502;

struct tProcessedJobsPrefs {
    tFolderFSSpec folder;
    unsigned char reserved[256] = {};
};

template <> struct RecordDefinition<tProcessedJobsPrefs> {
    using R = tProcessedJobsPrefs;
    using Layout = RecordLayout<R, 618, Field<0, &R::folder>, Field<362, &R::reserved>>;
};

tProcessedJobsPrefs* getMyProcessedJobsPrefs();
// All bytes zero, the folder unset, its alias id and the use-default flag. False for null.
bool setMyProcessedJobsPrefToFactoryDefaults(tProcessedJobsPrefs* record);
// The folder's alias id back to its own, so that the record never saves its alias over another
// folder's.
void validateProcessedJobsPrefs(tProcessedJobsPrefs* record);

// The stored order of "ProcessedJobsPref": the folder choice, then the reserved bytes.
void writeProcessedJobsPrefs(CStream_AC& stream, const tProcessedJobsPrefs& record);
void readProcessedJobsPrefs(CStream_AC& stream, tProcessedJobsPrefs& record);
