#pragma once
// The printer-family settings records in the settings store and in the older settings file:
// media tables of the generic Mitsubishi, the Sony, Kodak, Fuji, Mitsubishi, Shinko, Noritsu and
// Olmec records.
//
// Besides the keys of the older program, three records are kept under keys of their own because
// the operator edits them and they would otherwise be lost at every read of the settings
// ("KodakPrinterPrefs", "Mitsu8000MediaPrefs", "Sony 1500 Prefs"), and the Mitsubishi and Shinko
// records are kept whole under "MitsubishiPrefsV2" and "ShinkoPrefsV2": their older keys carry
// some 32-bit values as 16 bits and leave others out. The older keys are still written, in their
// own form, and read first, so a store that lacks the whole forms still gives its values; a
// model whose older key no longer matches its whole form (written since by the older program or
// a factory copy) keeps the older key's values.

// Registers every record of these subjects with the store and the older settings file.
void registerPrinterFamilyRecords();

// The store's per-record operations that the printer panels use. The Sony form serves the Kodak
// colour records as well (types 7, 24, 29, 33). `fromFactory`: the factory property list's value
// when it holds one, else the record's built-in factory values, into the record only.
void myWriteSonyPrinterPref(short printerType, bool synchronize);
void myReadSonyPrinterPref(short printerType, bool fromFactory);
void myWriteFujiPrinterPref(short printerType, bool synchronize);
void myReadFujiPrinterPref(short printerType);
