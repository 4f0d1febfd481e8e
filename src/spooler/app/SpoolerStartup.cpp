/*
 * Takes the spooler from its command line to a reserved spool folder, then works its jobs either
 * until a signal stops it or once through those waiting. runVornProcessor holds the order: options
 * checked, wiring installed, platform and settings started, folder opened, jobs run. The session
 * carries the result between these steps: openSpoolFolder fills in the folder, the lock and the
 * job loop's folders, or the problem text when it fails. Each run function builds its own job loop
 * over that session, so the session has to be ready first and to outlive the loop.
 */
#include "spooler/app/SpoolerStartup.h"

#include "platform/files/FileTrouble.h"
#include "platform/framework/AreasAsText.h"
#include "platform/toolbox/Joined.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/counts/PrintCounts.h"
#include "spooler/app/ProcessorWiring.h"
#include "spooler/app/SpoolerAppFolders.h"
#include "spooler/app/SpoolerJobLoop.h"
#include "spooler/loop/JobLoopFolders.h"
#include "spooler/loop/JobWorker.h"
#include "spooler/settings/SpoolerSettingsStore.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/ApplicationFolder.h"
#include "utilities/startup/PlatformStartup.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

void report(const std::string& text) { DisplayNormalMessage(text.c_str()); }

std::string quoted(const fs::path& path) { return joined("\"", path.string(), "\""); }

// The one line of a spool folder that cannot serve, or empty when it can.
std::string spoolFolderProblem(const fs::path& folder) {
    vorn::tFileStep failedStep = vorn::tFileStep::list;
    const int error = vorn::folderRefusal(folder, true, &failedStep);
    if (error == 0)
        return {};
    // These two errors get a line of their own, as the operator can act on them directly; others
    // name the step that failed and the system's reason.
    if (error == ENOENT)
        return "The spool folder " + quoted(folder) +
               " does not exist: give an existing folder, or add --make-spool-folder to have it made.";
    if (error == ENOTDIR)
        return "The spool folder " + quoted(folder) + " is not a folder.";
    // Every step but listing counts as writing here: a refused listing reads "cannot be read: "
    // and the reason.
    const char* what = failedStep == vorn::tFileStep::list ? " cannot be read: " : " cannot be written: ";
    return "The spool folder " + quoted(folder) + what + errnoReason(error) + ".";
}

} // namespace

// The list must not contain the program's own name, which would be refused as an unknown argument.
// Reading stops at the first error; options read before it stay set.
tSpoolerOptions parseSpoolerArguments(const std::vector<std::string>& arguments) {
    tSpoolerOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--once") {
            options.once = true;
        } else if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--make-spool-folder") {
            options.makeSpoolFolder = true;
        } else if (argument == "--behind-without-room") {
            options.behindWithoutRoom = true;
        } else if (argument == "--spool-folder") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                options.error = "--spool-folder needs a folder";
                return options;
            }
            // The increment steps over the value: with "--spool-folder", "/jobs", "--once", i goes
            // from 0 to 1 and the loop goes on at 2.
            options.spoolFolder = fs::path(arguments[++i]);
        } else if (argument == "--keep-clear-of") {
            // A missing value and one that cannot be read as areas both end up as nullopt, and so
            // in the same error.
            const auto areas = i + 1 < arguments.size() ? areasFromText(arguments[i + 1]) : std::nullopt;
            if (!areas) {
                options.error = "--keep-clear-of needs areas as left,top,width,height;…";
                return options;
            }
            options.keepClearOf = *areas;
            ++i;
        } else {
            options.error = "Unknown argument \"" + argument + "\"";
            return options;
        }
    }
    return options;
}

void startSpoolerProgram() {
    startPlatform("vorn-processor");
    // The default spool folder is made in the run-data folder, which the folder globals name;
    // unset, a first start without a spool folder found no disk to make it on.
    (void)locateApplicationFolder();
    startSpoolerSettings();
}

