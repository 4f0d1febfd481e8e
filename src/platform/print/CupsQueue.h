#pragma once
// The few questions the system printer asks CUPS, through libcups: never a command line, so a
// printer's or a paper's name reaches CUPS only as a value. CUPS is the one named by CUPS_SERVER
// (or the client settings), read by each thread when it first asks. libcups is loaded at the first
// question, not at the program's start.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* kCupsLibraryName = "libcups.so.2";

// Empty when libcups is loaded, else why it could not be (a missing library, a call it lacks).
// Without it no printer is found, no job is queued (the error says why) and no margins are known.
std::string cupsLibraryProblem();

// The library opened from now on, in place of kCupsLibraryName (tests: one that is missing).
void useCupsLibrary(const std::string& soname);

struct tCupsPrinterState {
    bool found = false;
    bool accepting = false; // takes new jobs
    bool stopped = false;   // holds its jobs (disabled, or stopped by an error)
    std::string reasons;    // CUPS's state reasons, for the log
};

// The printer's state; `name` empty asks about the default printer (and gives its name back).
tCupsPrinterState cupsPrinterState(std::string& name);

using tCupsOptions = std::vector<std::pair<std::string, std::string>>;

// Queues the file as one job: its id, or 0 with CUPS's reason in `error`.
int cupsSubmitFile(const std::string& printer, const std::string& file, const std::string& title,
                   const tCupsOptions& options, std::string& error);

enum class tCupsJobEnd { completed, lost, printerStopped, timedOut, cancelled };

// Waits until CUPS has finished the job: completed; lost when CUPS aborted or cancelled it;
// printerStopped when the printer stopped before the job completed, timedOut after `limit`,
// cancelled when `stop` answered true (a job not completed is then cancelled at CUPS too).
tCupsJobEnd waitForCupsJob(const std::string& printer, int job, std::chrono::milliseconds limit,
                           const std::function<bool()>& stop, std::string& reason);

// What the printer cannot print on a paper: the unprinted edges of the sheet, in points, as the
// paper lies in the printer (portrait).
struct tCupsMargins {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const tCupsMargins&) const = default;
};

// The printer's margins on the paper (a CUPS or PPD paper name); none when CUPS does not know the
// printer or the paper for it.
std::optional<tCupsMargins> cupsPaperMargins(const std::string& printer, const std::string& paper);
