#pragma once
// The settings records of the options, save-file, combine-sitting, internet-upload, CD-burn,
// log-file, barcode-application and external-display subjects, in the settings store and the
// older settings file.

// Registers them (again: replaces their registrations).
void registerOptionRecords();

// Each record alone through the store: a reader leaves its record as it is when nothing is
// stored and does not repair it; a writer's flag asks for an immediate synchronisation.
void myWriteBarcodeAppPref(bool synchronize);
void myReadBarcodeAppPrefs();
void myWriteCDWritePref(bool synchronize);
void myReadCDWritePrefs();
void myWriteFloppyWritePref(bool synchronize);
void myReadFloppyWritePrefs();
void myWriteLogFilePref(bool synchronize);
void myReadLogFilePref();
void myWriteExternalVideoPref(bool synchronize);
void myReadExternalVideoPref();