// Needs an existing spool folder and adds only what is missing, so it can be called again at any
// time, as the start button and the emptying commands do. It stops at the first failure, leaving
// the subfolders already made; `failed` and `error` may be null.
bool makeSpoolTree(const fs::path& spoolFolder, fs::path* failed, int* error) {
    const auto fail = [&](const fs::path& folder, int code) {
        if (failed)
            *failed = folder;
        if (error)
            *error = code;
        return false;
    };
    std::error_code ec;
    if (!fs::is_directory(spoolFolder, ec))
        return fail(spoolFolder, fs::exists(spoolFolder, ec) ? ENOTDIR : ENOENT);
    const std::string_view subfolders[] = {kSpoolImagesFolderName,       kSpoolJobsFolderName,
                                           kSpoolFinishedJobsFolderName, kSpoolUnknownJobsFolderName,
                                           kSpoolDatabaseFolderName,     kSpoolGraphicsFolderName};
    for (std::string_view name : subfolders) {
        const fs::path folder = spoolFolder / fs::path(std::u8string(name.begin(), name.end()));
        if (fs::is_directory(folder, ec))
            continue;
        // EEXIST is let through because something may have appeared in that place since the check
        // above; the check that follows decides whether it is a folder.
        if (vorn::fileStep(vorn::tFileStep::create, folder, [&] { return ::mkdir(folder.c_str(), 0777); }) != 0 &&
            errno != EEXIST)
            return fail(folder, errno);
        // A file in the place of a folder is left alone and reported.
        if (!fs::is_directory(folder, ec))
            return fail(folder, ENOTDIR);
    }
    return true;
}

// Goes from choosing the folder to reserving it, and stops at the first step that fails with the
// problem both reported and kept in the session. The session can be used for running jobs only
// after `ready`.
tStartupResult openSpoolFolder(const std::optional<fs::path>& spoolFolderOverride, tSpoolerSession& session,
                               bool makeMissing) {
    const auto failWith = [&session](tStartupResult result, std::string problem) {
        report(problem);
        session.problem = std::move(problem);
        return result;
    };
    std::optional<fs::path> chosen = spoolFolderOverride;
    // A folder given by the caller bypasses the settings altogether, including their search for a
    // missing one.
    if (!chosen) {
        // The settings say whether a missing folder is looked for elsewhere or made.
        if (!validateSpoolFolderAtStartup())
            return failWith(tStartupResult::noSpoolFolder, "The spool folder of the settings does not exist.");
        chosen = spoolFolderPath();
        if (!chosen)
            return failWith(tStartupResult::noSpoolFolder, "No spool folder could be found or made.");
    }
    std::error_code error;
    // Made absolute so that a later change of the working folder cannot move it: "../spool/./a"
    // given in "/srv/run" becomes "/srv/spool/a". If that fails, the path is used as given.
    const fs::path absolute = fs::absolute(*chosen, error);
    session.spoolFolder = error ? *chosen : absolute.lexically_normal();

    // The link itself is looked at, not its target: a link that leads nowhere counts as present,
    // so nothing is made in its place and the check below reports it.
    if (makeMissing && !fs::exists(fs::symlink_status(session.spoolFolder, error))) {
        fs::create_directories(session.spoolFolder, error);
        if (error)
            return failWith(tStartupResult::folderRefused, "The spool folder " + quoted(session.spoolFolder) +
                                                               " could not be made: " + errnoReason(error.value()) +
                                                               ".");
    }
    // Checked before the tree is made, so that a refusal names the spool folder and not the first
    // subfolder that failed.
    if (std::string problem = spoolFolderProblem(session.spoolFolder); !problem.empty())
        return failWith(tStartupResult::folderRefused, std::move(problem));

    fs::path failed;
    int failure = 0;
    if (!makeSpoolTree(session.spoolFolder, &failed, &failure))
        return failWith(tStartupResult::treeNotMade, "The spool folder's subfolder " + quoted(failed) +
                                                         " could not be made: " + errnoReason(failure) + ".");
    if (!session.lock.take(session.spoolFolder)) {
        // Kept at once, since the call on the next line may change errno.
        const int lockError = errno;
        // The lock can fail because another spooler holds the folder or because the machine
        // refused it; the operator is told which.
        if (isSpoolerServing(session.spoolFolder))
            return failWith(tStartupResult::alreadyServed,
                            "Another version of Vorn-Processor is already running\u2026");
        return failWith(tStartupResult::lockFailed,
                        "The spool folder " + quoted(session.spoolFolder) +
                            " could not be reserved for this spooler: " + errnoReason(lockError) + ".");
    }
    // Worked out only once the lock is held, so a start that is turned away never gets this far.
    session.folders = jobLoopFolders(session.spoolFolder, *getMyPrintServerPrefs(), true);
    return tStartupResult::ready;
}

namespace {

std::atomic<bool> gStopRequested{false};

// Does no more than set the flag, as a signal handler may do very little; the worker asks for the
// flag between its passes.
extern "C" void requestStop(int) { gStopRequested = true; }

} // namespace

void runJobsUntilStopped(const tSpoolerSession& session) {
    // Clears a stop left from an earlier run, which would end this one at once. It comes before
    // the handlers are installed, so a signal they catch is not wiped out.
    gStopRequested = false;
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    CSpoolerJobLoop loop(session);
    TPrintJobTaskManager& manager = loop.Manager();
    // The rest is asked for anew each time, as it depends on what the manager is doing.
    runJobWorker(
        manager, [] { return gStopRequested.load(); },
        [&manager] { std::this_thread::sleep_for(jobWorkerRest(manager)); });
}

