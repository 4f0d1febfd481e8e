/*
 * Sets a folder choice to its unset state and passes byte-order conversion on to the shared record
 * functions.
 */
#include "settings/FolderRecords.h"

void swapFromHost_FolderFSSpec(tFolderFSSpec& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyFolderFSSpec(tFolderFSSpec& record, bool flag) { swapRecordToHost(record, flag); }

void setUnsetFolderChoice(tFolderFSSpec& folder, SInt16 aliasID) {
    // Clears everything first, so the alias id must be stored afterwards.
    folder = tFolderFSSpec{};
    folder.volume = kUnsetFolderVolume;
    folder.parent = kUnsetFolderVolume;
    folder.aliasID = aliasID;
    folder.createDefault = 1;
}
