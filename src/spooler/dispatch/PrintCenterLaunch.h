#pragma once
// Starting the print-centre application after a printer data file was written. Only the
// program in the installed program folder, or an absolute path the settings name, is run, after
// the same ownership checks as every other helper, from an argument vector (never a shell). It
// is started once and not again while the copy this spooler started still runs: it picks up
// every printer data file of the processed-jobs folder by itself.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>
#include <sys/types.h>

inline constexpr const char* kPrintCenterProgramName = "VORN-PRINT CENTER Fenlark";

class CPrintCenterLauncher {
public:
    // An empty path: the program of that name in the installed program folder. Another path
    // must be absolute.
    explicit CPrintCenterLauncher(std::filesystem::path configuredProgram = {});
    ~CPrintCenterLauncher();
    CPrintCenterLauncher(const CPrintCenterLauncher&) = delete;
    CPrintCenterLauncher& operator=(const CPrintCenterLauncher&) = delete;

    std::filesystem::path program() const;
    bool isRunning();

    // noErr when the program runs (started now or before); paramErr for a relative configured
    // path, fnfErr or permErr from the check, or the error of the start. Failures are logged.
    OSErr launch(const std::filesystem::path& processedJobsFolder);
    // Why the last launch failed, in the operator's words; empty after one that succeeded.
    const std::string& FailureText() const { return fFailure; }

private:
    OSErr failed(OSErr code, std::string why);

    std::filesystem::path fConfigured;
    std::string fFailure;
    pid_t fChild = 0;
};
