#include "settings/FolderRecords.h"

void swapFromHost_FolderFSSpec(tFolderFSSpec& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyFolderFSSpec(tFolderFSSpec& record, bool flag) { swapRecordToHost(record, flag); }
