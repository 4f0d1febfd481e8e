#pragma once
// Export and import of all packages, with the canvases and media settings they point to, as a
// property-list file whose root holds one dictionary under "Vorn v14 Packages Dictionary".

#include "platform/defaults/PropertyListFile.h"
#include "platform/toolbox/MacTypes.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kPackagesDictionaryKey = "Vorn v14 Packages Dictionary";

// The root dictionary: the header, every package from 1 to the header's count (none is left
// out, however many there are), "OutputCanvases NN" and "mediaPrefs N" of types 1 to 44, each
// only where the store holds it.
tPropertyListDictionary CopyPackagePreferencesToDictionary();

// Writes the export dictionary to the file atomically with creator 'KUVz'; a failure is shown
// through the message path and returned.
OSErr SaveToNewPackagePreferencesFile(const std::filesystem::path& file);

// "Vorn v14 Packages on YYYY-MM-DD" of the local date (the save dialog adds ".plist").
std::string defaultPackagesFileName(std::time_t now = std::time(nullptr));

// The export command: asks where to save (the settings export's default folder, the name above),
// writes there and, only when the file was written, shows "Preference File Saved at:" and the
// path. userCanceledErr when the operator cancelled; nothing is written then.
OSErr SaveToNewPackagePreferencesFile();

struct tPackageImportReport {
    std::vector<std::string> imported;
    // Each skipped key with the reason.
    std::vector<std::string> skipped;
};

// Stores the keys of a packages dictionary that this program knows and whose values are sound:
// the header, packages 1 to 32767, canvases as arrays of 40 byte blocks and media settings as
// byte blocks of types 1 to 44. Everything else is skipped and listed. One synchronise at the end.
tPackageImportReport importPackageDictionary(const tPropertyListDictionary& packages);

// Whether the file is an older resource-format settings file: of type 'pref', or holding a
// resource fork.
bool isOlderSettingsFile(const std::filesystem::path& file);

// Imports a file; a foreign creator code only warns. A property list needs the packages
// dictionary (false without it); skipped keys are shown in one message. A file that is no
// property list but an older settings file gives its packages and canvases
// (copyPackageResourceFromFile2File, whose answer is returned); any other file answers false.
bool LoadFromNewPackagesPreferencesFile(const std::filesystem::path& file, tPackageImportReport* report = nullptr);
// The import command: asks for one file in the settings export's default folder and imports it;
// false when the operator cancelled.
bool LoadFromNewPackagesPreferencesFile();
