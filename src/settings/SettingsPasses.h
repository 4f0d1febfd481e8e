#pragma once
// The two passes over every registered settings record: the write pass stores each record of
// the write pass in the key table's order and synchronises the store once at its end; the read
// pass gives every registered record its factory values, lets the factory property list fill
// the keys the store lacks, then takes each stored value back and validates its record.

#include "platform/toolbox/Installed.h"

// Registers the records of every settings subject: the store's own (canvases, media), then
// those of each registrar added, in the order added.
void registerAllSettingsRecords();

// A registration function of a library above the store (the preference records, the spooler's
// settings). The program adds its registrars before it starts the settings; adding one twice
// runs it once.
void addSettingsRegistrar(void (*registrar)());

// Runs after the factory values are set and before the stored values are read: fills the keys
// the store lacks from the factory property list (the photo station's wiring installs
// completeFactoryPass). None installed: nothing to fill.
using SettingsFactoryFill = void (*)();
extern vorn::Installed<SettingsFactoryFill> gSettingsFactoryFill;

void myNewWritePrefs();
// Never throws for a stored value: a refused value is reported and its record keeps its factory
// values, and the pass goes on with the next key.
void myNewReadPrefs();

// The names the rest of the program calls the passes by.
void SavePreferences();
void ReadPreferences();
