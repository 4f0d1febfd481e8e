/*
 * Keeps the global print count settings record, with its factory values, byte swapping and stream
 * transfer.
 */
#include "preferences/printers/PrintCountSettings.h"

#include "platform/streams/CStream_AC.h"
#include "settings/ByteOrder.h"

namespace {

tPrintCountPrefs gPrintCountPrefs;

} // namespace

tPrintCountPrefs* getMyPrintCountPrefs() { return &gPrintCountPrefs; }

bool setMyPrintCountPrefToFactoryDefaults(tPrintCountPrefs* record) {
    if (!record)
        return false;
    // Assigning a fresh record instead would also clear the reserved bytes.
    record->showAtStart = 0;
    record->showAtQuit = 0;
    return true;
}

bool validateMyPrintCountPref(tPrintCountPrefs* record) { return record != nullptr; }

void swap_MyPrintCountPrefStruct(tPrintCountPrefs& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyPrintCountPrefStruct(tPrintCountPrefs& record, bool flag) { swapRecordFromHost(record, flag); }

void writePrintCountPrefs(CStream_AC& stream, const tPrintCountPrefs& record) {
    stream.WriteInteger(record.showAtStart);
    stream.WriteInteger(record.showAtQuit);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

// The reserved bytes that writePrintCountPrefs puts after the words are not consumed, so the
// stream is left standing before them and record.reserved keeps what it held.
void readPrintCountPrefs(CStream_AC& stream, tPrintCountPrefs& record) {
    record.showAtStart = stream.ReadInteger();
    record.showAtQuit = stream.ReadInteger();
}
