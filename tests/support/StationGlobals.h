#pragma once
// What a photo station started in a test leaves set in the process, put back for the next one:
// the defaults store and its folder, the directory index, the program's name, the folder tree's
// references and globals, the default folder at launch, the folder listings, the application
// folder and session printing (off in a new station, whatever the last one left it).

#include "app/FolderTree.h"
#include "app/PhotoStation.h"
#include "platform/defaults/DefaultsDomain.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FolderListing.h"
#include "school/SessionQueue.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/program/ApplicationFolder.h"

#include <string>

inline void resetStationGlobals(const std::string& programName) {
    setUserDefaultsBackend(nullptr);
    setDefaultsFolder({});
    setDirectoryIndexFile({});
    setProgramFileName(programName);
    resetFolderTreeReferences();
    resetFolderGlobals();
    gPackAppvRefNum = 0;
    gPackAppDirID = 0;
    vorn::forgetFolderListings();
    setApplicationFolder({});
    sessionPrinting() = CSessionPrinting();
}
