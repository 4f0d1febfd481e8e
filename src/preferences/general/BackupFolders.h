#pragma once
// The five backup destinations of a sitting: their alias ids and default folder names, and the
// check that, at start-up and before every backup run, makes a destination point to an existing
// folder: through its alias, by a search, or by creating its default folder beside the program.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

struct tBackupFilesStruct;

// "MASTER IMAGES FOLDER ƒ" for destination 1, "MASTER IMAGES FOLDER n ƒ" for 2 to 5 (Mac OS
// Roman); any other n gives the name of destination 1.
Str255 getDefaultBackupFolderName(short n);
// 4551 to 4555 for destinations 1 to 5; any other n gives 4551.
short getAliasIDforBackupFolder(short n);

// Points the record at its folder in the validated form (volume, the folder's own id, empty
// name, volume name), or, when the folder is neither found nor created, leaves it with folder
// id -9999 after telling the operator. Nothing for a null record.
void myNewValidateBackupFolder(tBackupFilesStruct* record, short n);
// Validates each backup destination 1 to 5 that the start-sitting settings switch on.
void validateBackupFolders();
