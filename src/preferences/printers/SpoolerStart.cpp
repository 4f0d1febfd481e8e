/*
 * Launches the spooler program when the spool folder's lock shows that no process serves the
 * folder. LaunchSpoolerApp checks the settings, the lock and the installed program in that order,
 * then hands an argument vector to whichever starter is installed. The default starter shares one
 * atomic flag with its exit callback, which keeps a second request from launching a second process
 * while the first child runs. Failures go to the log and to the operator.
 */
#include "preferences/printers/SpoolerStart.h"

#include "platform/ipc/ProgramStarts.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerLock.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::atomic<bool> gStartedSpoolerRuns{false};

bool startWithoutWaiting(const std::vector<std::string>& argv) {
    // The exchange sets the flag and reads its old value in one step, so of two callers at the
    // same moment only one goes on to start a program.
    if (gStartedSpoolerRuns.exchange(true))
        return true;
    const std::string program = argv.empty() ? std::string() : argv[0];
    // The name is captured by value because the callback can run long after this function has
    // returned.
    const vorn::tStartedProgram started = vorn::startProgramWithoutWaiting(argv, [program](int status) {
        const std::string line = "The spooler " + program + " ended with status " + std::to_string(status) + ".";
        writeToLogFile(line.c_str());
        gStartedSpoolerRuns = false;
    });
    if (started.pid < 0) {
        // Without this a failed start would leave the flag set, and later calls would answer true
        // while starting nothing.
        gStartedSpoolerRuns = false;
        const std::string line = "The spooler " + program + " could not be started: " + std::strerror(started.error);
        writeToLogFile(line.c_str());
        return false;
    }
    return true;
}

// A spooler not found says where it was looked for, so that the operator can put it there.
void reportStartFailure(OSErr code) {
    std::string text = "Could not Start Spooler App because an Error occurred   " + std::to_string(code);
    if (code == fnfErr)
        text += "\nIt was looked for at " + installedProgramPlacesInWords(kSpoolerProgramName) + ".";
    DisplayNormalMessage(text.c_str());
}

} // namespace

std::filesystem::path spoolerProgramPath() { return installedProgramPath(kSpoolerProgramName); }

constinit vorn::Installed<tSpoolerStarter> gSpoolerStarter{startWithoutWaiting};
constinit vorn::Installed<tSpoolerPlaceArguments> gSpoolerPlaceArguments;

void LaunchSpoolerApp(bool onlyIfAutomatic) {
    const tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    if (onlyIfAutomatic && prefs.startSpoolerAutomatically == 0)
        return;
    // With no spool folder to ask about, the lock test is passed over and the start goes ahead.
    if (const auto folder = spoolFolderPath(); folder && isSpoolerServing(*folder))
        return;
    const std::filesystem::path program = spoolerProgramPath();
    if (const OSErr check = checkInstalledProgram(program); check != noErr) {
        const std::string line =
            check == fnfErr ? "The spooler is not at " + installedProgramPlacesInWords(kSpoolerProgramName) +
                                  " (error " + std::to_string(check) + ")."
                            : programNotRunInWords("The spooler", program, check);
        writeToLogFile(line.c_str());
        reportStartFailure(check);
        return;
    }
    const std::string line = "Starting the spooler: " + program.string();
    writeToLogFile(line.c_str());
    std::vector<std::string> argv{program.string()};
    if (const tSpoolerPlaceArguments place = gSpoolerPlaceArguments.get()) {
        const std::vector<std::string> more = place();
        argv.insert(argv.end(), more.begin(), more.end());
        // Started on its own (a print, the station's start), it stays out of the operator's way
        // where it has no room beside the station; asked for, it comes in front.
        if (!more.empty() && onlyIfAutomatic)
            argv.emplace_back("--behind-without-room");
    }
    // The starter answers only true or false, so whatever went wrong in it reaches the operator as
    // ioErr; the default starter logs the system's own reason.
    if (!gSpoolerStarter.get()(argv))
        reportStartFailure(ioErr);
}
