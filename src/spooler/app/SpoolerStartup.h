#pragma once
// Starting Vorn-Processor: the platform, its settings, the spool folder and its tree, the lock
// that keeps a second spooler off the same folder, the program-wide policies of a spooler
// (counts and per-image records kept as the spooler) and its default folders
// (SpoolerAppFolders.h). Then the job loop, headless, with the processor log and the
// "Print Log File".

#include "preferences/printers/SpoolerLock.h"
#include "spooler/loop/JobTaskManager.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct tSpoolerOptions {
    bool headless = false;
    bool once = false;
    std::optional<std::filesystem::path> spoolFolder; // overrides the settings' folder
    bool showHelp = false;
    std::string error; // an argument that was not understood
};

// "--headless", "--once", "--spool-folder DIR", "--help"; anything else sets `error`.
tSpoolerOptions parseSpoolerArguments(const std::vector<std::string>& arguments);

enum class tStartupResult { ready, noSpoolFolder, treeNotMade, alreadyServed, lockFailed };

// What a started spooler holds: the spool folder, its lock and the job loop's folders.
struct tSpoolerSession {
    std::filesystem::path spoolFolder;
    CSpoolerLock lock;
    tJobLoopFolders folders;
};

// The program-wide start: platform, message policy, settings, counting program and per-image
// record policy. Once per process, before everything else.
void startSpoolerProgram();

// Makes what is missing of the spool tree inside `spoolFolder` (itself included); never renames,
// moves or empties anything. False with the failing folder in `failed`.
bool makeSpoolTree(const std::filesystem::path& spoolFolder, std::filesystem::path* failed = nullptr);

// The spool folder (the override, else the settings' one), its tree and its lock; the failure
// is reported through the user messages (the log when headless).
tStartupResult openSpoolFolder(const std::optional<std::filesystem::path>& spoolFolderOverride,
                               tSpoolerSession& session);

struct tOnceRunResult {
    int printed = 0;
    int bad = 0;
};

// Processes every job present, one step at a time, until the jobs folder holds no job the loop
// can take; `stepLimit` guards against a loop that never ends (0: none).
tOnceRunResult runJobsOnce(const tSpoolerSession& session, unsigned long stepLimit = 0);

// Runs the job loop until SIGINT or SIGTERM.
void runJobsUntilStopped(const tSpoolerSession& session);

// The whole program: arguments in, exit status out (1 when a job went to the unknown jobs
// folder or the spooler could not start).
int runVornProcessor(const tSpoolerOptions& options);
