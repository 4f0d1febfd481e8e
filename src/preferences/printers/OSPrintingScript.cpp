/*
 * Runs one fixed script after a system print when the OS-printing settings ask for it, and turns
 * the outcome into an OSErr and a log line. The program check comes before the start, so a script
 * that does not pass it is logged but not run.
 */
#include "preferences/printers/OSPrintingScript.h"

#include "platform/devices/ProgramRunner.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "preferences/printers/OSPrintingSettings.h"
#include "utilities/operator/LogFile.h"

#include <string>

std::filesystem::path printerScriptPath() { return installedProgramFolder() / kPrinterScriptName; }

OSErr runPrinterScriptAfterSystemPrint() {
    if (getMyChooserPrefs()->runPrinterScript == 0)
        return noErr;
    const std::filesystem::path script = printerScriptPath();
    if (const OSErr check = checkInstalledProgram(script); check != noErr) {
        const std::string line = programNotRunInWords("The printer script", script, check);
        writeToLogFile(line.c_str());
        return check;
    }
    const vorn::tProgramResult result = vorn::runProgram({script.string()});
    const std::string line = "Ran the printer script " + script.string() + ": " +
                             (result.started ? "status " + std::to_string(result.exitStatus) : "not started") +
                             (result.errorOutput.empty() ? "" : ". " + result.errorOutput);
    writeToLogFile(line.c_str());
    // A script that ended with status 2 gives ioErr just like one that never started; only the log
    // line tells the two apart.
    return result.started && result.exitStatus == 0 ? noErr : ioErr;
}
