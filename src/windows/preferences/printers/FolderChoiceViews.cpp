/*
 * Shows a folder record as two label texts and replaces it through the folder dialog. The choice
 * is tried on a copy, and the caller's record is handed on only once the copy has been accepted,
 * so cancelling or picking something unusable leaves it alone.
 */
#include "windows/preferences/printers/FolderChoiceViews.h"

#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/FolderChoiceLabels.h"
#include "settings/FolderRecordAliases.h"
#include "utilities/operator/UserMessages.h"

void showFolderChoiceLabels(TView& panel, tFolderFSSpec& folder) {
    showFolderChoiceLabels(panel, folder, fourCC("fldr"), fourCC("volu"));
}

void showFolderChoiceLabels(TView& panel, tFolderFSSpec& folder, OSType folderLabel, OSType volumeLabel) {
    const tFolderChoiceLabels labels = folderRecordLabels(folder);
    // The two labels are looked up separately, so a panel with just one of them still gets its
    // text.
    if (auto* name = findSubViewAs<TStaticText>(panel, folderLabel))
        name->SetText(labels.folder.toUtf8());
    if (auto* volume = findSubViewAs<TStaticText>(panel, volumeLabel))
        volume->SetText(labels.volume.toUtf8());
}

bool chooseFolderChoice(short promptIndex, tFolderFSSpec& folder) {
    return chooseFolderChoice(fileDialogPrompt(promptIndex), folder);
}

bool chooseFolderChoice(const std::string& prompt, tFolderFSSpec& folder) {
    tOpenFileRequest request;
    request.kind = FileDialogKind::folder;
    request.prompt = prompt;
    // A record that yields no path gives the dialog an empty start folder.
    request.startFolder = folderChoicePath(folder).value_or(std::filesystem::path());
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    if (!chosen)
        return false;
    tFolderFSSpec taken = folder;
    if (!takeChosenFolder(*chosen, taken)) {
        DisplayFailureMessage("Not a Valid Folder");
        return false;
    }
    (void)holdChosenFolder(folder, taken);
    return true;
}
