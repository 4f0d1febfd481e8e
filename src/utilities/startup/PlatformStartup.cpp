/*
 * Runs the start-up steps in a fixed order: program name, directory index, leftover temporaries,
 * settings store, job pool. Only the job pool decides the answer; a settings failure is shown to
 * the operator and start-up goes on.
 */
#include "utilities/startup/PlatformStartup.h"

#include "platform/defaults/DefaultsDomain.h"
#include "platform/files/DirectoryIds.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/files/StrayTemporaries.h"
#include "utilities/program/ApplicationFolder.h"

#include <string>

bool startPlatform(const char* programFileName) {
    // Set first, so that log lines from the later steps can carry the name.
    setProgramFileName(programFileName);
    setDirectoryIndexFile(applicationFolder() / kDirectoryIndexFileName);
    // A kill while the settings were saved leaves the settings file's temporary beside it.
    if (const std::filesystem::path settings = defaultsFolder(); !settings.empty())
        removeOwnedStrayTemporaries(settings);
    if (const OSErr err = usePropertyListDefaults(programFileName); err != noErr)
        DisplayNormalMessage(
            ("The settings cannot be kept: their file cannot be used: " + resultInWords(err) + ".").c_str());
    return MPJobs_Init() == OSStatus(noErr);
}
