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
// The record takes the folder the operator chose, and its alias is saved as chosen
// (SaveChosenFolderAlias): held until the window around the choice is confirmed, the record
// given its folder back when the choice is dropped.
OSErr holdChosenFolder(tFolderFSSpec& record, const tFolderFSSpec& chosen);
// Resolves the alias stored under the record's alias id: true with the record's volume, parent
// id and name replaced by the item found; false with the record untouched.
bool validateIfAliasHandle(tFolderFSSpec* folder);
