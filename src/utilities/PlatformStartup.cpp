/*
 * Sets up the program's file name, diagnostics, directory index and defaults in turn, then starts
 * the job library, whose result alone decides whether start-up counts as successful.
 */
#include "utilities/PlatformStartup.h"

#include "platform/defaults/DefaultsDomain.h"
#include "platform/files/DirectoryIds.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/ApplicationFolder.h"
#include "utilities/UserMessages.h"

bool startPlatform(const char* programFileName) {
    setProgramFileName(programFileName);
    takeOverDiagnostics();
    setDirectoryIndexFile(applicationFolder() / kDirectoryIndexFileName);
    usePropertyListDefaults(programFileName);
    return MPJobs_Init() == OSStatus(noErr);
}
