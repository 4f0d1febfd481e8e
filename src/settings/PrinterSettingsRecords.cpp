/*
 * Names a pair of byte-order conversions for each printer's settings record. The functions hold no
 * logic of their own: they hand the record, changed in place, and the flag to the shared swap
 * functions, so a change to a record's stored form belongs in its RecordDefinition and not here.
 */
#include "settings/PrinterSettingsRecords.h"

void swapFromHost_KodakSettings(KodakSettings& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyKodakSettings(KodakSettings& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_tNoritsuPrinterSettings(tNoritsuPrinterSettings& record, bool flag) {
    swapRecordFromHost(record, flag);
}
void swapMyNoritsuPrinterSettings(tNoritsuPrinterSettings& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_tOlmecOP800PrinterSettings(tOlmecOP800PrinterSettings& record, bool flag) {
    swapRecordFromHost(record, flag);
}
void swapMyOlmecOP800PrinterSettings(tOlmecOP800PrinterSettings& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_tShinkoPrinterSettings(tShinkoPrinterSettings& record, bool flag) {
    swapRecordFromHost(record, flag);
}
void swapMyShinkoPrinterSettings(tShinkoPrinterSettings& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_tMitsubishiSettings(tMitsubishiSettings& record, bool flag) { swapRecordFromHost(record, flag); }
void swapMyMitsubishiSettings(tMitsubishiSettings& record, bool flag) { swapRecordToHost(record, flag); }
