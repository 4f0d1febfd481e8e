#pragma once
// What a photo station started in a test leaves set in the process, put back for the next one:
// the defaults store and its folder, the directory index, the program's name, the folder tree's
// references and globals, the default folder at launch, the folder listings, the application
// folder, session printing (off in a new station, whatever the last one left it), the print
// queue (empty and stopped), the settings window's panel locks and last row, the special
// database filter (off, as at program start; the batch operations leave it on) and the canvas
// numbers the pop-ups and the review window chose (the first, as at launch: a station's canvas
// panel makes the one chosen before current).

#include "app/FolderTree.h"
#include "app/PhotoStation.h"
#include "capture/SchoolModeFiles.h"
#include "platform/defaults/DefaultsDomain.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FolderListing.h"
#include "preferences/PreferencePanels.h"
#include "printing/queue/PrintQueue.h"
#include "school/SessionQueue.h"
#include "settings/CanvasModel.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/program/ApplicationFolder.h"

#include <string>

// The print queue is the program's one: a test leaves it empty and stopped.
inline void emptyPrintQueue() {
    TPrintQueue& queue = getPrintQueue();
    if (queue.IsRunning())
        queue.StopQueue();
    while (queue.CountEntries() > 0)
        queue.RemoveItemFromQueue(1);
}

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
    emptyPrintQueue();
    unlockAllPanels();
    gLastSelectedPreference = 1;
    gIsSpecialDbMode = false;
    gCanvasSize = 1;
    gChooserCanvasNumber = 1;
    setCurrentCanvasNumber(1);
}
