#pragma once
// A folder choice of a settings record (tFolderFSSpec) as a panel shows it: the prompt that asks
// for it by the record's title, and the three labels of folder, volume and file server. A folder
// that cannot be found shows the names its stored alias keeps.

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

// What the folder's chooser asks: "Please Select " and the record's title, or `untitled` for a
// record without one.
std::string folderTitlePrompt(const tFolderFSSpec& folder, const std::string& untitled = {});

// Shows the labels in those static texts of the view, each where the view has it.
void showFolderLabels(TView& view, OSType folderText, OSType volumeText, OSType serverText,
                      const tFolderLabels& labels);
