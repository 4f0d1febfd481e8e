/*
 * Registers the print settings that have one global record each, and the numbered print-to-file
 * sets, with the settings store and the older settings file. The store side streams a record's
 * fields under a text key; the older-file side saves the record's layout under a resource id. Both
 * sides act on the same global records, so a new field has to reach the stream functions as well
 * as the layout. The small builders above the registration function capture accessors and call
 * them only when a value is read or written.
 */
#include "preferences/printers/PrinterRecordsD.h"

#include "platform/streams/CStream_AC.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/OSPrintingSettings.h"
#include "preferences/printers/PrintCountSettings.h"
#include "preferences/printers/PrintToFileSets.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/OlderSettingsResources.h"
#include "settings/SettingsRegistry.h"

#include <string>
#include <vector>

namespace {

// A record of one global instance, stored through its stream functions.
template <typename R>
tSettingsRecord storedRecord(std::string_view key, R* (*get)(), void (*write)(CStream_AC&, const R&),
                             void (*read)(CStream_AC&, R&), std::function<void(R*)> setFactory,
                             std::function<void(R*)> validate) {
    // The accessor is called inside each lambda, so the record is looked up at the time of use.
    // The index is ignored because there is only one instance.
    tSettingsRecord record = streamedSettingsRecord(
        key, [get, write](CStream_AC& stream, int) { write(stream, *get()); },
        [get, read](CStream_AC& stream, int) { read(stream, *get()); },
        [get, setFactory](int) { setFactory(get()); });
    // Hooked on separately because the streamed form is built from the writer, the reader and the
    // factory step alone.
    record.validate = [get, validate] { validate(get()); };
    return record;
}

tSettingsRecord print2FileSetsRecord() {
    // One key serves all the sets, and the registry passes the set number to each step. The space
    // at the end is part of the key; without it a different key would be looked up.
    return streamedSettingsRecord(
        "print2FileSetPrefs ",
        [](CStream_AC& stream, int set) {
            // A set number that SetPrinter refuses writes nothing; in the reader below it leaves
            // the stream unread and the records unchanged.
            tPrintToFileWriteClass writer;
            if (writer.SetPrinter(short(set)))
                writer.WriteTo(&stream);
        },
        [](CStream_AC& stream, int set) {
            tPrintToFileWriteClass reader;
            if (reader.SetPrinter(short(set)))
                reader.ReadFrom(&stream);
        },
        [](int set) {
            // Set numbers count from 1 and printer types from the first set's type: set 1 gives
            // that type itself and set 3 the type two above it.
            const short type = short(set + kFirstPrintToFileSetType - 1);
            setMyPrint2FileSetPrefToFactoryDefaults(getMyPrint2FileSetPref(type), type);
        });
}

// A record of the older file in its big-endian form: factory values, the stored bytes over
// them, then the repair.
template <typename R>
tOlderPrefRecord olderRecord(SInt16 id, const char* name, R* (*get)(), std::function<void(R*)> setFactory,
                             std::function<void(R*)> validate) {
    // `name` is captured as a bare pointer, so it must outlive the registration, as the string
    // literals passed below do.
    return {id, name, [id, name, get] { SaveStoredRecord(*get(), id, name, kPrefResType); },
            [id, get, setFactory, validate](SInt16) {
                // The factory values go in first so that a resource that cannot be read still
                // leaves a complete record. The result of the read is not looked at, so the repair
                // runs either way.
                setFactory(get());
                ReadStoredRecord(*get(), kPrefResType, id);
                validate(get());
            }};
}

// The print-to-file settings lie in the older file as the little-endian program held them.
tOlderPrefRecord olderPrintToFileRecord() {
    constexpr SInt16 kID = 5031;
    constexpr const char* kName = "Print To File Prefs";
    return {kID, kName,
            [] {
                // The layout makes this 570 bytes, saved as a plain block because the bytes are
                // already in their stored order.
                const std::vector<unsigned char> bytes = recordBytes(*getMyPrintToFilePrefs(), ByteOrder::little);
                SaveStruct(bytes.data(), kID, kName, long(bytes.size()), kPrefResType);
            },
            [](SInt16) {
                tPrintToFilePrefs& prefs = *getMyPrintToFilePrefs();
                setMyPrintToFilePrefToFactoryDefaults(&prefs);
                // Encoding the factory record gives the buffer its full length, and any byte the
                // read does not fill keeps its factory value.
                std::vector<unsigned char> bytes = recordBytes(prefs, ByteOrder::little);
                // The buffer is decoded only after a completed read; otherwise the factory values
                // set above stand.
                if (ReadStruct2(bytes.data(), long(bytes.size()), kPrefResType, kID) == kReadStructDone)
                    readRecord(prefs, bytes, ByteOrder::little);
                validatePrintToFilePrefs(&prefs);
            }};
}

tOlderPrefRecord olderPrint2FileSetRecord(short printerType) {
    // Id and name both follow from the distance to the first set's type: the first set is 5057
    // with number 1, the third is 5059 with number 3. The name is built here, so the save lambda
    // keeps its own string.
    const SInt16 id = SInt16(5057 + printerType - kFirstPrintToFileSetType);
    const std::string name = "Print2File Set " + std::to_string(printerType - kFirstPrintToFileSetType + 1) + " Prefs";
    return {id, name,
            [id, name, printerType] {
                SaveStoredRecord(*getMyPrint2FileSetPref(printerType), id, name, kPrefResType);
            },
            [id, printerType](SInt16) {
                tPrint2FileSetPref& record = *getMyPrint2FileSetPref(printerType);
                setMyPrint2FileSetPrefToFactoryDefaults(&record, printerType);
                // The naming words are repaired only when stored bytes were read; after any other
                // result the factory values stay as they were set.
                if (ReadStoredRecord(record, kPrefResType, id) == kReadStructDone)
                    repairPrint2FileNamingWords(record);
            }};
}

} // namespace

