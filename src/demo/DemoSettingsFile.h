#pragma once
// The settings file of the demo: a settings property list in the form the settings import reads
// (the root dictionary's one entry "Vorn-X v14 Prefs Dictionary", values as the store holds them,
// creator 'KUVz'). It carries only what the demo changes, so importing it leaves every other
// setting of the station as it was:
//   - the input: the camera hot folder, found at the given folder;
//   - the printer: print to file (type 17), JPEG pages into the given folder, the one printer
//     offered (the others' factory canvases name templates the demo does not carry);
//   - the messages: shown on screen, not only logged;
//   - the canvases of print to file: the demo canvases (DemoCanvases.h), the first one current;
//   - the default chroma-key settings: a key of the green-screen sample's backdrop
//     (DemoChromaKey.h).
// Each record starts from its factory values, so the file is the same on every station but for
// the two folders.

#include "platform/defaults/PropertyListFile.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>

struct tDemoSettingsFolders {
    std::filesystem::path hotFolder;    // must exist
    std::filesystem::path printedPages; // must exist
};

// The root dictionary of the settings file. noErr, or the code of the folder that cannot be
// recorded, with `why` (may be null) saying which and why.
OSErr makeDemoSettingsDictionary(const tDemoSettingsFolders& folders, tPropertyListDictionary* root,
                                 std::string* why = nullptr);

// Writes the settings file (XML, creator 'KUVz') unless a file is there already: the operator
// may have edited it. noErr or the code of the failure, with `why` as above.
OSErr writeDemoSettingsFileIfMissing(const std::filesystem::path& file, const tDemoSettingsFolders& folders,
                                     std::string* why = nullptr);
