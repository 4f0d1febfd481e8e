#pragma once
// Export and import of all packages, with the canvases and media settings they point to, as a
// property-list file whose root holds one dictionary under "Vorn v14 Packages Dictionary".

#include "platform/defaults/PropertyListFile.h"
#include "platform/toolbox/MacTypes.h"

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

struct tPackageImportReport {
    std::vector<std::string> imported;
    // Each skipped key with the reason.
    std::vector<std::string> skipped;
};

// Stores the keys of a packages dictionary that this program knows and whose values are sound:
// the header, packages 1 to 32767, canvases as arrays of 40 byte blocks and media settings as
// byte blocks of types 1 to 44. Everything else is skipped and listed. One synchronise at the end.
tPackageImportReport importPackageDictionary(const tPropertyListDictionary& packages);

// Imports a file: false when it cannot be read as a property list (an older resource-format
// settings file is not taken here) or lacks the packages dictionary; a foreign creator code only
// warns. Skipped keys are shown in one message.
bool LoadFromNewPackagesPreferencesFile(const std::filesystem::path& file, tPackageImportReport* report = nullptr);
