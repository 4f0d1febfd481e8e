/*
 * Finds, starts and watches the separate programs that work beside the photo station. Each start
 * goes through the same check of the installed file and takes its arguments as a vector, and the
 * callers differ in whether they wait, show progress or return at once. Outcomes go to the log,
 * and a refusal also reaches the operator or the caller's `why` string. Whether a companion is up
 * is judged by its socket and the program behind it, and the point-of-sale start polls exactly
 * that before it returns.
 */
#include "sittings/CompanionPrograms.h"

#include "platform/devices/ProgramRunner.h"
#include "platform/files/FileSpecs.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/ProgramStarts.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

namespace {

// How long a point-of-sale program started for an order is waited for to listen.
constexpr std::chrono::seconds kPointOfSaleComesUpWithin{10};

// The order here is the order companionsOfSignature returns, so for the signature shared by both
// camera companions Nikon comes before Canon. The backup and CD writing programs have no entry and
// can't be found by signature.
constexpr tCompanion kCompanions[] = {
    {kBarcodeProgramName, kBarcodeSignature},
    {kNikonCameraProgramName, kCameraCompanionSignature},
    {kCanonCameraProgramName, kCameraCompanionSignature},
    {kPointOfSaleProgramName, kPointOfSaleSignature},
    {kDiscBurningProgramName, kDiscBurnerSignature},
};

// What the program is to the operator.
std::string_view programInWords(const std::filesystem::path& program) {
    // Matched against the last path component only, exactly and with case. The returned view
    // points at these static literals, so it stays valid after the local `name` is gone.
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {kDiscBurningProgramName, "The disc burning program"},
        {kWriteToCDProgramName, "The CD writing program"},
        {kPointOfSaleProgramName, "The point-of-sale program"},
        {kBarcodeProgramName, "The barcode program"},
        {kNikonCameraProgramName, "The Nikon camera program"},
        {kCanonCameraProgramName, "The Canon camera program"},
        {kBackupProgramName, "The backup program"},
    };
    const std::string name = program.filename().string();
    for (const auto& [file, words] : kWords)
        if (name == file)
            return words;
    // Reached for files outside the table, such as an editor started through startCheckedProgram.
    return "The program";
}

// The program's check, logged and told to the operator when it fails.
// What kept a program from running is logged, and told to the operator or, for a caller that
// tells it together with what follows from it, put into `why`.
void sayWhyNotRun(const std::string& line, std::string* why) {
    // The log gets the line in both cases; only the second destination depends on `why`, so the
    // operator never sees the same refusal twice.
    writeToLogFile(line.c_str());
    if (why)
        *why = line;
    else
        DisplayNormalMessage(line.c_str());
}

OSErr checkedProgram(const std::filesystem::path& program, std::string* why = nullptr) {
    // The code is handed back unchanged, so callers can pass it on as their own result.
    const OSErr check = checkInstalledProgram(program);
    if (check != noErr)
        sayWhyNotRun(programNotRunInWords(programInWords(program), program, check), why);
    return check;
}

std::vector<std::string> argumentVector(const std::filesystem::path& program,
                                        const std::vector<std::string>& arguments) {
    // The full path comes first as the program's own name, then each argument as one element.
    // Nothing is split or quoted: "_Start KassoltX" stays a single argument despite its space.
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

// Starts the checked program without waiting for it; `ended` (given) is set once it has ended.
OSErr startChecked(const std::filesystem::path& program, const std::vector<std::string>& arguments, std::string* why,
                   const std::shared_ptr<bool>& ended) {
    // The check comes before the start, and its refusal has already been reported, so the callers
    // only return the code.
    if (const OSErr check = checkedProgram(program, why); check != noErr)
        return check;
    const std::string path = program.string();
    // The callback can run long after this function has returned. It therefore holds its own copy
    // of the path and a share in the flag, and must not capture locals by reference.
    const vorn::tStartedProgram started =
        vorn::startProgramWithoutWaiting(argumentVector(program, arguments), [path, ended](int status) {
            if (ended)
                *ended = true;
            const std::string line = "The program " + path + " ended with status " + std::to_string(status) + ".";
            writeToLogFile(line.c_str());
        });
    // A negative pid marks a failed start, with the reason in `error` as a system error number.
    // Without `why` this failure is only logged, whereas a refused check is also shown to the
    // operator.
    if (started.pid < 0) {
        const std::string line = std::string(programInWords(program)) + " " + path +
                                 " could not be started: " + std::strerror(started.error) + ".";
        if (why)
            sayWhyNotRun(line, why);
        else
            writeToLogFile(line.c_str());
        return ioErr;
    }
    writeToLogFile(("Started " + path + ".").c_str());
    return noErr;
}

} // namespace

// Gives an empty vector for a signature that is not in the table and two entries for the camera
// signature.
std::vector<tCompanion> companionsOfSignature(OSType signature) {
    std::vector<tCompanion> found;
    for (const tCompanion& companion : kCompanions)
        if (companion.signature == signature)
            found.push_back(companion);
    return found;
}

std::filesystem::path companionProgramPath(const char* program) { return installedProgramPath(program); }

