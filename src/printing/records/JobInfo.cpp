/*
 * Gives the generic record swaps fixed names for tJobInfo, one per direction.
 */
#include "printing/records/JobInfo.h"

void swapFromHost_JobInfo(tJobInfo& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyJobInfo(tJobInfo& record, bool flag) { swapRecordToHost(record, flag); }
