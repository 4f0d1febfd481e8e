/*
 * Derives the job loop's paths by joining folder names onto the spool folder, without checking or
 * creating anything on disk.
 */
#include "spooler/loop/JobLoopFolders.h"

#include "preferences/printers/SpoolFolderTree.h"

tJobLoopFolders jobLoopFolders(const std::filesystem::path& spoolFolder, const tPrintServerPrefs& prefs,
                               bool forceRescan) {
    tJobLoopFolders folders;
    folders.jobs = spoolFolder / kSpoolJobsFolderName;
    folders.images = spoolFolder / kSpoolImagesFolderName;
    folders.finishedJobs = spoolFolder / kSpoolFinishedJobsFolderName;
    folders.unknownJobs = spoolFolder / kSpoolUnknownJobsFolderName;
    // Any nonzero setting keeps finished job files; 0 means they are deleted.
    folders.keepJobFiles = prefs.keepFinishedJobs != 0;
    folders.forceRescan = forceRescan;
    return folders;
}
