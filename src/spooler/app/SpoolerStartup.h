#pragma once
// Starting Vorn-Processor: the platform, its settings, the spool folder and its tree, the lock
// that keeps a second spooler off the same folder, the program-wide policies of a spooler
// (counts and per-image records kept as the spooler) and its default folders
// (SpoolerAppFolders.h). Then the job loop, headless, with the processor log and the
// "Print Log File".

#include "platform/framework/Displays.h"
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
    bool makeSpoolFolder = false;                     // the operator asks for a missing one
    bool showHelp = false;
    // Areas of the display its window keeps clear of: the controls and questions of the station
    // that starts it.
    std::vector<tGlobalRect> keepClearOf;
    // Started by the station on its own (not at the operator's asking): where no place on the
    // display is clear of those areas, the window opens behind the station's windows.
    bool behindWithoutRoom = false;
    std::string error; // an argument that was not understood
};

// "--headless", "--once", "--spool-folder DIR", "--make-spool-folder", "--keep-clear-of AREAS"
// (AreasAsText.h), "--behind-without-room", "--help"; anything else sets `error`.
tSpoolerOptions parseSpoolerArguments(const std::vector<std::string>& arguments);

enum class tStartupResult { ready, noSpoolFolder, folderRefused, treeNotMade, alreadyServed, lockFailed };

// What a started spooler holds: the spool folder, its lock and the job loop's folders; or, when
// it could not start, the one line that says why.
struct tSpoolerSession {
    std::filesystem::path spoolFolder;
    CSpoolerLock lock;
    tJobLoopFolders folders;
    std::string problem;
};

// The program-wide start: platform and settings. Once per process, after the program's wiring
// (ProcessorWiring.h), whose message path takes what the start reports.
void startSpoolerProgram();

// Makes what is missing of the spool tree inside the existing `spoolFolder`; never makes the
// spool folder itself, never renames, moves or empties anything. False with the failing folder
// in `failed` and the errno in `error` (ENOTDIR for a file in the place of a folder).
bool makeSpoolTree(const std::filesystem::path& spoolFolder, std::filesystem::path* failed = nullptr,
                   int* error = nullptr);

// The spool folder (the override, else the settings' one), its tree and its lock. A missing
// override is made only with `makeMissing` (the settings' folder follows the settings' own
// flag). The spool folder must be a folder this process may read and write. A failure is
// reported through the user messages (the log when headless) and kept in `session.problem`.
tStartupResult openSpoolFolder(const std::optional<std::filesystem::path>& spoolFolderOverride,
                               tSpoolerSession& session, bool makeMissing = false);

struct tOnceRunResult {
    int printed = 0;
    int bad = 0;
    // A folder refused the spooler and jobs wait for it (the line said); empty when none did.
    std::string trouble;
};

// Processes every job present, one step at a time, until the jobs folder holds no job the loop
// can take, or a folder refuses the spooler (the jobs then stay queued for the next run);
// `stepLimit` guards against a loop that never ends (0: none).
tOnceRunResult runJobsOnce(const tSpoolerSession& session, unsigned long stepLimit = 0);

// The exit status of a run with --once: 3 when a folder refused the spooler and jobs wait for it,
// 1 when a job went to the unknown-jobs folder, else 0.
int onceRunExitStatus(const tOnceRunResult& run);

// Runs the job loop until SIGINT or SIGTERM.
void runJobsUntilStopped(const tSpoolerSession& session);

// The options' own answer before anything starts: 2 for an argument not understood, 0 after the
// usage asked for; -1 when the program is to run.
int checkSpoolerOptions(const tSpoolerOptions& options);

// The start of serving, headless or on a display, after startSpoolerProgram: the spool folder of
// the options with its tree and lock, the program's other folders, the counts' folder and the
// log's header. False when the spooler cannot serve (why in `session.problem`, said on the
// message path and on standard error).
bool startServing(const tSpoolerOptions& options, tSpoolerSession& session);

// The headless program (--headless; the windowed one is the views' runVornProcessorOnScreen):
// arguments in, exit status out: 0 done; 1 the spooler could not start, or a
// job went to the unknown-jobs folder; 2 an argument was not understood; 3 a folder refused the
// spooler (full, read-only, forbidden) and jobs stay queued.
int runVornProcessor(const tSpoolerOptions& options);
