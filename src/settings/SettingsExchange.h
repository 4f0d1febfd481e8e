#pragma once
// Export and import of the whole settings store as a property-list file whose root holds one
// dictionary under "Vorn-X v14 Prefs Dictionary" (each program's own name: settingsFileIdentity).
// Only keys of the export key set travel, in both directions, and an imported value is stored
// only when its record (or, for a key whose owner has not registered it, the key table's length
// and kind) accepts it. The file dialogs belong to the framework: these functions take the path
// the operator chose.

#include "platform/defaults/PropertyListFile.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kPrefsDictionaryKey = "Vorn-X v14 Prefs Dictionary";
inline constexpr OSType kSettingsFileCreator = fourCC("KUVz");
// Asked when an imported file carries another creator code: item 1 imports all the same.
inline constexpr short kForeignSettingsFileAlert = 1026;
inline constexpr short kForeignSettingsFileImportItem = 1;
// Shown after an import: item 1 ends the program at once.
inline constexpr short kSettingsImportedAlert = 1025;
inline constexpr short kSettingsImportedQuitItem = 1;

// What tells one program's settings files from the other's: the entry of the root dictionary, the
// creator code and the default file name before its date. Both programs share the rest.
struct tSettingsFileIdentity {
    std::string_view dictionaryKey;
    OSType creator = 0;
    std::string_view defaultNamePrefix;
};
inline constexpr tSettingsFileIdentity kPhotoStationSettingsFile{kPrefsDictionaryKey, kSettingsFileCreator,
                                                                 "Vorn-X v14 Pref on"};
// The identity in force: the photo station's unless the program's wiring installed its own.
extern vorn::Installed<const tSettingsFileIdentity*> gSettingsFileIdentity;
const tSettingsFileIdentity& settingsFileIdentity();

// The identity's default name with " YYYY-MM-DD" of the local date, "Vorn-X v14 Pref on
// YYYY-MM-DD" for the photo station (the save dialog adds ".plist").
std::string defaultPreferencesFileName(std::time_t now = std::time(nullptr));
// "VORN PREFERENCES FOLDER ƒ" in the application folder.
std::filesystem::path defaultPreferencesFolder();

// Whether the stored key travels in an exported file (and is taken from an imported one).
bool isSettingsExportKey(std::string_view storedKey);

// The root dictionary: the export keys the store holds, in a dictionary of settings.
tPropertyListDictionary CopyUserPreferencesToDictionary();

// Sets the creator code of an existing file; noErr or the failure's code.
OSErr WriteNSHFSCreatorCode(const std::filesystem::path& path, OSType creator);

// Writes the export file atomically with the identity's creator ('KUVz'). A failure is shown through the message
// path and returned; with `confirm`, success shows "Preference File Saved at:" and the path.
// Nothing claims success for a file that was not written.
OSErr SaveToNewPreferencesFile(const std::filesystem::path& path, bool confirm = false);

struct tSettingsImportReport {
    std::vector<std::string> stored;
    std::vector<std::string> skipped; // each skipped key with the reason
    bool saved = true;                // false when the store could not be written out
};

// Copies the keys of a dictionary of settings into the store: a key outside the export key set
// or with an unsound value is skipped; without `force` a key the store holds stays as it is.
// One synchronise at the end when anything was stored. Skipped keys are listed in the report only.
tSettingsImportReport CopyToUserDefaultsObjectForAllKeys(const tPropertyListDictionary& settings, bool force);
// The one key, on the same terms; true when the dictionary had the key and it was stored (or,
// without force, was already stored). `why` gets the reason of a refusal.
bool CopyToUserDefaultsObjectForKey(const tPropertyListDictionary& settings, std::string_view key, bool force,
                                    std::string* why = nullptr);

// The dictionary of settings of a root dictionary; null when it lacks one.
const tPropertyListDictionary* settingsDictionaryOf(const tPropertyListDictionary& root);

// Loads every key of the file into the store (see CopyToUserDefaultsObjectForAllKeys). False when
// the file is missing or is no property list with a dictionary of settings, or when it carries
// another creator and the operator does not confirm (alert 1026), or when the store could not be
// written out (a full or locked settings folder). A file refused is said in a window with its
// name and why; skipped keys are shown in one message. The records in memory are not touched.
bool LoadFromNewPreferencesFile2(const std::filesystem::path& path, bool force,
                                 tSettingsImportReport* report = nullptr);

// The import command after the open dialog: loads the file, reads the imported values into memory
// (so that going on keeps them) and shows alert 1025, whose first item ends the program.
bool LoadFromNewPreferencesFile(const std::filesystem::path& path, tSettingsImportReport* report = nullptr);

// What ends the program when the operator answers alert 1025 with its first item; the application
// installs it. Without one the request is only recorded.
extern vorn::Installed<std::function<void()>> gSettingsImportQuitHook;
// Whether an import asked the program to end since the last reset.
bool settingsImportQuitRequested();
void resetSettingsImportQuitRequest();
