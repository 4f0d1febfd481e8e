#pragma once
// The factory state every folder choice of the spooler's records starts from.

#include "settings/FolderRecords.h"

// All bytes zero, the folder unset (volume and folder id -9999), the alias id, and the flag
// that makes the default folder beside the application when the folder cannot be found.
void setUnsetSpoolerFolder(tFolderFSSpec& folder, SInt16 aliasID);
