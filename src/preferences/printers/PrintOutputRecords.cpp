/*
 * Binds the printing settings records to two registries: the settings store, where a record goes
 * by name and has stream functions, and the older settings file, where it has a number, a name and
 * a byte order. Both registries work on the same global records and use the same factory-default
 * functions, so a change to a record's defaults reaches both.
 */
#include "preferences/printers/PrintOutputRecords.h"

#include "platform/streams/CStream_AC.h"
#include "preferences/printers/GeneralPrintingSettings.h"
#include "preferences/printers/OSPrintingSettings.h"
#include "preferences/printers/PrintCountSettings.h"
#include "preferences/printers/PrintToFileSets.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "settings/GlobalSettingsRecords.h"
#include "settings/OlderPrefRecordForms.h"

#include <string>

namespace {

// The four sets share one record name and are told apart by the set number handed to each
// callback. The trailing space is part of that name.
tSettingsRecord print2FileSetsRecord() {
    return streamedSettingsRecord(
        "print2FileSetPrefs ",
        [](CStream_AC& stream, int set) {
            // The writer lives for one call and only borrows the global record that SetPrinter
            // selects. With a number outside 1 to 4 nothing is selected and nothing is written.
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
            // The defaults need a printer type, not a set number: set 1 becomes 1 + 25 - 1 = 25
            // and set 4 becomes 28. For a number outside the sets the getter gives null, and the
            // defaults function then does nothing.
            const short type = short(set + kFirstPrintToFileSetPrinterType - 1);
            setMyPrint2FileSetPrefToFactoryDefaults(getMyPrint2FileSetPref(type), type);
        });
}

// The getters are handed over as functions here, while registerOlderRecords calls them and hands
// over the pointers.
void registerStoreRecords() {
    registerSettingsRecord(globalSettingsRecord("printServerPref", getMyPrintServerPrefs, writePrintServerPrefs,
                                                readPrintServerPrefs, setMyPrintServerPrefToFactoryDefaults,
                                                validatePrintServerPrefs));
    registerSettingsRecord(globalSettingsRecord("generalPrintingPrefs", getMyPrintingPrefs, writePrintingPrefs,
                                                readPrintingPrefs, setMyPrintingPrefToFactoryDefaults,
                                                validateMyPrintingPref));
    registerSettingsRecord(globalSettingsRecord("OldPrintToFilePrefs", getMyPrintToFilePrefs, writePrintToFilePrefs,
                                                readPrintToFilePrefs, setMyPrintToFilePrefToFactoryDefaults,
                                                validatePrintToFilePrefs));
    registerSettingsRecord(print2FileSetsRecord());
    registerSettingsRecord(globalSettingsRecord("printCountPref", getMyPrintCountPrefs, writePrintCountPrefs,
                                                readPrintCountPrefs, setMyPrintCountPrefToFactoryDefaults,
                                                validateMyPrintCountPref));
    registerSettingsRecord(globalSettingsRecord("OSPrintCenterPrefs", getMyChooserPrefs, writeChooserPrefs,
                                                readChooserPrefs, setMyChooserPrefToFactoryDefaults,
                                                validateChooserPrefs));
}

// The getters are called once, at registration, so each record must keep its address for as long
// as the registration is used. A getter that later returned another object would leave the older
// file's reader filling the old one.
void registerOlderRecords() {
    using enum tPrefResourceOrder;
    registerOlderPrefRecord(olderPrefRecordOf(5014, "Print Server Prefs", bigEndian, getMyPrintServerPrefs(),
                                              setMyPrintServerPrefToFactoryDefaults, validatePrintServerPrefs));
    registerOlderPrefRecord(olderPrefRecordOf(5003, "Printing Prefs", bigEndian, getMyPrintingPrefs(),
                                              setMyPrintingPrefToFactoryDefaults, validateMyPrintingPref));
    // The print-to-file settings lie in the older file as the little-endian program held them.
    registerOlderPrefRecord(olderPrefRecordOf(5031, "Print To File Prefs", asInMemory, getMyPrintToFilePrefs(),
                                              setMyPrintToFilePrefToFactoryDefaults, validatePrintToFilePrefs));
    // Types 25 to 28 become sets 1 to 4, with the numbers 5057 to 5060 and the names "Print2File
    // Set 1 Prefs" to "Print2File Set 4 Prefs".
    for (short type = kFirstPrintToFileSetPrinterType; type <= kLastPrintToFileSetPrinterType; ++type) {
        const short set = short(type - kFirstPrintToFileSetPrinterType + 1);
        // The defaults callback receives only the record, so the type is captured by value for
        // each turn of the loop. The repair is marked afterRead because it looks for 256, which is
        // what a little-endian 1 becomes in the big-endian reading.
        registerOlderPrefRecord(olderPrefRecordOf(
            SInt16(5057 + set - 1), "Print2File Set " + std::to_string(set) + " Prefs", bigEndian,
            getMyPrint2FileSetPref(type),
            [type](tPrint2FileSetPref* record) { setMyPrint2FileSetPrefToFactoryDefaults(record, type); },
            [](tPrint2FileSetPref* record) { repairPrint2FileNamingWords(*record); }, tOlderRepair::afterRead));
    }
    registerOlderPrefRecord(olderPrefRecordOf(5048, "Print Count Prefs", bigEndian, getMyPrintCountPrefs(),
                                              setMyPrintCountPrefToFactoryDefaults, validateMyPrintCountPref));
    registerOlderPrefRecord(olderPrefRecordOf(5007, "Chooser Prefs", bigEndian, getMyChooserPrefs(),
                                              setMyChooserPrefToFactoryDefaults, validateChooserPrefs));
}

} // namespace

void registerPrintOutputRecords() {
    registerStoreRecords();
    registerOlderRecords();
}
