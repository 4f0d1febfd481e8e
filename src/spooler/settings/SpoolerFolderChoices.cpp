/*
 * Blanks a folder choice first, since doing so later would wipe the fields set.
 */
#include "spooler/settings/SpoolerFolderChoices.h"

void setUnsetSpoolerFolder(tFolderFSSpec& folder, SInt16 aliasID) {
    folder = tFolderFSSpec{};
    folder.volume = kUnsetFolderVolume;
    folder.parent = kUnsetFolderVolume;
    folder.aliasID = aliasID;
    folder.createDefault = 1;
}
