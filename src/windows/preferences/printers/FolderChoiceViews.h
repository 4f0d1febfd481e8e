#pragma once
// A folder choice (tFolderFSSpec) in a panel: its labels 'fldr' and 'volu', and choosing another
// folder through the file dialogs. The chosen folder goes into the record at once; its alias is
// kept under the record's alias id until the preferences window is confirmed.

#include "platform/toolbox/MacTypes.h"
#include "settings/FolderRecords.h"

#include <string>

class TView;

// Shows the folder and its volume in the panel's 'fldr' and 'volu', where it has them.
void showFolderChoiceLabels(TView& panel, tFolderFSSpec& folder);
// The same in labels of other identifiers, for a panel's second folder.
void showFolderChoiceLabels(TView& panel, tFolderFSSpec& folder, OSType folderLabel, OSType volumeLabel);
// Asks for a folder with the prompt, starting at the record's folder (not at whatever folder a
// dialog showed last) and, when one is chosen, takes it into the record and keeps its alias; a
// chosen item that is no folder is said ("Not a Valid Folder"). True when the record took a folder.
bool chooseFolderChoice(const std::string& prompt, tFolderFSSpec& folder);
// The same with the file dialogs' prompt of that index.
bool chooseFolderChoice(short promptIndex, tFolderFSSpec& folder);
