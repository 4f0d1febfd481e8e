#include "app/CrashLeftovers.h"

#include "app/FolderTree.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/SittingFolderSettings.h"
#include "printing/counts/PrintCounts.h"
#include "printing/jobs/InterruptedJobs.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/StrayTemporaries.h"

void clearCrashLeftovers() {
    clearInterruptedJobsAtStart();
    removeInterruptedCountUpdates();
    // Sittings live in the main and special images folders; a capture is copied into its
    // sitting under a hidden temporary name.
    const tSittingDirectoryStruct& prefs = *getMySittingDirectoryPrefs();
    for (const auto& [volume, folderID] : {std::pair{prefs.mainFolderVolume, prefs.mainFolderID},
                                           std::pair{prefs.specialFolderVolume, prefs.specialFolderID}}) {
        std::filesystem::path folder;
        if (pathForFolder(volume, folderID, &folder) == noErr)
            removeOwnedStrayTemporaries(folder, true);
    }
    // The station's own folders take pictures it writes (the group photo placeholders).
    for (const tTreeFolder& treeFolder : folderTreeTable()) {
        std::filesystem::path folder;
        if (!isUnsetFolderSpec(*treeFolder.reference) &&
            pathForFolder(treeFolder.reference->vRefNum, treeFolder.reference->parID, &folder) == noErr)
            removeOwnedStrayTemporaries(folder);
    }
}