void registerPrinterPreferenceRecordsD() {
    // The record type is written out because it cannot be deduced from a plain function passed as
    // a std::function. That wrapper also drops the bool that some of these setters return.
    registerSettingsRecord(storedRecord<tPrintServerPrefs>(
        "printServerPref", getMyPrintServerPrefs, writePrintServerPrefs, readPrintServerPrefs,
        setMyPrintServerPrefToFactoryDefaults, validatePrintServerPrefs));
    registerSettingsRecord(storedRecord<tPrintingPrefs>(
        "generalPrintingPrefs", getMyPrintingPrefs, writePrintingPrefs, readPrintingPrefs,
        setMyPrintingPrefToFactoryDefaults, validateMyPrintingPref));
    registerSettingsRecord(storedRecord<tPrintToFilePrefs>(
        "OldPrintToFilePrefs", getMyPrintToFilePrefs, writePrintToFilePrefs, readPrintToFilePrefs,
        setMyPrintToFilePrefToFactoryDefaults, validatePrintToFilePrefs));
    registerSettingsRecord(print2FileSetsRecord());
    registerSettingsRecord(storedRecord<tPrintCountPrefs>(
        "printCountPref", getMyPrintCountPrefs, writePrintCountPrefs, readPrintCountPrefs,
        setMyPrintCountPrefToFactoryDefaults, validateMyPrintCountPref));
    registerSettingsRecord(storedRecord<tChooserPreferences>(
        "OSPrintCenterPrefs", getMyChooserPrefs, writeChooserPrefs, readChooserPrefs,
        setMyChooserPrefToFactoryDefaults, validateChooserPrefs));

    registerOlderPrefRecord(olderRecord<tPrintServerPrefs>(5014, "Print Server Prefs", getMyPrintServerPrefs,
                                                           setMyPrintServerPrefToFactoryDefaults,
                                                           validatePrintServerPrefs));
    registerOlderPrefRecord(olderRecord<tPrintingPrefs>(5003, "Printing Prefs", getMyPrintingPrefs,
                                                        setMyPrintingPrefToFactoryDefaults, validateMyPrintingPref));
    registerOlderPrefRecord(olderPrintToFileRecord());
    // The upper bound is included. The older file has one resource for each set, where the store
    // keeps them all under one key.
    for (short type = kFirstPrintToFileSetType; type <= kLastPrintToFileSetType; ++type)
        registerOlderPrefRecord(olderPrint2FileSetRecord(type));
    registerOlderPrefRecord(olderRecord<tPrintCountPrefs>(5048, "Print Count Prefs", getMyPrintCountPrefs,
                                                          setMyPrintCountPrefToFactoryDefaults,
                                                          validateMyPrintCountPref));
    registerOlderPrefRecord(olderRecord<tChooserPreferences>(5007, "Chooser Prefs", getMyChooserPrefs,
                                                             setMyChooserPrefToFactoryDefaults, validateChooserPrefs));
}
