/*
 * Holds the one global record of the system-printing settings and gives it factory values, repair,
 * byte swapping and stream transfer. Writing and reading both walk the list that words() returns,
 * so the two cannot drift apart in field order.
 */
#include "preferences/printers/OSPrintingSettings.h"

#include "platform/streams/CStream_AC.h"
#include "settings/ByteOrder.h"

#include <array>

namespace {

tChooserPreferences gChooserPrefs;

// The order here is the stream order. Moving an entry would make settings already stored load into
// the wrong fields.
std::array<SInt16*, 7> words(tChooserPreferences& r) {
    return {&r.mirror,           &r.resolution,       &r.turnToPage, &r.printDialogOnce, &r.packagePrintsCommand,
            &r.runPrinterScript, &r.alwaysPrintThroughProcessor};
}

} // namespace

tChooserPreferences* getMyChooserPrefs() { return &gChooserPrefs; }

bool setMyChooserPrefToFactoryDefaults(tChooserPreferences* record) {
    if (!record)
        return false;
    *record = tChooserPreferences{};
    record->resolution = 72;
    record->turnToPage = 1;
    return true;
}

void validateBoolean(short& value) {
    if (value != 0 && value != 1)
        value = 1;
}

void validateChooserPrefs(tChooserPreferences* record) {
    if (!record)
        return;
    // The resolution must stay out of this list: validateBoolean would turn its 72 into 1.
    for (SInt16* word : {&record->turnToPage, &record->printDialogOnce, &record->packagePrintsCommand,
                         &record->runPrinterScript})
        validateBoolean(*word);
}

void swap_MyChooserPref(tChooserPreferences& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyChooserPref(tChooserPreferences& record, bool flag) { swapRecordFromHost(record, flag); }

void writeChooserPrefs(CStream_AC& stream, const tChooserPreferences& record) {
    // words() needs a record it may point into for writing, hence the copy of the const one.
    tChooserPreferences copy = record;
    for (SInt16* word : words(copy))
        stream.WriteInteger(*word);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readChooserPrefs(CStream_AC& stream, tChooserPreferences& record) {
    for (SInt16* word : words(record))
        *word = stream.ReadInteger();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}
