#pragma once
// The settings at start-up: the factory pass that begins every read of the settings, the
// migration of canvases and media settings from an older resource-format settings file, the
// import of such a file's packages and canvases, and the photo station's start of the settings.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>

// The older settings file the factory pass takes canvases and media settings from: an optional
// file in the application folder. The program ships none, so every printer normally keeps its
// built-in factory canvases.
std::filesystem::path factoryOlderSettingsFile();

// What the factory pass does after every registered record has its factory values: the current
// printer type 0 becomes 1, every canvas table is marked as changed, the older file's canvases
// and media settings are taken (the file opened at most once), then the factory property list
// in force fills the keys the store lacks.
void completeFactoryPass();
// The whole factory pass: every registered record its factory values, then completeFactoryPass.
void setAllMyDefaults();

// Every printer type's canvases and media settings from the factory older file, opened once.
// True when the file was there and opened.
bool doAllPrinterFactorySettings();
// One type's canvases and media settings from the factory older file; true when it opened.
bool copyPrinterCanvasesFromPrefFile(short printerType);

// Imports an older settings file's packages, canvases and media settings. Every package present
// (resources 7001 to 7999, in id order) is read before anything is replaced; the packages are
// renumbered from 1 and the count is the number imported. A file without a sound package keeps
// the packages of the store. False, with a message, when the file does not exist or does not
// open; nothing is changed then. False as well when the store could not save the import.
bool copyPackageResourceFromFile2File(const std::filesystem::path& file);

// The photo station's start of the settings: registers every record, loads the factory property
// list once and reads the settings (with the factory pass its wiring installed).
void startSettings();
