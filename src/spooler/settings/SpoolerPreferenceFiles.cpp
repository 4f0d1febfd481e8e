/*
 * Connects the file dialogs to the export and import of settings. A cancelled dialog ends either
 * command before any file is touched.
 */
#include "spooler/settings/SpoolerPreferenceFiles.h"

#include "platform/framework/FileDialogs.h"
#include "spooler/settings/SpoolerSettingsStore.h"

bool SaveSpoolerPreferencesToFile() {
    tSaveFileRequest request;
    request.title = kSaveSpoolerPrefsTitle;
    request.prompt = kSaveSpoolerPrefsPrompt;
    request.startFolder = defaultPreferencesFolder();
    request.proposedName = defaultPreferencesFileName();
    request.requiredExtension = kSpoolerPrefsExtension;
    const tFileDialogAnswer path = chooseWhereToSave(request);
    if (!path)
        return false;
    // Any result other than noErr is reported to the caller as false, just like a cancel.
    return SaveToNewPreferencesFile(*path, true) == noErr;
}

bool LoadSpoolerPreferencesFromFile() {
    tOpenFileRequest request;
    request.prompt = kLoadSpoolerPrefsPrompt;
    request.startFolder = defaultPreferencesFolder();
    const tFileDialogAnswer path = chooseFileToOpen(request);
    if (!path)
        return false;
    return LoadSpoolerPreferencesFile(*path);
}

bool LoadSpoolerPreferencesFile(const std::filesystem::path& path, tSettingsImportReport* report) {
    if (!LoadFromNewPreferencesFile2(path, true, report))
        return false;
    // The order matters: reading brings the imported values from the store into memory, validated,
    // and saving first would overwrite them with the old ones.
    myNewReadPreferences();
    myNewSavePreferences();
    return true;
}
