/*
 * Gives each print-to-file record a named pair of byte-order conversions for callers. Each
 * function passes the record and the flag on unchanged and works in place; the offsets and sizes
 * come from the RecordDefinition specialisations.
 */
#include "settings/PrintToFileRecords.h"

void swapFromHost_Print2FileMediaData(tPrint2FileItem& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyPrint2FileMediaData(tPrint2FileItem& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_AllPrint2FileMediaData(tPrint2FileSetPref& record, bool flag) { swapRecordFromHost(record, flag); }
void swapAllPrint2FileMediaData(tPrint2FileSetPref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_SpecialPrintToFilePref(tSpecialPrintToFilePref& record, bool flag) {
    swapRecordFromHost(record, flag);
}
void swapMySpecialPrintToFilePref(tSpecialPrintToFilePref& record, bool flag) { swapRecordToHost(record, flag); }
