/*
 * Lets the operator pick a folder for a record and shows the folder a record holds. Both functions
 * reach the record through the pointers in tFolderChoice, so they write straight into it.
 * chooseFolderFor changes it at once and hands over a way back along with the alias.
 */
#include "windows/preferences/input/FolderChoice.h"

#include "platform/files/DirectoryIds.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/startup/WorkFolders.h"

bool chooseFolderFor(const tFolderChoice& choice, short promptIndex, std::function<void()> putBack) {
    std::filesystem::path start;
    // An empty start path stands for no usable current folder, either none chosen or one that no
    // longer gives a path.
    if (*choice.folderID != kNoFolderDirID && pathForDirectoryId(*choice.volume, *choice.folderID, &start) != noErr)
        start.clear();
    const tFileDialogAnswer chosen = chooseFolder(promptIndex, start);
    SInt16 volume = 0;
    SInt32 folderID = 0;
    FSSpec ordinary;
    // Everything that can refuse the choice is checked before the record is touched, so a false
    // result leaves it unchanged.
    if (!chosen || directoryIdForPath(*chosen, &volume, &folderID) != noErr ||
        GetFolderFSSpec(volume, folderID, &ordinary) != noErr)
        return false;
    // Dropped with the window's Cancel (or the panel's Revert), the record gets its folder back.
    if (!putBack)
        putBack = [choice, volume = *choice.volume, folderID = *choice.folderID, location = *choice.location] {
            *choice.volume = volume;
            *choice.folderID = folderID;
            *choice.location = location;
        };
    *choice.volume = volume;
    *choice.folderID = folderID;
    choice.location->fsSpec = ordinary;
    Str255 name;
    Str63 volumeName;
    (void)getFolderName(volume, folderID, name, volumeName);
    choice.location->volumeName = Str31(volumeName.text());
    (void)SaveChosenFolderAlias(&choice.location->fsSpec, choice.aliasID, std::move(putBack));
    return true;
}

void showFolderChoice(TView& view, const tFolderChoice& choice, OSType folderLabel, OSType volumeLabel) {
    const tFolderChoiceLabels labels =
        folderChoiceLabels(*choice.volume, *choice.folderID, choice.location->volumeName);
    // Showing also writes to the record. When the folder is not found, the stored volume name is
    // kept and still serves for the labels.
    if (labels.found) {
        FSSpec ordinary;
        if (GetFolderFSSpec(*choice.volume, *choice.folderID, &ordinary) == noErr)
            choice.location->fsSpec = ordinary;
        choice.location->volumeName = Str31(labels.volume.text());
    }
    if (auto* folder = findSubViewAs<TStaticText>(view, folderLabel))
        folder->SetText(labels.folder.toUtf8());
    if (auto* volume = findSubViewAs<TStaticText>(view, volumeLabel))
        volume->SetText(labels.volume.toUtf8());
}