// A step limit of 0 means no limit. When a limit is reached, the counts so far are returned as
// they stand.
tOnceRunResult runJobsOnce(const tSpoolerSession& session, unsigned long stepLimit) {
    CSpoolerJobLoop loop(session);
    TPrintJobTaskManager& manager = loop.Manager();
    const TProcessorOutcomeLog& log = loop.ProcessorLog();

    // Idle means a step between jobs found none waiting: two such steps in a row, each after a
    // full read of the jobs folder, and the folder is empty.
    int idleSteps = 0;
    for (unsigned long steps = 0; stepLimit == 0 || steps < stepLimit; ++steps) {
        manager.Step();
        // A folder refused the output: the job waits for the next run, not for this one.
        if (!manager.Trouble().empty())
            break;
        // Both tests are needed: the list can be empty while its last job is still being worked,
        // and the state can be nextJob while others wait.
        const bool betweenJobs = manager.TaskState() == tTaskState::nextJob && manager.Scanner().JobList().Empty();
        if (!betweenJobs) {
            idleSteps = 0;
            continue;
        }
        // The count goes 1, 2, 3 over idle steps in a row: the first two ask for another scan, the
        // third ends the run. Any step with work sets it back to 0.
        if (++idleSteps > 2)
            break;
        // Makes the next step read the folder again, so that a job arriving meanwhile is still
        // found.
        manager.Scanner().ForceRescan();
    }
    // The manager's trouble comes first, as it is what ended the loop; the scanner's is used only
    // when there is none.
    const std::string& trouble = manager.Trouble().empty() ? manager.Scanner().Trouble() : manager.Trouble();
    return {log.PrintedJobs(), log.BadJobs(), trouble};
}

int onceRunExitStatus(const tOnceRunResult& run) {
    // Trouble outweighs bad jobs: two bad jobs and a refused folder give 3, two bad jobs alone
    // give 1.
    if (!run.trouble.empty())
        return 3;
    return run.bad > 0 ? 1 : 0;
}

// A result of 0 or more is the exit status to end with; -1 means go on.
int checkSpoolerOptions(const tSpoolerOptions& options) {
    // Errors come before help, so "--help" together with an unknown argument gives the error and
    // status 2.
    if (!options.error.empty()) {
        std::fprintf(stderr, "vorn-processor: %s\n", options.error.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::printf("Usage: vorn-processor [--headless] [--once] [--spool-folder DIR [--make-spool-folder]]\n"
                    "                      [--keep-clear-of LEFT,TOP,WIDTH,HEIGHT;... [--behind-without-room]]\n");
        return 0;
    }
    return -1;
}

bool startServing(const tSpoolerOptions& options, tSpoolerSession& session) {
    // Has to succeed before anything else here: the print counts and the log line below use the
    // folder it puts in the session.
    if (openSpoolFolder(options.spoolFolder, session, options.makeSpoolFolder) != tStartupResult::ready) {
        // Whoever started it sees why, not only the log.
        std::fprintf(stderr, "vorn-processor: %s\n", session.problem.c_str());
        return false;
    }
    // The other folders of the start: print to file, the print centre's, the sets, preferences.
    setUpSpoolerFolders(applicationFolder());
    // The counts belong to the folder served, also when it was given on the command line.
    setPrintCountFolder(session.spoolFolder);
    // Written only now, so a start that was turned away leaves no start-up header in the log.
    writeStartupHeaderToLogFile();
    writeToLogFile(("Serving the spool folder " + session.spoolFolder.string()).c_str());
    return true;
}

int runVornProcessor(const tSpoolerOptions& options) {
    // Settled before anything is started, so help and wrong arguments touch neither settings nor
    // folders.
    if (const int status = checkSpoolerOptions(options); status >= 0)
        return status;
    // Declared before the session and the jobs, so it is in place for all that follows and is
    // destroyed last.
    const CProcessorWiring wiring;
    startSpoolerProgram();

    tSpoolerSession session;
    // Status 1 here means that serving never began; after a run with --once the same number means
    // bad jobs.
    if (!startServing(options, session))
        return 1;
    if (!options.once) {
        runJobsUntilStopped(session);
        return 0;
    }
    const tOnceRunResult total = runJobsOnce(session);
    std::printf("%d job(s) printed, %d filed as unknown\n", total.printed, total.bad);
    if (!total.trouble.empty())
        std::fprintf(stderr, "vorn-processor: %s\n", total.trouble.c_str());
    return onceRunExitStatus(total);
}
