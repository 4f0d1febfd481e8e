#include "utilities/PlatformStartup.h"

#include "platform/files/DirectoryIds.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/ApplicationFolder.h"

bool startPlatform(const char* programFileName) {
    setProgramFileName(programFileName);
    setDirectoryIndexFile(applicationFolder() / kDirectoryIndexFileName);
    return MPJobs_Init() == OSStatus(noErr);
}
