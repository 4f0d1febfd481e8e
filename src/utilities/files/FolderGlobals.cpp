/*
 * Holds the folder locations as globals that start out unset, looks up the application folder's
 * volume and id, and can put everything back to unset. The look-up touches the application pair
 * and none of the folder specifications.
 */
#include "utilities/files/FolderGlobals.h"

#include "platform/files/DirectoryIds.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/program/ApplicationFolder.h"

FSSpec unsetFolderSpec() {
    FSSpec spec;
    spec.vRefNum = kUnsetVolumeRefNum;
    return spec;
}

SInt16 appvRefNum = kUnsetVolumeRefNum;
SInt32 appDirID = 0;

FSSpec gTemplateFSSpec = unsetFolderSpec();
FSSpec gTemplateFSSpec2 = unsetFolderSpec();
FSSpec gNodeFSSpec = unsetFolderSpec();
FSSpec gMiscellaneousFolder = unsetFolderSpec();
FSSpec gScriptFolder = unsetFolderSpec();
FSSpec gTestImagesFSSpec = unsetFolderSpec();

bool gUsedSpecialGetNumOfFiles = false;

OSErr locateApplicationFolder() {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // Both ids arrive in locals and are stored together after success, so a failed look-up leaves
    // the earlier pair as it was instead of a new volume with an old id.
    if (OSErr err = directoryIdForPath(applicationFolder(), &vRefNum, &dirID))
        return err;
    appvRefNum = vRefNum;
    appDirID = dirID;
    return noErr;
}

void resetFolderGlobals() {
    appvRefNum = kUnsetVolumeRefNum;
    appDirID = 0;
    gTemplateFSSpec = unsetFolderSpec();
    gTemplateFSSpec2 = unsetFolderSpec();
    gNodeFSSpec = unsetFolderSpec();
    gMiscellaneousFolder = unsetFolderSpec();
    gScriptFolder = unsetFolderSpec();
    gTestImagesFSSpec = unsetFolderSpec();
    gUsedSpecialGetNumOfFiles = false;
}
