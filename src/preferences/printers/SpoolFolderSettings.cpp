/*
 * Holds the one global print server record, fills it with factory values, repairs it and moves it
 * to and from a stream. The stream form is a plain sequence of numbers without tags, so the write
 * and read functions have to list the fields in the same order. Callers get a pointer to the
 * record itself and edit it in place, so a change is visible to the next caller at once.
 */
#include "preferences/printers/SpoolFolderSettings.h"

#include "platform/files/VolumeTable.h"
#include "platform/streams/CStream_AC.h"
#include "settings/ByteOrder.h"

namespace {

tPrintServerPrefs gPrintServerPrefs;

void writeReference(CStream_AC& stream, const tFolderReference& reference) {
    stream.WriteInteger(reference.volume);
    stream.WriteLong(reference.folderID);
}

void readReference(CStream_AC& stream, tFolderReference& reference) {
    reference.volume = stream.ReadInteger();
    reference.folderID = stream.ReadLong();
}

} // namespace

tPrintServerPrefs* getMyPrintServerPrefs() { return &gPrintServerPrefs; }

bool setMyPrintServerPrefToFactoryDefaults(tPrintServerPrefs* record) {
    if (!record)
        return false;
    // Volume -9999 with folder 0 fails the existence test in SpoolFolderTree.cpp, so a factory
    // record counts as having no spool folder.
    const tFolderReference unset{kUnsetVolumeRefNum, 0};
    record->spoolFolder = unset;
    record->imagesFolder = unset;
    record->jobsFolder = unset;
    record->finishedJobsFolder = unset;
    record->unknownJobsFolder = unset;
    record->backgroundPrinting = 0;
    record->databaseFolder = unset;
    record->startSpoolerAutomatically = 1;
    record->spoolerQueueAutoStart = 1;
    // Together with the unset folder this lets the first start-up search for a spool folder or
    // create one instead of only reporting it missing.
    record->findOrCreateSpoolFolder = 1;
    record->reservedName = Str63();
    record->location = tmyFSSpec{};
    record->location.fsSpec.vRefNum = kUnsetVolumeRefNum;
    record->spoolerWord210 = 0;
    record->spoolerWord212 = 5;
    record->keepFinishedJobs = 0;
    record->spoolerWord216 = 0;
    record->spoolerWord218 = 1;
    record->hideInBackground = 0;
    record->spoolerWord222 = 1;
    return true;
}

void validatePrintServerPrefs(tPrintServerPrefs* record) {
    // A value such as 7 becomes 1, the setting that keeps finished jobs, so a damaged word does
    // not make the spooler delete them.
    if (record && record->keepFinishedJobs != 0 && record->keepFinishedJobs != 1)
        record->keepFinishedJobs = 1;
}

void swap_MyPrintServerPrefs(tPrintServerPrefs& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyPrintServerPrefs(tPrintServerPrefs& record, bool flag) { swapRecordFromHost(record, flag); }

// With 2-byte integers and 4-byte longs the sequence takes 30 + 2 + 6 + 6 + 6 + 14 = 64 bytes,
// against 350 for the whole record.
void writePrintServerPrefs(CStream_AC& stream, const tPrintServerPrefs& record) {
    for (const tFolderReference* reference : {&record.spoolFolder, &record.imagesFolder, &record.jobsFolder,
                                              &record.finishedJobsFolder, &record.unknownJobsFolder})
        writeReference(stream, *reference);
    stream.WriteInteger(record.backgroundPrinting);
    // Stored after the background printing word, so it cannot join the loop over the other five
    // folders without changing the stored order.
    writeReference(stream, record.databaseFolder);
    stream.WriteInteger(record.startSpoolerAutomatically);
    stream.WriteInteger(record.spoolerQueueAutoStart);
    stream.WriteInteger(record.findOrCreateSpoolFolder);
    stream.WriteInteger(record.location.fsSpec.vRefNum);
    stream.WriteLong(record.location.fsSpec.parID);
    for (SInt16 word : {record.spoolerWord210, record.spoolerWord212, record.keepFinishedJobs, record.spoolerWord216,
                        record.spoolerWord218, record.hideInBackground, record.spoolerWord222})
        stream.WriteInteger(word);
}

// Fills the record in place; the names and reserved bytes keep what the record held before the
// call.
void readPrintServerPrefs(CStream_AC& stream, tPrintServerPrefs& record) {
    for (tFolderReference* reference : {&record.spoolFolder, &record.imagesFolder, &record.jobsFolder,
                                        &record.finishedJobsFolder, &record.unknownJobsFolder})
        readReference(stream, *reference);
    record.backgroundPrinting = stream.ReadInteger();
    readReference(stream, record.databaseFolder);
    record.startSpoolerAutomatically = stream.ReadInteger();
    record.spoolerQueueAutoStart = stream.ReadInteger();
    record.findOrCreateSpoolFolder = stream.ReadInteger();
    record.location.fsSpec.vRefNum = stream.ReadInteger();
    record.location.fsSpec.parID = stream.ReadLong();
    for (SInt16* word :
         {&record.spoolerWord210, &record.spoolerWord212, &record.keepFinishedJobs, &record.spoolerWord216,
          &record.spoolerWord218, &record.hideInBackground, &record.spoolerWord222})
        *word = stream.ReadInteger();
}
