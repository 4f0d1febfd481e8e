#pragma once
// The media settings blocks of the printers as a stored subject: "mediaPrefs " and the printer
// type, one block per type that has media settings.

// Registers the subject (again: replaces its registration).
void registerMediaSettings();

void myWriteMediaPrefs(bool synchronize);
void myReadMediaPrefs();
// One type's media settings alone.
void myReadMediaPrefsForPrinter(short printerType);
