#pragma once
// The settings records of the spool folder, general printing, print-to-file, print-to-file set,
// print count and OS-printing subjects, in the settings store and the older settings file.

// Registers them (again: replaces their registrations).
void registerPrintOutputRecords();
