#include "utilities/PlatformStartup.h"

#include "platform/defaults/DefaultsDomain.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/DirectoryIds.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/ApplicationFolder.h"
#include "utilities/UserMessages.h"

#include <string>

namespace {

// A damaged or unwritable settings store is something the operator must hear about.
void showDefaultsProblem(const tDefaultsReport& report) {
    std::string text = report.problem == eDefaultsProblem::storeDamaged
                           ? "The settings file was damaged and was kept aside: "
                       : report.problem == eDefaultsProblem::storeUnreadable  ? "The settings file cannot be read: "
                       : report.problem == eDefaultsProblem::storeWriteFailed ? "The settings could not be saved: "
                                                                              : "A setting was ignored: ";
    text += report.path;
    if (!report.detail.empty())
        text += " (" + report.detail + ")";
    DisplayNormalMessage(text.c_str());
}

} // namespace

bool startPlatform(const char* programFileName) {
    setProgramFileName(programFileName);
    setDirectoryIndexFile(applicationFolder() / kDirectoryIndexFileName);
    setDefaultsReporter(showDefaultsProblem);
    usePropertyListDefaults(programFileName);
    return MPJobs_Init() == OSStatus(noErr);
}
