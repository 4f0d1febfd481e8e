#pragma once
// Every settings record of the photo station's general settings, registered with the settings
// store and the older settings file.

// Registers them all (again: replaces their registrations), with the sources the rest of the
// program reads through (message setting, base-name record, old-time-photo toning, ColorSync
// matching rule).
void registerGeneralPreferenceRecords();
