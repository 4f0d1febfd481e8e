#include "sittings/CompanionPrograms.h"

#include "platform/devices/ProgramRunner.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

OSErr runCompanionProgram(const char* name, const std::vector<std::string>& arguments) {
    const std::filesystem::path program = installedProgramFolder() / name;
    if (const OSErr check = checkInstalledProgram(program); check != noErr) {
        const std::string line =
            "The program " + program.string() + " is not run (error " + std::to_string(check) + ").";
        writeToLogFile(line.c_str());
        DisplayNormalMessage(line.c_str());
        return check;
    }
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const vorn::tProgramResult result = vorn::runProgram(argv);
    const std::string line = "Ran " + program.string() + ": " +
                             (result.started ? "status " + std::to_string(result.exitStatus) : "not started") +
                             (result.errorOutput.empty() ? "" : ". " + result.errorOutput);
    writeToLogFile(line.c_str());
    return result.started && result.exitStatus == 0 ? noErr : ioErr;
}

OSErr myJumpToBackupAppWithFile(const FSSpec& item) {
    std::filesystem::path path;
    if (pathFromFSSpec(&item, &path) != noErr) {
        DisplayNormalMessage("The folder to back up could not be found.");
        return -1;
    }
    return runCompanionProgram(kBackupProgramName, {path.string()}) == noErr ? OSErr(noErr) : OSErr(-1);
}
