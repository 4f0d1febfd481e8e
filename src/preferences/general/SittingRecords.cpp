/*
 * Ties the global preference records to the keyed settings store and, for four of them, to the
 * older settings file with its numbered records. A registration hands over a key or number
 * together with the functions that write, read, reset and repair the record. The functions for
 * single records at the end find their registration by key, so registerSittingRecords has to run
 * first; without it the two backup-folder functions do nothing.
 */
#include "preferences/general/SittingRecords.h"

#include "platform/streams/CStream_AC.h"
#include "preferences/general/BackupWindowSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "settings/GlobalSettingsRecords.h"
#include "settings/OlderPrefRecordForms.h"
#include "utilities/naming/NamingSettings.h"

#include <string_view>

namespace {

// These three keys are named because registration and the later lookups must use the same text.
constexpr std::string_view kInputKey = "inputPref";
constexpr std::string_view kStartSittingKey = "startSittingPref2";
// The two trailing spaces belong to the key: a string_view compares them like other characters.
constexpr std::string_view kBackupFolderKey = "BackupFolder  ";

// One registration covers the numbered backup records. The writer and reader dereference
// getMyBackUpPrefs(n) directly, so n has to lie in 1 to kBackupRecordCount; the reset function
// also accepts the null returned for other numbers.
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

// The readers let a value that ends early fail, so that the store refuses it whole.
void registerStoreRecords() {
    registerSettingsRecord(globalSettingsRecord(kInputKey, getMyInputPrefs, writeInputPrefs, readInputPrefs,
                                                setMyInputPrefToFactoryDefaults, validateInputPrefs));
    // The repair of this record also consults the input record, so its result depends on what that
    // record holds at the time.
    registerSettingsRecord(globalSettingsRecord(kStartSittingKey, getMyStartSittingPrefs, writeStartSittingPrefs,
                                                readStartSittingPrefs, setMyStartSittingPrefToFactoryDefaults,
                                                validateStartSittingPrefs));
    registerSettingsRecord(globalSettingsRecord(
        "sittingFoldersPref", getMySittingDirectoryPrefs, writeSittingDirectoryPrefs, readSittingDirectoryPrefs,
        setMySittingDirectoryPrefToFactoryDefaults, validateSittingDirectoryPrefs));
    // Repaired after each read like the other records, so that a damaged delimiter or field never
    // reaches the database files.
    registerSettingsRecord(globalSettingsRecord("databasePrefs", getMyDatabasePrefs, writeDatabasePrefs,
                                                readDatabasePrefs, setMyDatabasePrefsToFactoryDefaults,
                                                validateMyDatabasePrefs));
    registerSettingsRecord(backupFoldersRecord());
    registerBackupWindowRecord();
}

// A switch left in the opposite byte order would compare unequal to its expected value and count
// as off. The general repair does not look at the switches, so they are put right here.
void repairReadStartSitting(tStartSittingPrefStruct* record) {
    takeBackupSwitchesInEitherOrder(*record);
    validateStartSittingPrefs(record);
}

// Repaired only when the file held the record.
void registerOlderRecords() {
    using enum tPrefResourceOrder;
    constexpr tOlderRepair whenRead = tOlderRepair::afterRead;
    // The record's address is taken once, at registration. It stays valid because the getter
    // returns a global object.
    registerOlderPrefRecord(olderPrefRecordOf(5047, "StartSitting Prefs", bigEndian, getMyStartSittingPrefs(),
                                              setMyStartSittingPrefToFactoryDefaults, repairReadStartSitting,
                                              whenRead));
    registerOlderPrefRecord(olderPrefRecordOf(5012, "Input Prefs", bigEndian, getMyInputPrefs(),
                                              setMyInputPrefToFactoryDefaults, validateInputPrefs, whenRead));
    registerOlderPrefRecord(olderPrefRecordOf(5002, "Sitting Dir Prefs", bigEndian, getMySittingDirectoryPrefs(),
                                              setMySittingDirectoryPrefToFactoryDefaults, validateSittingDirectoryPrefs,
                                              whenRead));
    registerOlderPrefRecord(olderPrefRecordOf(5052, "Database Prefs", bigEndian, getMyDatabasePrefs(),
                                              setMyDatabasePrefsToFactoryDefaults, validateMyDatabasePrefs, whenRead));
}

} // namespace

void registerSittingRecords() {
    registerStoreRecords();
    registerOlderRecords();
}

void myReadInputPrefs() { readRegisteredSettings(kInputKey); }
void myReadStartSittingPrefs() { readRegisteredSettings(kStartSittingKey); }

// Writes nothing when the key is unregistered or n has no record, such as 0; this check keeps such
// numbers from the dereferencing writer.
void myWriteBackupFolderPref(short n, bool synchronize) {
    const tSettingsRecord* record = registeredSettingsRecord(kBackupFolderKey);
    if (record != nullptr && getMyBackUpPrefs(n) != nullptr)
        writeSettingsRecordNumber(*record, n, synchronize);
}

// The same two checks guard the reader, which would otherwise fill a null record.
void myReadBackupFolderPref(short n) {
    const tSettingsRecord* record = registeredSettingsRecord(kBackupFolderKey);
    if (record != nullptr && getMyBackUpPrefs(n) != nullptr)
        readSettingsRecordNumber(*record, n);
}
