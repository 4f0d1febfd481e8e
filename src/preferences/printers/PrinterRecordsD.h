#pragma once
// Registers the spool folder, general printing, print-to-file, print-to-file set, print count
// and OS-printing settings with the settings store and the older settings file.

// Registers every one of them (again: replaces their registrations).
void registerPrinterPreferenceRecordsD();
