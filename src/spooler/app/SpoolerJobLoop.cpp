#include "spooler/app/SpoolerJobLoop.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/UserFolders.h"
#include "spooler/app/SpoolerAppFolders.h"
#include "spooler/settings/ProcessedJobsPrefs.h"
#include "utilities/program/ApplicationFolder.h"

namespace fs = std::filesystem;

namespace {

// The processed-jobs folder of the settings; empty when it is not set or not found, so that a
// printer data file has nowhere to go and its job is kept as bad rather than written elsewhere.
fs::path processedJobsFolder() {
    const tFolderFSSpec& folder = getMyProcessedJobsPrefs()->folder;
    // A record never set (no volume, folder or name) would name the working folder: printer
    // files would land wherever the spooler was started.
    if (folder.volume == kUnsetFolderVolume || (folder.volume == 0 && folder.parent == 0 && folder.name.empty()))
        return {};
    fs::path path;
    if (pathForItem(folder.volume, folder.parent, folder.name.text(), &path) != noErr || !fs::is_directory(path))
        return {};
    return path;
}

// The desktop the user's settings name, where the yearbook photos go.
fs::path desktopFolder() {
    const fs::path desktop = userDesktopFolder();
    return desktop.empty() ? fs::current_path() : desktop;
}

tDispatchFolders outputFolders() {
    tDispatchFolders folders;
    folders.processedJobs = processedJobsFolder();
    folders.desktop = desktopFolder();
    folders.remakePrintToFile = [] { return printToFileFolderMadeIfMissing(applicationFolder()); };
    return folders;
}

} // namespace

CSpoolerJobLoop::CSpoolerJobLoop(const tSpoolerSession& session)
    : fDrawer(session.folders.images), fOutput(outputFolders()), fManager(session.folders, fDrawer, fOutput, fLog) {
    fOutput.SetPrintView(&fDrawer);
    fManager.SetActive(true);
}
