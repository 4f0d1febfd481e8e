/*
 * Registers the input, start-sitting, sitting-folder, database and backup records with the
 * settings store, and the first four also with the older settings file. Store records go through
 * streams, while older ones are read as whole resources over factory values. The backup folders
 * differ from the rest in being numbered: one key covers several records, and a number picks the
 * one to read or write. Lookups by key work only after registerGeneralPreferenceRecordsB, which
 * also sets the source of the base-name record.
 */
#include "preferences/general/GeneralRecordsB.h"

#include "platform/streams/CStream_AC.h"
#include "preferences/general/BackupWindowSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"
#include "settings/SettingsRegistry.h"
#include "utilities/NamingSettings.h"

#include <string_view>

namespace {

constexpr std::string_view kInputKey = "inputPref";
constexpr std::string_view kStartSittingKey = "startSittingPref2";
constexpr std::string_view kSittingFoldersKey = "sittingFoldersPref";
constexpr std::string_view kDatabaseKey = "databasePrefs";
// The two spaces at the end are part of the key as it is registered and looked up, so they must
// not be trimmed.
constexpr std::string_view kBackupFolderKey = "BackupFolder  ";
constexpr std::string_view kBackupWindowKey = "backupWindowPrefs";

// One global record through the store in the stored order of its write and read functions. The
// readers let a value that ends early fail, so that the store refuses it whole.
template <typename R>
tSettingsRecord globalRecord(std::string_view key, R* (*accessor)(), void (*write)(CStream_AC&, const R&),
                             void (*read)(CStream_AC&, R&), bool (*setFactory)(R*), void (*validate)(R*)) {
    // The number is ignored, since each of these keys has a single record. Unlike its namesake in
    // GeneralRecordsA.cpp, this template calls validate without testing for null, so a repair
    // function must be given.
    tSettingsRecord record = streamedSettingsRecord(
        key, [=](CStream_AC& stream, int) { write(stream, *accessor()); },
        [=](CStream_AC& stream, int) { read(stream, *accessor()); }, [=](int) { setFactory(accessor()); });
    record.validate = [=] { validate(accessor()); };
    return record;
}

// The number selects the folder record. Its pointer is dereferenced without a test, so callers
// must pass only numbers for which getMyBackUpPrefs returns a record; the two functions at the end
// of this file check that first.
tSettingsRecord backupFoldersRecord() {
    return streamedSettingsRecord(
        kBackupFolderKey,
        [](CStream_AC& stream, int n) {
            TStartSittingPrefObject::WriteMyBackupFilesStruct(*getMyBackUpPrefs(short(n)), stream);
        },
        [](CStream_AC& stream, int n) {
            TStartSittingPrefObject::ReadMyBackupFilesStruct(*getMyBackUpPrefs(short(n)), stream);
        },
        [](int n) { setBackupStructToFactoryDefaults(getMyBackUpPrefs(short(n))); });
}

tSettingsRecord backupWindowRecord() {
    tSettingsRecord record = streamedSettingsRecord(
        kBackupWindowKey,
        [](CStream_AC& stream, int) {
            stream.WriteBytes(getBackupWindowPrefs()->flags, sizeof getBackupWindowPrefs()->flags);
        },
        [](CStream_AC& stream, int) {
            // Read into a local first: if the value ends early and the stream throws, the global
            // flags keep their old state instead of being half replaced.
            tBackupWindowPrefs read;
            stream.ReadBytes(read.flags, sizeof read.flags);
            *getBackupWindowPrefs() = read;
        },
        [](int) { *getBackupWindowPrefs() = tBackupWindowPrefs{}; });
    record.validate = [] { validateBackupWindowPrefs(getBackupWindowPrefs()); };
    return record;
}

void registerStoreRecords() {
    registerSettingsRecord(globalRecord(kInputKey, getMyInputPrefs, writeInputPrefs, readInputPrefs,
                                        setMyInputPrefToFactoryDefaults, validateInputPrefs));
    registerSettingsRecord(globalRecord(kStartSittingKey, getMyStartSittingPrefs, writeStartSittingPrefs,
                                        readStartSittingPrefs, setMyStartSittingPrefToFactoryDefaults,
                                        validateStartSittingPrefs));
    registerSettingsRecord(globalRecord(kSittingFoldersKey, getMySittingDirectoryPrefs, writeSittingDirectoryPrefs,
                                        readSittingDirectoryPrefs, setMySittingDirectoryPrefToFactoryDefaults,
                                        validateSittingDirectoryPrefs));
    // Repaired after each read like the other records, so that a damaged delimiter or field never
    // reaches the database files.
    registerSettingsRecord(globalRecord(kDatabaseKey, getMyDatabasePrefs, writeDatabasePrefs, readDatabasePrefs,
                                        setMyDatabasePrefsToFactoryDefaults, validateMyDatabasePrefs));
    registerSettingsRecord(backupFoldersRecord());
    registerSettingsRecord(backupWindowRecord());
}

// A record of the older settings file: factory values, the stored record over them, then any
// repair after reading (the stored form is converted by the record's definition).
template <typename R>
tOlderPrefRecord olderRecord(SInt16 id, const char* name, R* (*accessor)(), bool (*setFactory)(R*),
                             void (*afterRead)(R*)) {
    // The first closure saves the record, the second loads it. Both capture the name as a bare
    // pointer, so it must outlive the registration, as the string literals passed below do.
    return {id, name, [=] { SaveStoredRecord(*accessor(), id, name, kPrefResType); },
            [=](SInt16) {
                // Factory values go in first, so a missing resource leaves a complete record and
                // not the remains of an earlier one.
                setFactory(accessor());
                // Repair runs only after a successful read; otherwise the record still holds the
                // factory values just set.
                if (ReadStoredRecord(*accessor(), kPrefResType, id) == kReadStructDone && afterRead != nullptr)
                    afterRead(accessor());
            }};
}

// The switches are settled before validation, so that validateStartSittingPrefs judges their final
// values. Only the older file needs this step; the store's record is validated directly.
void repairReadStartSitting(tStartSittingPrefStruct* record) {
    takeBackupSwitchesInEitherOrder(*record);
    validateStartSittingPrefs(record);
}

// The numbers identify the resources in existing files together with kPrefResType, so changing one
// would leave the old settings unfound. The backup folders and the backup window have no entry
// here.
void registerOlderRecords() {
    registerOlderPrefRecord(olderRecord<tStartSittingPrefStruct>(5047, "StartSitting Prefs", getMyStartSittingPrefs,
                                                                 setMyStartSittingPrefToFactoryDefaults,
                                                                 repairReadStartSitting));
    registerOlderPrefRecord(olderRecord<tInputPrefs>(5012, "Input Prefs", getMyInputPrefs,
                                                     setMyInputPrefToFactoryDefaults, validateInputPrefs));
    registerOlderPrefRecord(olderRecord<tSittingDirectoryStruct>(5002, "Sitting Dir Prefs", getMySittingDirectoryPrefs,
                                                                 setMySittingDirectoryPrefToFactoryDefaults,
                                                                 validateSittingDirectoryPrefs));
    registerOlderPrefRecord(olderRecord<tDatabasePrefs>(5052, "Database Prefs", getMyDatabasePrefs,
                                                        setMyDatabasePrefsToFactoryDefaults, validateMyDatabasePrefs));
}

// Does nothing for a key that is not registered, leaving the global record as it is.
void readOne(std::string_view key) {
    if (const tSettingsRecord* record = registeredSettingsRecord(key))
        readSettingsRecord(*record);
}

} // namespace

// Must run before the functions below, whose lookups otherwise find no record.
void registerGeneralPreferenceRecordsB() {
    registerStoreRecords();
    registerOlderRecords();
    setBaseNamePrefSource(getMyBaseNamePrefs);
}

void myReadInputPrefs() { readOne(kInputKey); }
void myReadStartSittingPrefs() { readOne(kStartSittingKey); }

void myWriteBackupFolderPref(short n, bool synchronize) {
    // The key is looked up without a number; the number travels separately to the store call. Both
    // tests are needed: the first covers a call before registration, the second a number without a
    // folder record, which the stream closure would otherwise dereference as null.
    const tSettingsRecord* record = registeredSettingsRecord(kBackupFolderKey);
    if (record != nullptr && getMyBackUpPrefs(n) != nullptr)
        writeSettingsRecordNumber(*record, n, synchronize);
}

void myReadBackupFolderPref(short n) {
    // Same two tests as for writing, here protecting the reader and the factory closure from a
    // null record.
    const tSettingsRecord* record = registeredSettingsRecord(kBackupFolderKey);
    if (record != nullptr && getMyBackUpPrefs(n) != nullptr)
        readSettingsRecordNumber(*record, n);
}
