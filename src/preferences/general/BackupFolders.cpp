/*
 * Makes each switched-on backup destination point to a folder in three attempts, each made only
 * when the one before fails: the alias kept under the destination's id, a search from the stored
 * volume and folder id, and creation of the default folder. The result goes straight into the
 * destination's settings record.
 */
#include "preferences/general/BackupFolders.h"

#include "preferences/general/StartSittingSettings.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/startup/WorkFolders.h"

#include <string>

namespace {

constexpr short kFirstBackupAliasID = 4551;

bool isDestinationNumber(short n) { return n >= 1 && n <= kBackupDestinationCount; }

// The validated form: the folder's own volume and id in the directory field, and no name (a
// backup disk mounted on the folder is that disk's root, not the parent's volume's).
void takeValidatedForm(tmyFSSpec& folder) { folder.fsSpec = folderInsideOrNone(folder.fsSpec); }

} // namespace

Str255 getDefaultBackupFolderName(short n) {
    // Destination 1 takes this branch too, so its folder carries no number.
    if (n < 2 || n > kBackupDestinationCount)
        return Str255("MASTER IMAGES FOLDER \xC4");
    return Str255("MASTER IMAGES FOLDER " + std::to_string(n) + " \xC4");
}

short getAliasIDforBackupFolder(short n) {
    // Destination 3 gives 4551 + 3 - 1 = 4553.
    return isDestinationNumber(n) ? short(kFirstBackupAliasID + n - 1) : kFirstBackupAliasID;
}

void myNewValidateBackupFolder(tBackupFilesStruct* record, short n) {
    if (record == nullptr)
        return;
    tmyFSSpec& folder = record->folder;
    // The alias is resolved into a copy, so when it fails the search below still starts from the
    // record's own volume and id.
    FSSpec resolved = folder.fsSpec;
    if (validateIfAliasHandle(&resolved, getAliasIDforBackupFolder(n))) {
        folder.fsSpec = resolved;
        takeValidatedForm(folder);
        return;
    }
    SInt16 foundVolume = folder.fsSpec.vRefNum;
    if (AttemptToFindFolder(folder.fsSpec.vRefNum, &folder.fsSpec.parID, &folder, foundVolume)) {
        folder.fsSpec.vRefNum = foundVolume;
        return;
    }
    const std::string label = "MASTER IMAGES FOLDER [Backup Folder " + std::to_string(n) + "]";
    SInt16 volume = folder.fsSpec.vRefNum;
    SInt32 folderID = folder.fsSpec.parID;
    // Of the values passed here only the folder is read afterwards; the volume and id are local
    // copies.
    AttemptToCreateDefaultFolder(record->createDefaultFolder != 0, volume, folderID, &folder,
                                 getDefaultBackupFolderName(n), Str255(label));
    takeValidatedForm(folder);
}

void validateBackupFolders() {
    for (short n = 1; n <= kBackupDestinationCount; ++n)
        if (isBackupDestinationOn(n))
            myNewValidateBackupFolder(getMyBackUpPrefs(n), n);
}
