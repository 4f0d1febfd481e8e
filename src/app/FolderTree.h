#pragma once
// The folder tree beside the photo station: 17 folders, 8 in the application folder, 7 in the
// miscellaneous folder and 2 in the graphics folder, each created only when missing, every start,
// in a fixed order. A folder that cannot be made is reported and start-up goes on.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

#include <span>

// The folders of the tree that no other library declares (the rest live beside their users:
// FolderGlobals.h, AliasFiles.h, GraphicsFolder.h). Each in the folder form once made.
extern FSSpec gVornPrefsFSSpec;
extern FSSpec gSchoolDbFolderFSSpec;
extern FSSpec gFirmwareFolder;
extern FSSpec gChromaKeyItemsFolder;
extern FSSpec gExternalImageFolder;
extern FSSpec gCutOutFilesFSSpec;
extern FSSpec gStaticFilesFSSpec;

enum class tTreeParent { application, miscellaneous, graphics };

struct tTreeFolder {
    const char* name; // Mac OS Roman
    tTreeParent parent;
    FSSpec* reference;
};

// The 17 folders in the order they are created.
std::span<const tTreeFolder> folderTreeTable();

inline constexpr const char* kDatabaseFolderName = "VORN DATABASE FOLDER \xC4";
// The database folder's name in older installations; renamed on the first start.
inline constexpr const char* kOlderDatabaseFolderName = "VORN-X SCHOOL DATABASE FOLDER \xC4";

// The placeholder group photo files "Group Photo 1" to "Group Photo 3" made in the group photo
// folder once the tree is there.
inline constexpr short kStartupGroupPhotoFiles = 3;

// Creates what is missing of the tree inside the application folder (appvRefNum, appDirID) and
// points every reference at its folder. noErr, or the code of the last folder that failed (its
// reference, and those of the folders inside it, stay unset).
OSErr createFolderTree();

// Puts every reference of the tree back to unset (tests and a second start-up pass).
void resetFolderTreeReferences();
