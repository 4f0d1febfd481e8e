#pragma once
// Export and import of the spooler's settings as a property-list file, through the photo
// station's exchange code with the spooler's keys and its own dictionary name, creator and
// default name. Only the spooler's exported keys are taken from a file, each through its record's
// reader, and the imported records are validated before they are kept.

#include "platform/toolbox/FourCharCode.h"
#include "settings/SettingsExchange.h"

inline constexpr tSettingsFileIdentity kSpoolerSettingsFile{"Vorn-Processor v14 Prefs Dictionary", fourCC("KUVb"),
                                                            "Vorn-Processor v14 Pref on"};

inline constexpr const char* kSaveSpoolerPrefsTitle = "Save Preferences to File...";
inline constexpr const char* kSaveSpoolerPrefsPrompt = "Please Enter the Name of the Preference File to Save...";
inline constexpr const char* kLoadSpoolerPrefsPrompt = "Please Choose the Pref File to LOAD From...";
inline constexpr const char* kSpoolerPrefsExtension = "plist";

// Menu command 1008: asks where to save (in "VORN PREFERENCES FOLDER ƒ", named "Vorn-Processor
// v14 Pref on" and today's date), writes the file and shows where it was saved. False when the
// operator cancelled or the file could not be written (that is shown).
bool SaveSpoolerPreferencesToFile();

// Menu command 1009: asks for a file and imports it (LoadSpoolerPreferencesFile). False when the
// operator cancelled or nothing was imported.
bool LoadSpoolerPreferencesFromFile();

// Takes the file's settings into the store (skipped keys are shown in one message), then reads
// every record again, validated, and saves them, so that the running spooler and its store hold
// the same sound values. False when the file was not loaded; the settings are untouched then.
bool LoadSpoolerPreferencesFile(const std::filesystem::path& path, tSettingsImportReport* report = nullptr);
