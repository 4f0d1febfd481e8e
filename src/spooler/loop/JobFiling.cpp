#include "spooler/loop/JobFiling.h"

#include "platform/files/FileOperations.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultReasons.h"
#include "spooler/jobs/JobFolderScan.h"
#include "spooler/jobs/JobStateRecord.h"
#include "utilities/operator/LogFile.h"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr int kFilingNameTries = 8;
}

OSErr fileFinishedJob(const fs::path& job, const fs::path& finishedJobsFolder, fs::path* filedAs) {
    std::error_code ec;
    fs::create_directories(finishedJobsFolder, ec);
    const std::string name = job.filename().string();
    fs::path destination = finishedJobsFolder / name;
    OSErr err = moveItemAtPath(job, destination);
    for (int attempt = 0; err == dupFNErr && attempt < kFilingNameTries; ++attempt) {
        destination = finishedJobsFolder / clashFreeJobName(name, TickCount() + UInt32(attempt));
        err = moveItemAtPath(job, destination);
    }
    if (err != noErr) {
        writeToLogFileOskel(("Could not move the finished job \"" + name + "\": " + resultInWords(err) + ".").c_str());
        return err;
    }
    // Filed: a record left behind names a job that is no longer there and is dropped later.
    if (removeJobState(job) != noErr)
        writeToLogFileOskel(("Could not remove the state record of \"" + name + "\"").c_str());
    if (filedAs)
        *filedAs = destination;
    return noErr;
}

OSErr deleteFinishedJob(const fs::path& job) {
    // Through the file layer, so that the job's side file (its type and creator) goes with it.
    if (OSErr err = deleteItemAtPath(job); err != noErr && err != fnfErr)
        return err;
    if (removeJobState(job) != noErr)
        writeToLogFileOskel(("Could not remove the state record of \"" + job.filename().string() + "\"").c_str());
    return noErr;
}
