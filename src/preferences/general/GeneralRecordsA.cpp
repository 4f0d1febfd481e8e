/*
 * Ties ten global settings records to the settings store, and eight of them also to the older
 * settings file. Each registration bundles the record's accessor with its stream, factory and
 * repair functions, so both sources fill the same global object. The short read and write
 * functions at the end find their record by key in the registry, so
 * registerGeneralPreferenceRecordsA must have run before they have an effect. It also sets the
 * source of the message setting.
 */
#include "preferences/general/GeneralRecordsA.h"

#include "platform/streams/CStream_AC.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/CDBurnFolders.h"
#include "preferences/general/CombineSittingSettings.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/GeneralAndAdvancedOptions.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/LogFileSettings.h"
#include "preferences/general/OlderPrefRecordForms.h"
#include "preferences/general/SaveFileSettings.h"
#include "settings/SettingsRegistry.h"
#include "utilities/UserMessages.h"

#include <string_view>

namespace {

// These keys serve both the registration and the later lookup. The two must agree letter for
// letter, or the lookup finds no record and the call does nothing.
constexpr std::string_view kBarcodeAppKey = "barcodeAPPrefs";
constexpr std::string_view kCDWriteKey = "CDWritePrefs";
constexpr std::string_view kFloppyWriteKey = "floppyWritePrefs";
constexpr std::string_view kLogFileKey = "logFilePrefs";
constexpr std::string_view kExternalVideoKey = "exernalVideoPrefs";

// One global record through the store in the stored order of its write and read functions.
template <typename R>
tSettingsRecord globalRecord(std::string_view key, R* (*accessor)(), void (*write)(CStream_AC&, const R&),
                             void (*read)(CStream_AC&, R&), bool (*setFactory)(R*), void (*validate)(R*) = nullptr,
                             size_t maxLength = 0) {
    // The closures keep the accessor and call it at each use, so they work on the global record as
    // it is at that moment. The number they are given is ignored, because there is only one record
    // under the key. A maxLength of 0 is passed on as it is; no call below gives another.
    tSettingsRecord record = streamedSettingsRecord(
        key, [=](CStream_AC& stream, int) { write(stream, *accessor()); },
        [=](CStream_AC& stream, int) { read(stream, *accessor()); }, [=](int) { setFactory(accessor()); },
        maxLength);
    // Set only when there is a function to call: the closure calls validate without a test, and a
    // null pointer there would crash.
    if (validate != nullptr)
        record.validate = [=] { validate(accessor()); };
    return record;
}

// Six of these records have a repair function; the floppy, advanced, combine-sitting and CD burn
// records go without one and keep what their readers deliver.
void registerStoreRecords() {
    registerSettingsRecord(globalRecord(kBarcodeAppKey, getMyBarcodeAppPrefs, writeBarcodeAppPrefs,
                                        readBarcodeAppPrefs, setMyBarcodeAppPrefToFactoryDefaults,
                                        validateBarcodeAppPrefs));
    registerSettingsRecord(globalRecord(kCDWriteKey, getMyCDWritePrefs, writeCDWritePrefs, readCDWritePrefs,
                                        setMyCDWritePrefToFactoryDefaults, validateCDWritePrefs));
    registerSettingsRecord(globalRecord(kFloppyWriteKey, getMyFloppyWritePrefs, writeFloppyWritePrefs,
                                        readFloppyWritePrefs, setMyFloppyWritePrefToFactoryDefaults));
    registerSettingsRecord(globalRecord(kExternalVideoKey, getMyExternalVideoPref, writeExternalVideoPref,
                                        readExternalVideoPref, setMyExternalVideoPrefToFactoryDefaults,
                                        validateExternalVideoPref));
    registerSettingsRecord(globalRecord(kLogFileKey, getMyLogFilePrefs, writeLogFilePrefs, readLogFilePrefs,
                                        setMyLogFilePrefToFactoryDefaults, validateLogFilePrefs));
    registerSettingsRecord(globalRecord("generalOptionsPrefs", getMyGeneralPrefs, writeGeneralPrefs,
                                        readGeneralPrefs, setMyGeneralPrefToFactoryDefaults, validateGeneralPrefs));
    // Goes without a repair function: the reader itself reduces the switch to 0 or 1, and an
    // orientation other than 1 or 2 merely chooses neither item.
    registerSettingsRecord(globalRecord("advancedOptionsPrefs", getMyAdvancedPrefs, writeAdvancedPrefs,
                                        readAdvancedPrefs, setMyAdvancedPrefToFactoryDefaults));
    registerSettingsRecord(globalRecord("combineSittingPrefs", getMyCombineSittingPrefs, writeCombineSittingPrefs,
                                        readCombineSittingPrefs, setMyCombineSittingPrefToFactoryDefaults));
    registerSettingsRecord(globalRecord("internetUploadPrefs", getMyInternetUploadPrefs, writeInternetUploadPrefs,
                                        readInternetUploadPrefs, setMyInternetUploadPrefToFactoryDefaults,
                                        validateInternetUploadPrefs));
    registerSettingsRecord(globalRecord("CDBurnPrefs", getMyCDBurnPrefs, writeCDBurnPrefs, readCDBurnPrefs,
                                        setMyCDBurnPrefsToFactoryDefaults));
}

// The resource number and the byte order must match what existing files hold. The bytes 00 02 are
// 2 in big-endian order but 512 in little-endian order, so a wrong order here would misread each
// number wider than a byte. The barcode and advanced records have no entry, so the older file
// never supplies them.
void registerOlderFileRecords() {
    using enum tPrefResourceOrder;
    registerOlderPrefRecord(olderPrefRecordOf(kGeneralPrefsResID, "General Prefs", asInMemory, getMyGeneralPrefs,
                                              setMyGeneralPrefToFactoryDefaults, validateGeneralPrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kCDWritePrefsResID, "CD Write Prefs", bigEndian, getMyCDWritePrefs,
                                              setMyCDWritePrefToFactoryDefaults, validateCDWritePrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kFloppyWritePrefsResID, "Floppy Write Prefs", bigEndian,
                                              getMyFloppyWritePrefs, setMyFloppyWritePrefToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kExternalVideoPrefsResID, "External Video Monitor Prefs", asInMemory,
                                              getMyExternalVideoPref, setMyExternalVideoPrefToFactoryDefaults,
                                              validateExternalVideoPref));
    registerOlderPrefRecord(olderPrefRecordOf(kInternetUploadPrefsResID, "Internet Upload Prefs", asInMemory,
                                              getMyInternetUploadPrefs, setMyInternetUploadPrefToFactoryDefaults,
                                              validateInternetUploadPrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kLogFilePrefsResID, "Log File Prefs", asInMemory, getMyLogFilePrefs,
                                              setMyLogFilePrefToFactoryDefaults, validateLogFilePrefs));
    registerOlderPrefRecord(olderPrefRecordOf(kCDBurnPrefsResID, "CD Burn Prefs", asInMemory, getMyCDBurnPrefs,
                                              setMyCDBurnPrefsToFactoryDefaults));
    registerOlderPrefRecord(olderPrefRecordOf(kCombineSittingPrefsResID, "combine sitting/input Prefs", asInMemory,
                                              getMyCombineSittingPrefs, setMyCombineSittingPrefToFactoryDefaults));
}

// A key that is not registered is passed over silently: nothing is written and the caller gets no
// sign of it.
void writeKey(std::string_view key, bool synchronize) {
    if (const tSettingsRecord* record = registeredSettingsRecord(key))
        writeSettingsRecord(*record, synchronize);
}

// With an unregistered key the global record simply keeps its present values.
void readKey(std::string_view key) {
    if (const tSettingsRecord* record = registeredSettingsRecord(key))
        readSettingsRecord(*record);
}

} // namespace

