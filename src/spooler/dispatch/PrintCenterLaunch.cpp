/*
 * Starts the print centre as a child process and remembers its process id, so that later launches
 * leave a running copy alone. Each launch first asks isRunning, then checks the program's path and
 * file, and only then spawns it. Failures pass through one function that keeps the text for the
 * operator and logs it.
 */
#include "spooler/dispatch/PrintCenterLaunch.h"

#include "platform/toolbox/Joined.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "utilities/operator/LogFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

CPrintCenterLauncher::CPrintCenterLauncher(std::filesystem::path configuredProgram)
    : fConfigured(std::move(configuredProgram)) {}

// The started program goes on by itself; only its exit status is collected so no zombie stays.
CPrintCenterLauncher::~CPrintCenterLauncher() { isRunning(); }

std::filesystem::path CPrintCenterLauncher::program() const {
    return fConfigured.empty() ? installedProgramPath(kPrintCenterProgramName) : fConfigured;
}

// Asking also collects the child once it has ended, which is why this is not const.
bool CPrintCenterLauncher::isRunning() {
    if (fChild <= 0)
        return false;
    int status = 0;
    // With WNOHANG, 0 means the child still runs. Its process id or an error both mean there is
    // nothing left to wait for, and the id is forgotten because the system may reuse it.
    if (waitpid(fChild, &status, WNOHANG) == 0)
        return true;
    fChild = 0;
    return false;
}

OSErr CPrintCenterLauncher::failed(OSErr code, std::string why) {
    fFailure = "The print centre could not be started: " + why + ".";
    vorn::appendLogLine(vorn::LogKind::processor, fFailure);
    return code;
}

OSErr CPrintCenterLauncher::launch(const std::filesystem::path& processedJobsFolder) {
    if (isRunning())
        return noErr;
    const std::filesystem::path path = program();
    if (!path.is_absolute())
        return failed(paramErr, joined("the program set for it, \"", path.string(), "\", is not a full path"));
    if (const OSErr checked = checkInstalledProgram(path); checked != noErr)
        return failed(checked, joined("\"", path.string(), "\" ",
                                      checked == fnfErr ? "is missing"
                                                        : "may not be run (it is not a program that only its owner "
                                                          "or the system may change)"));
    std::vector<std::string> arguments{path.string(), processedJobsFolder.string()};
    // The pointers lead into the strings above, so `arguments` must stay unchanged and alive until
    // the spawn returns.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns its error number rather than setting errno, so strerror takes that
    // value.
    if (started != 0)
        return failed(ioErr, joined("\"", path.string(), "\" did not start: ", std::strerror(started)));
    fChild = child;
    fFailure.clear();
    return noErr;
}
