#pragma once
// A folder choice of a settings record (tFolderFSSpec) as a panel shows and changes it: the folder
// asked for with the record's title as the prompt, and the three labels of folder, volume and
// file server. A folder that cannot be found shows the names its stored alias keeps.

#include "settings/FolderRecords.h"

#include <string>

class TView;

struct tFolderLabels {
    std::string folder; // UTF-8
    std::string volume;
    std::string server;
};

// The labels of the folder (a folder chosen in the open window: as its held alias has it).
tFolderLabels folderChoiceLabels(tFolderFSSpec& folder);

// Asks for a folder ("Please Select " and the record's title); true with the record's location
// and volume name set to the chosen folder, false, the record untouched, when the operator
// cancelled or the folder cannot be named.
bool chooseFolderChoice(tFolderFSSpec& folder);

// Shows the labels in those static texts of the view, each where the view has it.
void showFolderLabels(TView& view, OSType folderText, OSType volumeText, OSType serverText,
                      const tFolderLabels& labels);
