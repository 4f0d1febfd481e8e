#pragma once
// The spooler's settings in its own user defaults ("vorn-processor"): its key table, the
// registration of its records with the settings store, and the reading and saving of them all.
// The store's passes and registry are the photo station's; only the keys are the spooler's.

#include "settings/SettingsKeyTable.h"

#include <span>
#include <string_view>

inline constexpr std::string_view kSpoolerPrintServerKey = "printServerPref";
inline constexpr std::string_view kSpoolerPrintToFileSetPrefix = "PrintToFileSet ";
// The records the older spooler kept in memory only, so that the operator's edits outlive a
// restart.
inline constexpr std::string_view kSpoolerPrintToFileKey = "PrintToFilePref";
inline constexpr std::string_view kSpoolerProcessedJobsKey = "ProcessedJobsPref";
inline constexpr std::string_view kSpoolerPrintToCDSetKey = "PrintToCDSetPref";

// Every key the spooler keeps, in the order of its passes.
std::span<const tSettingsKeyInfo> spoolerSettingsKeyTable();

// Registers the print-server record, the four sets, the print-to-file, processed-jobs and
// print-to-CD records with the registry (under the spooler's key table, which must be in force).
void registerSpoolerSettingsRecords();

// Makes the settings store the spooler's: its key table and its records (its settings-file
// identity is installed by the processor's wiring).
void useSpoolerSettingsStore();

// Factory values for every record of the spooler.
void mySetAllDefaults();
// Factory values, then every stored record read and validated; a missing key keeps the factory
// values, a refused one is reported and keeps them too.
void myNewReadPreferences();
// Every record stored under its key, then one synchronise.
void myNewSavePreferences();

// The spooler's start of its settings: the store made the spooler's, the settings read and saved
// once, so that the store holds every key from the first start on.
void startSpoolerSettings();
