/*
 * Describes the spooler's settings to the shared settings store and runs its read and save passes.
 * The key table names what may be stored, and each registered record joins a key to its global,
 * writer, reader, factory reset and validation. The table must be installed and the records
 * registered before a pass runs; startSpoolerSettings keeps that order.
 */
#include "spooler/settings/SpoolerSettingsStore.h"

#include "platform/streams/CStream_AC.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "settings/GlobalSettingsRecords.h"
#include "settings/SettingsExchange.h"
#include "settings/SettingsPasses.h"
#include "spooler/settings/PrintToCDPrefs.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/settings/ProcessedJobsPrefs.h"
#include "spooler/settings/SpoolerPreferenceFiles.h"
#include "spooler/settings/SpoolerPrintServerPrefs.h"

namespace {

using K = tKeyNumbering;
using V = tSettingsValueKind;

constexpr std::string_view kOwner = "spooler settings";

constexpr tSettingsKeyInfo stored(std::string_view key, size_t length) {
    return {key, K::none, 0, 0, {}, length, V::data, kOwner, true, true, true};
}

// Numbered keys "prefix 1" to "prefix last".
constexpr tSettingsKeyInfo storedFamily(std::string_view prefix, int last, size_t length) {
    // A last of 4 with the prefix "PrintToFileSet " covers "PrintToFileSet 1" to "PrintToFileSet
    // 4"; the space belongs to the prefix.
    return {prefix, K::decimal, 1, last, {}, length, V::data, kOwner, true, true, true};
}

// The lengths have to stay in step with the records: 618 and 1086, for instance, are the sizes in
// the processed-jobs and print-to-CD layouts. A record that grows needs its row changed as well.
const tSettingsKeyInfo kSpoolerRows[] = {
    stored(kSpoolerPrintServerKey, 350),
    storedFamily(kSpoolerPrintToFileSetPrefix, kSpoolerPrintToFileSetCount, 726),
    stored(kSpoolerPrintToFileKey, 570),
    stored(kSpoolerProcessedJobsKey, 618),
    stored(kSpoolerPrintToCDSetKey, 1086),
    // The folders' aliases; the settings file carries those of 4500 to 4540.
    {"AliasHandle ", K::decimal, 0, 32767, {}, 0, V::data, "alias records", false, false, true},
};

// One registration serves the whole family: each callback gets the set number and looks up its
// record. The stream callbacks dereference that lookup, so they may be called with 1 to 4 only.
tSettingsRecord printToFileSetsRecord() {
    tSettingsRecord record = streamedSettingsRecord(
        kSpoolerPrintToFileSetPrefix,
        [](CStream_AC& stream, int set) { writePrintToFileSetPref(stream, *getMyPrintToFileSetPrefs(short(set))); },
        [](CStream_AC& stream, int set) { readPrintToFileSetPref(stream, *getMyPrintToFileSetPrefs(short(set))); },
        [](int set) { setMyPrintToFileSetPrefsToFactoryDefaults(getMyPrintToFileSetPrefs(short(set)), short(set)); });
    // Takes no set number; one call repairs all four sets.
    record.validate = validateAllPrintToFileSetPrefs;
    return record;
}

// The print-to-file record keeps its folder's alias under its own id, like the other folders.
void validateSpoolerPrintToFilePrefs(tPrintToFilePrefs* record) {
    validatePrintToFilePrefs(record);
    // Set after the shared validation, so this id stands whatever that function did to the record.
    record->folder.aliasID = kPrintToFileFolderAliasID;
}

} // namespace

std::span<const tSettingsKeyInfo> spoolerSettingsKeyTable() { return kSpoolerRows; }

// Follows the order of the key table. The accessors are passed as functions, and the records they
// return are the same globals the rest of the spooler edits.
void registerSpoolerSettingsRecords() {
    registerSettingsRecord(globalSettingsRecord(kSpoolerPrintServerKey, getMyPrintServerPrefs, writePrintServerPrefs,
                                                readPrintServerPrefs, setMySpoolerPrintServerPrefToFactoryDefaults,
                                                validatePrintServerPrefs));
    registerSettingsRecord(printToFileSetsRecord());
    registerSettingsRecord(globalSettingsRecord(kSpoolerPrintToFileKey, getMyPrintToFilePrefs, writePrintToFilePrefs,
                                                readPrintToFilePrefs, setMyPrintToFilePrefToFactoryDefaults,
                                                validateSpoolerPrintToFilePrefs));
    registerSettingsRecord(globalSettingsRecord(kSpoolerProcessedJobsKey, getMyProcessedJobsPrefs,
                                                writeProcessedJobsPrefs, readProcessedJobsPrefs,
                                                setMyProcessedJobsPrefToFactoryDefaults, validateProcessedJobsPrefs));
    registerSettingsRecord(globalSettingsRecord(kSpoolerPrintToCDSetKey, getMyPrintToCDSetPrefs, writePrintToCDSetPrefs,
                                                readPrintToCDSetPrefs, setMyPrintToCDSetPrefsToFactoryDefaults,
                                                validatePrintToCDSetPrefs));
}

void useSpoolerSettingsStore() {
    // Comes first because the records are registered under the key table in force.
    installSettingsKeyTable(spoolerSettingsKeyTable());
    registerSpoolerSettingsRecords();
}

// Changes memory only; the store keeps its values until a save. The print-server record goes
// through the spooler's own variant, which sets backgroundPrinting to 1.
void mySetAllDefaults() {
    setMySpoolerPrintServerPrefToFactoryDefaults(getMyPrintServerPrefs());
    setMyPrintToFilePrefToFactoryDefaults(getMyPrintToFilePrefs());
    setMyProcessedJobsPrefToFactoryDefaults(getMyProcessedJobsPrefs());
    setAllPrintToFileSetPrefsToFactoryDefault();
    setMyPrintToCDSetPrefsToFactoryDefaults(getMyPrintToCDSetPrefs());
}

// The read pass gives every registered record its factory values (mySetAllDefaults) first.
void myNewReadPreferences() { myNewReadPrefs(); }

void myNewSavePreferences() { myNewWritePrefs(); }

// Reading comes before saving, because a save made first would replace the operator's stored
// settings with whatever the globals hold at start-up.
void startSpoolerSettings() {
    useSpoolerSettingsStore();
    myNewReadPreferences();
    myNewSavePreferences();
}
