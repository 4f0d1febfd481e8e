#pragma once
// A folder the operator chooses for a record that keeps it as {volume, own id}, a location with
// its volume's name, and an alias: the dialog opens at the folder chosen now, the record takes
// the new one at once and its alias is held until the window around it is confirmed
// (SaveChosenFolderAlias), as the start-up check would find it; Cancel gives the record its
// folder back. Shown through folderChoiceLabels (utilities/files/FolderLookup.h).

#include "platform/toolbox/MacTypes.h"

#include <functional>

struct tmyFSSpec;
class TView;

struct tFolderChoice {
    SInt16* volume;
    SInt32* folderID;
    tmyFSSpec* location; // the ordinary form and the volume's name
    short aliasID;
};

// Asks with prompt `promptIndex` of the file dialogs; false when the operator chose nothing or
// the choice names no folder (the record is then unchanged). `putBack` gives the record its
// folder back when the choice is dropped; by default the choice's three fields are put back.
bool chooseFolderFor(const tFolderChoice& choice, short promptIndex, std::function<void()> putBack = {});

// Shows the folder in the labels `folderLabel` and `volumeLabel` of `view`; a folder that still
// exists refreshes the location's ordinary form and volume name.
void showFolderChoice(TView& view, const tFolderChoice& choice, OSType folderLabel, OSType volumeLabel);
