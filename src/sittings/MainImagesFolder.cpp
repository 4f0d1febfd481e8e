/*
 * Packs a volume and a folder id into a file specification and turns such a specification back
 * into a path, reading its volume and directory fields and ignoring its name.
 */
#include "sittings/MainImagesFolder.h"

#include "platform/files/FileSpecs.h"
#include "preferences/general/SittingFolderSettings.h"

FSSpec folderForm(SInt16 vRefNum, SInt32 dirID) {
    FSSpec spec;
    spec.vRefNum = vRefNum;
    spec.parID = dirID;
    return spec;
}

FSSpec mainImagesFolder() {
    const tSittingDirectoryStruct& prefs = *getMySittingDirectoryPrefs();
    return folderForm(prefs.mainFolderVolume, prefs.mainFolderID);
}

std::filesystem::path folderFormPath(const FSSpec& folder) {
    std::filesystem::path path;
    if (pathForFolder(folder.vRefNum, folder.parID, &path) != noErr)
        return {};
    return path;
}
