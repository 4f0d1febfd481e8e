#pragma once
// The files of the user's Preferences folder, which here is the settings folder of the user
// defaults ($XDG_CONFIG_HOME/vorn/): the older settings file's document and the file that keeps
// the system print settings.

#include "platform/toolbox/MacTypes.h"
#include "utilities/files/FileObject.h"

#include <filesystem>
#include <memory>

inline constexpr const char* kChooserPrefFileName = "org.vorn.Vorn-X.ChooserPrefFile";
inline constexpr OSType kPreferenceFileType = fourCC("pref");

// The settings file of the preference document. No program attaches a preference behaviour, so
// there is never a document: always null, and callers use their own files.
CFileObject* GetPreferenceFile();

// The Preferences folder, created when missing; empty when there is no configuration folder or
// it cannot be created.
std::filesystem::path preferencesFolder();

// The file of the system print settings (type 'pref', the program's creator), created when
// missing; the result of the creation is printed to the standard output as
// "create file error: %d" (an existing file gives dupFNErr and is reused). Never null: without a
// Preferences folder the file object names no file, so opening it fails.
std::unique_ptr<CFileObject> GetChooserPrinterPrefFile();