// Built from the installed path, so a listener running another file doesn't satisfy it.
vorn::tPeerRule companionPeerRule(const char* program) { return vorn::programRule(companionProgramPath(program)); }

bool isCompanionRunning(const char* program) {
    // Without a socket path the answer is plainly false; otherwise the listener must also match
    // the peer rule, so a socket file left behind or held by another program does not count.
    const std::optional<std::filesystem::path> socket = vorn::programSocketPath(program);
    return socket && vorn::isListening(*socket, companionPeerRule(program));
}

OSErr runCompanionProgram(const char* name, const std::vector<std::string>& arguments) {
    const std::filesystem::path program = companionProgramPath(name);
    if (const OSErr check = checkedProgram(program); check != noErr)
        return check;
    // Holds up the calling thread until the program ends; runCompanionProgramWithProgress is the
    // variant that keeps events flowing.
    const vorn::tProgramResult result = vorn::runProgram(argumentVector(program, arguments));
    // The log line reads like "Ran <path>: status 0", followed by whatever the program wrote as
    // error output.
    const std::string line = "Ran " + program.string() + ": " +
                             (result.started ? "status " + std::to_string(result.exitStatus) : "not started") +
                             (result.errorOutput.empty() ? "" : ". " + result.errorOutput);
    writeToLogFile(line.c_str());
    // A program that did not start and one that ended with a status other than 0 both come back as
    // ioErr; only the log tells them apart.
    return result.started && result.exitStatus == 0 ? noErr : ioErr;
}

OSErr runCompanionProgramWithProgress(const char* name, const std::vector<std::string>& arguments) {
    const std::filesystem::path program = companionProgramPath(name);
    if (const OSErr check = checkedProgram(program); check != noErr)
        return check;
    const vorn::tStartedProgram started = vorn::startProgram(argumentVector(program, arguments));
    if (started.pid < 0) {
        const std::string line =
            "The program " + program.string() + " could not be started: " + std::strerror(started.error);
        writeToLogFile(line.c_str());
        return ioErr;
    }
    // The indicator starts only once the process exists, so the early returns above have nothing
    // to stop.
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    progress.Start(-1, 0);
    bool stopped = false;
    std::optional<int> status;
    // An empty result means the program still runs. The loop ends only by reaping it, which is why
    // `status` can be dereferenced without a test afterwards.
    while (!(status = vorn::reapIfEnded(started.pid))) {
        // Once `stopped` is set the indicator is no longer asked, so SIGTERM goes out a single
        // time. The loop then keeps waiting for the program to end, and it is still reaped.
        if (!stopped && progress.Continue(0)) {
            stopped = true;
            kill(started.pid, SIGTERM);
        }
        // Keeps the windows and the Stop request responsive; the 20 ms sleep keeps the loop from
        // taking a whole processor.
        myNewApplicationPollEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    progress.Stop();
    const std::string line = "Ran " + program.string() + ": " +
                             (stopped ? std::string("stopped by the operator") : "status " + std::to_string(*status));
    writeToLogFile(line.c_str());
    // The operator's stop outranks the exit status, even if the program managed to end with 0.
    if (stopped)
        return userCanceledErr;
    return *status == 0 ? noErr : ioErr;
}

OSErr startCheckedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          std::string* why) {
    return startChecked(program, arguments, why, nullptr);
}

OSErr startCompanionProgram(const char* name, const std::vector<std::string>& arguments) {
    return startCheckedProgram(companionProgramPath(name), arguments);
}

OSErr openPointOfSaleStartFile(std::string* why) {
    // A program already listening is left alone: no second copy is started, and `why` stays
    // untouched.
    if (isCompanionRunning(kPointOfSaleProgramName))
        return noErr;
    // Shared with the end callback, which may still fire after this function has given up waiting,
    // so the flag can't be a plain local.
    const auto ended = std::make_shared<bool>(false);
    if (const OSErr started =
            startChecked(companionProgramPath(kPointOfSaleProgramName), {kPointOfSaleStartFile}, why, ended);
        started != noErr)
        return started;
    // The start message follows at once: it would find no one listening while the program comes up.
    const auto deadline = std::chrono::steady_clock::now() + kPointOfSaleComesUpWithin;
    // The steady clock keeps the limit at 10 seconds even if the system time is changed meanwhile.
    while (!isCompanionRunning(kPointOfSaleProgramName) && std::chrono::steady_clock::now() < deadline) {
        // The flag is read right after reaping, so an end noticed here breaks off the wait instead
        // of using up the remaining seconds.
        vorn::reapEndedPrograms();
        if (*ended)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return noErr;
}

OSErr myJumpToBackupAppWithFile(const FSSpec& item) {
    std::filesystem::path path;
    if (pathFromFSSpec(&item, &path) != noErr) {
        DisplayFailureMessage("The folder to back up could not be found.");
        return -1;
    }
    // Every failure becomes -1, so a caller can't tell a missing program from one that failed.
    return runCompanionProgram(kBackupProgramName, {path.string()}) == noErr ? OSErr(noErr) : OSErr(-1);
}
