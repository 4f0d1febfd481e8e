/*
 * Ties the option records to their two homes: the settings store, where a text key finds a record,
 * and the older settings file, where a resource id does. Each registration hands over the record's
 * accessor or address with the functions that fill and, where there is one, repair it; the store
 * also gets a stream writer and reader. The small functions at the end pass only a key, so
 * registerOptionRecords has to run before they can find their records. Five records have such
 * functions; the other five are just registered.
 */
#include "preferences/general/OptionRecords.h"

#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/CDBurnFolders.h"
#include "preferences/general/CombineSittingSettings.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/GeneralAndAdvancedOptions.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/LogFileSettings.h"
#include "preferences/general/SaveFileSettings.h"
#include "settings/GlobalSettingsRecords.h"
#include "settings/OlderPrefRecordForms.h"
#include "utilities/operator/UserMessages.h"

#include <string_view>

namespace {

// These five keys are named because each is used twice or more: once to register the record and
// again in its read and write functions. Both sides must use the same text. A key also identifies
// what is already stored, so changing one would leave the saved values under the old key unread.
constexpr std::string_view kBarcodeAppKey = "barcodeAPPrefs";
constexpr std::string_view kCDWriteKey = "CDWritePrefs";
constexpr std::string_view kFloppyWriteKey = "floppyWritePrefs";
constexpr std::string_view kLogFileKey = "logFilePrefs";
constexpr std::string_view kExternalVideoKey = "exernalVideoPrefs";

// The argument order is the same throughout: key, accessor, stream writer, stream reader, factory
// setter and, last, an optional validator.
void registerStoreRecords() {
    registerSettingsRecord(globalSettingsRecord(kBarcodeAppKey, getMyBarcodeAppPrefs, writeBarcodeAppPrefs,
                                                readBarcodeAppPrefs, setMyBarcodeAppPrefToFactoryDefaults,
                                                validateBarcodeAppPrefs));
    registerSettingsRecord(globalSettingsRecord(kCDWriteKey, getMyCDWritePrefs, writeCDWritePrefs, readCDWritePrefs,
                                                setMyCDWritePrefToFactoryDefaults, validateCDWritePrefs));
    // No validator is passed for this record, nor for the advanced, combine-sitting and CD-burn
    // records below.
    registerSettingsRecord(globalSettingsRecord(kFloppyWriteKey, getMyFloppyWritePrefs, writeFloppyWritePrefs,
                                                readFloppyWritePrefs, setMyFloppyWritePrefToFactoryDefaults));
    registerSettingsRecord(globalSettingsRecord(kExternalVideoKey, getMyExternalVideoPref, writeExternalVideoPref,
                                                readExternalVideoPref, setMyExternalVideoPrefToFactoryDefaults,
                                                validateExternalVideoPref));
    // The log-file validator has an empty body, so passing it changes no value; a rule added there
    // would take effect here and in the older file's registration without further edits.
    registerSettingsRecord(globalSettingsRecord(kLogFileKey, getMyLogFilePrefs, writeLogFilePrefs, readLogFilePrefs,
                                                setMyLogFilePrefToFactoryDefaults, validateLogFilePrefs));
    // This key and the four below are written in place, because no function here reads or writes
    // those records singly.
    registerSettingsRecord(globalSettingsRecord("generalOptionsPrefs", getMyGeneralPrefs, writeGeneralPrefs,
                                                readGeneralPrefs, setMyGeneralPrefToFactoryDefaults,
                                                validateGeneralPrefs));
    registerSettingsRecord(globalSettingsRecord("advancedOptionsPrefs", getMyAdvancedPrefs, writeAdvancedPrefs,
                                                readAdvancedPrefs, setMyAdvancedPrefToFactoryDefaults));
    registerSettingsRecord(globalSettingsRecord("combineSittingPrefs", getMyCombineSittingPrefs,
                                                writeCombineSittingPrefs, readCombineSittingPrefs,
                                                setMyCombineSittingPrefToFactoryDefaults));
    registerSettingsRecord(globalSettingsRecord("internetUploadPrefs", getMyInternetUploadPrefs,
                                                writeInternetUploadPrefs, readInternetUploadPrefs,
                                                setMyInternetUploadPrefToFactoryDefaults, validateInternetUploadPrefs));
    // A separate record from the CD write one above, with its own key here and its own resource id
    // in the older file.
    registerSettingsRecord(globalSettingsRecord("CDBurnPrefs", getMyCDBurnPrefs, writeCDBurnPrefs, readCDBurnPrefs,
                                                setMyCDBurnPrefsToFactoryDefaults));
}

// Eight of the ten store records are registered here too; the barcode-application and advanced
// records are not. The byte order has to match what the file already holds: a 16-bit 1 written in
// one order and read in the other comes back as 256.
void registerOlderFileRecords() {
    using enum tPrefResourceOrder;
    registerOlderPrefRecord(olderPrefRecordOf(kGeneralPrefsResID, "General Prefs", asInMemory, getMyGeneralPrefs(),
                                              setMyGeneralPrefToFactoryDefaults, validateGeneralPrefs));
    // The CD write and floppy write records are the two kept big-endian; the other six use the
    // in-memory order.
    registerOlderPrefRecord(olderPrefRecordOf(kCDWritePrefsResID, "CD Write Prefs", bigEndian, getMyCDWritePrefs(),
                                              setMyCDWritePrefToFactoryDefaults, validateCDWritePrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kFloppyWritePrefsResID, "Floppy Write Prefs", bigEndian,
                                              getMyFloppyWritePrefs(), setMyFloppyWritePrefToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kExternalVideoPrefsResID, "External Video Monitor Prefs", asInMemory,
                                              getMyExternalVideoPref(), setMyExternalVideoPrefToFactoryDefaults,
                                              validateExternalVideoPref));
    registerOlderPrefRecord(olderPrefRecordOf(kInternetUploadPrefsResID, "Internet Upload Prefs", asInMemory,
                                              getMyInternetUploadPrefs(), setMyInternetUploadPrefToFactoryDefaults,
                                              validateInternetUploadPrefs));
    // The ids come from each record's own header, here 5085 for the log file, and they, not the
    // order of these calls, tell the resources apart.
    registerOlderPrefRecord(olderPrefRecordOf(kLogFilePrefsResID, "Log File Prefs", asInMemory, getMyLogFilePrefs(),
                                              setMyLogFilePrefToFactoryDefaults, validateLogFilePrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kCDBurnPrefsResID, "CD Burn Prefs", asInMemory, getMyCDBurnPrefs(),
                                              setMyCDBurnPrefsToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kCombineSittingPrefsResID, "combine sitting/input Prefs", asInMemory,
                                              getMyCombineSittingPrefs(), setMyCombineSittingPrefToFactoryDefaults));
}

} // namespace

