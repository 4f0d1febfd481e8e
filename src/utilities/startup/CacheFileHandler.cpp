/*
 * Creates the cache folder when the global handler is constructed and empties it when the handler
 * is destroyed. The miscellaneous folder has to be set before the handler is created, because the
 * constructor looks at it once and does not try again.
 */
#include "utilities/startup/CacheFileHandler.h"

#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/files/FolderGlobals.h"

TCacheFileHandler* gMyCacheFileHandler = nullptr;

TCacheFileHandler::TCacheFileHandler() {
    // Stays unset on each failure path, and the destructor then deletes nothing.
    fCacheFolder = unsetFolderSpec();
    if (isUnsetFolderSpec(gMiscellaneousFolder))
        return;
    FSSpec folder{};
    // The miscellaneous folder is kept in the folder form: its directory field is its own id.
    if (createNewFolder(Str255(kCacheFilesFolderName), gMiscellaneousFolder.vRefNum, gMiscellaneousFolder.parID,
                        &folder) == noErr &&
        folder.parID > 0)
        fCacheFolder = folder;
}

TCacheFileHandler::~TCacheFileHandler() {
    if (!isUnsetFolderSpec(fCacheFolder))
        deleteAllFilesInFolder(fCacheFolder);
}

void createCacheFileHandler() {
    if (!gMyCacheFileHandler)
        gMyCacheFileHandler = new TCacheFileHandler;
}

void deleteCacheFileHandler() {
    delete gMyCacheFileHandler;
    // Cleared so that a later create makes a new handler.
    gMyCacheFileHandler = nullptr;
}
