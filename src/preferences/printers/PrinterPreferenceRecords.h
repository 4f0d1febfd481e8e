#pragma once
// Every settings record of the printers, registered with the settings store and the older
// settings file.

// Registers them all (again: replaces their registrations).
void registerPrinterPreferenceRecords();
