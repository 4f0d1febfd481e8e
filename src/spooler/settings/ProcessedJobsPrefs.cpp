/*
 * Keeps the one processed-jobs record and supplies the reset, validation and stream functions that
 * the settings store registers for it. Accessors hand out the global itself, so changes take
 * effect in memory at once.
 */
#include "spooler/settings/ProcessedJobsPrefs.h"

#include "platform/streams/CStream_AC.h"
#include "settings/FolderChoiceStream.h"

namespace {

tProcessedJobsPrefs gProcessedJobsPrefs;

} // namespace

tProcessedJobsPrefs* getMyProcessedJobsPrefs() { return &gProcessedJobsPrefs; }

// Blanks the record before the folder is set up, so the reserved bytes are zero too. Null is
// refused without any change.
bool setMyProcessedJobsPrefToFactoryDefaults(tProcessedJobsPrefs* record) {
    if (record == nullptr)
        return false;
    *record = tProcessedJobsPrefs{};
    setUnsetFolderChoice(record->folder, kProcessedJobsFolderAliasID);
    return true;
}

void validateProcessedJobsPrefs(tProcessedJobsPrefs* record) {
    if (record != nullptr)
        record->folder.aliasID = kProcessedJobsFolderAliasID;
}

// The reader must take the same two parts in this order.
void writeProcessedJobsPrefs(CStream_AC& stream, const tProcessedJobsPrefs& record) {
    writeFolderFSSpec(stream, record.folder);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readProcessedJobsPrefs(CStream_AC& stream, tProcessedJobsPrefs& record) {
    readFolderFSSpec(stream, record.folder);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}
