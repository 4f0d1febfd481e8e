/*
 * Checks the work folders one after another and repairs the settings records of those that cannot
 * be found. Each check works on a reference into the preferences, so a replaced folder is in the
 * settings at once. The upload, print-to-file and log checks share two helpers: one points a
 * record at a known folder, the other first finds or makes a default folder in the application
 * folder.
 */
#include "app/StartupFolderValidation.h"

#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/BackupFolders.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/LogFileSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "settings/FolderRecordAliases.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/startup/WorkFolders.h"

namespace {

// Points the record at the folder (volume, own id) and saves its alias; false when the folder's
// location cannot be made.
bool takeFolder(tFolderFSSpec* record, SInt16 volume, SInt32 folderID) {
    FSSpec ordinary;
    if (GetFolderFSSpec(volume, folderID, &ordinary) != noErr)
        return false;
    record->volume = ordinary.vRefNum;
    record->parent = ordinary.parID;
    record->name = ordinary.name;
    Str255 volumeName;
    // A volume name that cannot be read leaves the old one in the record; the folder is taken all
    // the same.
    if (GetVolumeNameFromVRefNum(volumeName, ordinary.vRefNum) == noErr)
        record->volumeName = Str31::fromPascal(volumeName);
    // Comes last, because the alias is saved from the record and needs the new volume, parent and
    // name.
    SaveFSSpecAsAliasHandle(record);
    return true;
}

// The folder of that name in the application folder, made when missing.
bool takeDefaultFolder(tFolderFSSpec* record, const char* name) {
    FSSpec made;
    // On success made.parID is used as the folder's own id, not its parent's, so a value of 0 or
    // below cannot be taken.
    if (createNewFolder(Str255(name), appvRefNum, appDirID, &made) != noErr || made.parID <= 0)
        return false;
    return takeFolder(record, made.vRefNum, made.parID);
}

} // namespace

// With the default flag at 0, an unresolved folder stays as it is and the operator is not told.
void validateUploadFolder() {
    tFolderFSSpec& folder = getMyInternetUploadPrefs()->uploadFolder;
    if (!validateIfAliasHandle(&folder) && folder.createDefault != 0)
        takeDefaultFolder(&folder, kUploadFolderDefaultName);
}

void validatePrintToFileFolder() {
    showStartupStatus(Str255("Looking for Print-to-File Folders\xC9"));
    tFolderFSSpec& folder = getMyPrintToFilePrefs()->folder;
    if (validateIfAliasHandle(&folder))
        return;
    // A default folder that cannot be made is not reported; the message belongs only to the case
    // with the flag off.
    if (folder.createDefault != 0)
        takeDefaultFolder(&folder, kPrintToFileFolderDefaultName);
    else
        tellKeptFolderMissing(kPrintToFileFolderMissingMessage, folder.aliasID, folder.volumeName.text(),
                              folder.name.text());
}

void validateLogFolder() {
    tFolderFSSpec& folder = getMyLogFilePrefs()->logFolder;
    // The application folder is located only after the alias has failed, and must be found before
    // its volume and id are used.
    if (!validateIfAliasHandle(&folder) && locateApplicationFolder() == noErr)
        takeFolder(&folder, appvRefNum, appDirID);
}

void validateFoldersAtStartup() {
    showStartupStatus(Str255("Validating Folders\xC9"));
    validateSpoolFolderAtStartup();
    validateBackupFolders();
    showStartupStatus(Str255("Looking for Special Images Folder\xC9"));
    validateSittingFolders();
    validateUploadFolder();
    validatePrintToFileFolder();
    validateLogFolder();
}
