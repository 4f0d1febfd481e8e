#pragma once
// The folder locations the start-up sequence sets: the folder that holds the application and
// the folders of the tree beside it, each in the folder form (the directory field holds the
// folder's own id). Until set, each is unset: volume kUnsetVolumeRefNum.

#include "platform/files/FileTypes.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/MacTypes.h"

extern SInt16 appvRefNum;
extern SInt32 appDirID;

extern FSSpec gTemplateFSSpec;      // templates folder
extern FSSpec gTemplateFSSpec2;     // chroma-key templates folder
extern FSSpec gNodeFSSpec;          // node-definition folder
extern FSSpec gMiscellaneousFolder; // miscellaneous folder
extern FSSpec gScriptFolder;        // scripts folder (in the miscellaneous folder)
extern FSSpec gTestImagesFSSpec;    // test images folder (sample pictures of the designer)

// Set once GetSpecialNumberOfFiles has been used.
extern bool gUsedSpecialGetNumOfFiles;

// A folder specification that is not set.
FSSpec unsetFolderSpec();
inline bool isUnsetFolderSpec(const FSSpec& spec) { return spec.vRefNum == kUnsetVolumeRefNum; }

// Points appvRefNum and appDirID at the run-data folder that plays the part of the folder
// holding the application (utilities/program/ApplicationFolder.h); the platform code of the look-up.
OSErr locateApplicationFolder();

// Puts every location back to unset and clears the flag (tests).
void resetFolderGlobals();
