/*
 * Walks one fixed table to find or create the station's folders, storing each result in the global
 * the row points to. Parent folders are looked up through those same globals, so a row succeeds
 * only after its parent's row has. A failed row leaves its reference unset and the walk goes on;
 * the placeholder group photos follow if their folder was made. appvRefNum and appDirID have to be
 * set before createFolderTree runs.
 */
#include "app/FolderTree.h"

#include "layout/drawing/GroupPhotoPlaceholder.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/files/FileOperations.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "utilities/aliases/AliasFiles.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/startup/WorkFolders.h"

#include <array>

// These begin unset, which clearCrashLeftovers takes as a folder to skip.
FSSpec gVornPrefsFSSpec = unsetFolderSpec();
FSSpec gSchoolDbFolderFSSpec = unsetFolderSpec();
FSSpec gFirmwareFolder = unsetFolderSpec();
FSSpec gChromaKeyItemsFolder = unsetFolderSpec();
FSSpec gExternalImageFolder = unsetFolderSpec();
FSSpec gCutOutFilesFSSpec = unsetFolderSpec();
FSSpec gStaticFilesFSSpec = unsetFolderSpec();

namespace {

// A parent's row has to stand before the rows inside it, as the miscellaneous folder does before
// its seven and the graphics folder before its two. The size is written out: with a row removed
// and 17 kept, the last entry would hold null pointers, which the loops dereference.
const std::array<tTreeFolder, 17> kTree{{
    {"NODES FOLDER \xC4", tTreeParent::application, &gNodeFSSpec},
    {"TEMPLATES FOLDER \xC4", tTreeParent::application, &gTemplateFSSpec},
    {"CHROMAKEY TEMPLATES FOLDER \xC4", tTreeParent::application, &gTemplateFSSpec2},
    {"TEST IMAGES FOLDER \xC4", tTreeParent::application, &gTestImagesFSSpec},
    {"VORN PREFERENCES FOLDER \xC4", tTreeParent::application, &gVornPrefsFSSpec},
    {kDatabaseFolderName, tTreeParent::application, &gSchoolDbFolderFSSpec},
    {"VORN MISCELLANEOUS FOLDER \xC4", tTreeParent::application, &gMiscellaneousFolder},
    {"VORN IMAGE EDITOR FOLDER \xC4", tTreeParent::miscellaneous, &gImageEditorFolder},
    {"VORN FIRMWARE FOLDER \xC4", tTreeParent::miscellaneous, &gFirmwareFolder},
    {"VORN CHROMAKEY FOLDER \xC4", tTreeParent::miscellaneous, &gChromaKeyItemsFolder},
    {"VORN BACKUP APP FOLDER \xC4", tTreeParent::miscellaneous, &gBackupAppFolder},
    {"VORN SCRIPTS FOLDER \xC4", tTreeParent::miscellaneous, &gScriptFolder},
    {"VORN LOGOS FOLDER \xC4", tTreeParent::miscellaneous, &gExternalImageFolder},
    {"VORN CAMERA APP FOLDER \xC4", tTreeParent::miscellaneous, &gCameraAppFSSpec},
    {kGraphicsFolderName, tTreeParent::application, &gOverlayFilesFSSpec},
    {"CUT-OUT FILES", tTreeParent::graphics, &gCutOutFilesFSSpec},
    {"GROUP PHOTO FILES", tTreeParent::graphics, &gStaticFilesFSSpec},
}};

// The folder (volume, own id) that holds the folders of that parent; false while it is unset.
bool parentFolder(tTreeParent parent, SInt16& volume, SInt32& folder) {
    switch (parent) {
    case tTreeParent::application:
        volume = appvRefNum;
        folder = appDirID;
        return appDirID != 0 && appvRefNum != kUnsetVolumeRefNum;
    case tTreeParent::miscellaneous:
        volume = gMiscellaneousFolder.vRefNum;
        folder = gMiscellaneousFolder.parID;
        // createFolderTree clears a reference just before trying its row, so a parent that failed
        // in this pass is seen as unset here, even if an earlier pass had made it.
        return !isUnsetFolderSpec(gMiscellaneousFolder) && folder > 0;
    case tTreeParent::graphics:
        volume = gOverlayFilesFSSpec.vRefNum;
        folder = gOverlayFilesFSSpec.parID;
        return !isUnsetFolderSpec(gOverlayFilesFSSpec) && folder > 0;
    }
    return false;
}

// An older installation's database folder takes the current name, keeping its contents.
void renameOlderDatabaseFolder() {
    // Has to run before the database row creates its folder: once the current name exists, the
    // check below returns and the older folder keeps its name. With both present, neither is
    // touched.
    const Str255 current(kDatabaseFolderName);
    const Str255 older(kOlderDatabaseFolderName);
    if (FindFolderByName(appvRefNum, appDirID, current) != 0 || FindFolderByName(appvRefNum, appDirID, older) == 0)
        return;
    const FSSpec olderSpec{appvRefNum, appDirID, Str63(older.text())};
    // When the rename fails the current folder is made new, and the older one stays for the
    // operator to move by hand.
    (void)FSpRename(&olderSpec, current);
}

} // namespace

std::span<const tTreeFolder> folderTreeTable() { return kTree; }

OSErr createFolderTree() {
    OSErr result = noErr;
    for (const tTreeFolder& folder : kTree) {
        if (folder.reference == &gNodeFSSpec)
            showStartupStatus(Str255("Initializing Nodes Folder\xC9"));
        else if (folder.reference == &gTemplateFSSpec)
            showStartupStatus(Str255("Initializing Templates Folder\xC9"));
        else if (folder.reference == &gSchoolDbFolderFSSpec)
            renameOlderDatabaseFolder();

        *folder.reference = unsetFolderSpec();
        SInt16 volume = 0;
        SInt32 parent = 0;
        // The folders inside a failed parent end here too: without the miscellaneous folder, its
        // seven rows each give dirNFErr and stay unset.
        if (!parentFolder(folder.parent, volume, parent)) {
            result = dirNFErr;
            continue;
        }
        FSSpec made;
        const OSErr err = createNewFolder(Str255(folder.name), volume, parent, &made);
        // A file in the folder's place (-1) is no folder: the reference stays unset.
        if (err != noErr || made.parID <= 0) {
            // When a file holds the name, err can be noErr although no folder was had, so a code
            // is supplied here.
            result = err != noErr ? err : OSErr(dupFNErr);
            continue;
        }
        *folder.reference = made;
    }
    // The group photo slots of a new installation find a picture to show.
    if (!isUnsetFolderSpec(gStaticFilesFSSpec))
        for (short number = 1; number <= kStartupGroupPhotoFiles; ++number)
            if (const OSErr err = createGroupPhotoFile(gStaticFilesFSSpec, number); err != noErr)
                result = err;
    // A later success does not clear an earlier failure, but a later failure replaces it,
    // including one from a placeholder photo.
    return result;
}

// Clears the globals only; the folders on disk stay as they are.
void resetFolderTreeReferences() {
    for (const tTreeFolder& folder : kTree)
        *folder.reference = unsetFolderSpec();
}
