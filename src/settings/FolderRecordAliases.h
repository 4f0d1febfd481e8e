#pragma once
// The alias records of the folder records that settings keep (tFolderFSSpec): stored and
// resolved under the record's own alias id, as utilities/aliases/AliasRecords.h does for a file
// specification. Here because the settings library sits above the utilities.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "settings/FolderRecords.h"

// The file specification of the folder the record names (its volume, parent id and name).
FSSpec folderRecordSpec(const tFolderFSSpec& folder);

// Stores the alias of the folder the record names (its volume, parent id and name) under the
// record's alias id; the codes of SaveFSSpecAsAliasHandle(FSSpec*, short).
OSErr SaveFSSpecAsAliasHandle(tFolderFSSpec* folder);
// The same for a folder the operator chose (SaveChosenFolderAlias: kept until a settings window
// around the choice is confirmed).
OSErr SaveChosenFolderAlias(tFolderFSSpec* folder);
// Resolves the alias stored under the record's alias id: true with the record's volume, parent
// id and name replaced by the item found; false with the record untouched.
bool validateIfAliasHandle(tFolderFSSpec* folder);