// Has to run before the read and write functions below, which depend on the registry entries made
// here.
void registerGeneralPreferenceRecordsA() {
    registerStoreRecords();
    registerOlderFileRecords();
    setMessageSettingSource(barcodeAppMessageSetting);
}

// Only the five records with a named key constant have such a pair; the other five are reached
// through the registry alone. The synchronize flag is handed on unchanged to writeSettingsRecord.
void myWriteBarcodeAppPref(bool synchronize) { writeKey(kBarcodeAppKey, synchronize); }
void myReadBarcodeAppPrefs() { readKey(kBarcodeAppKey); }
void myWriteCDWritePref(bool synchronize) { writeKey(kCDWriteKey, synchronize); }
void myReadCDWritePrefs() { readKey(kCDWriteKey); }
void myWriteFloppyWritePref(bool synchronize) { writeKey(kFloppyWriteKey, synchronize); }
void myReadFloppyWritePrefs() { readKey(kFloppyWriteKey); }
void myWriteLogFilePref(bool synchronize) { writeKey(kLogFileKey, synchronize); }
void myReadLogFilePref() { readKey(kLogFileKey); }
void myWriteExternalVideoPref(bool synchronize) { writeKey(kExternalVideoKey, synchronize); }
void myReadExternalVideoPref() { readKey(kExternalVideoKey); }