// Both registrations refer to the same global records, so a value read from either home lands in
// the same place.
void registerOptionRecords() {
    registerStoreRecords();
    registerOlderFileRecords();
}

// The functions from here on hold no state of their own: the key selects the registration, and
// that supplies the record and its stream functions.
void myWriteBarcodeAppPref(bool synchronize) { writeRegisteredSettings(kBarcodeAppKey, synchronize); }
void myReadBarcodeAppPrefs() { readRegisteredSettings(kBarcodeAppKey); }
void myWriteCDWritePref(bool synchronize) { writeRegisteredSettings(kCDWriteKey, synchronize); }
void myReadCDWritePrefs() { readRegisteredSettings(kCDWriteKey); }
void myWriteFloppyWritePref(bool synchronize) { writeRegisteredSettings(kFloppyWriteKey, synchronize); }
void myReadFloppyWritePrefs() { readRegisteredSettings(kFloppyWriteKey); }
void myWriteLogFilePref(bool synchronize) { writeRegisteredSettings(kLogFileKey, synchronize); }
void myReadLogFilePref() { readRegisteredSettings(kLogFileKey); }
void myWriteExternalVideoPref(bool synchronize) { writeRegisteredSettings(kExternalVideoKey, synchronize); }
void myReadExternalVideoPref() { readRegisteredSettings(kExternalVideoKey); }
