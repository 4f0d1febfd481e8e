/*
 * Asks CUPS for printer states and paper margins, submits files and follows jobs to their end,
 * through a library opened at run time. The printing functions first call cups(), which loads the
 * library on first use and gives null when it or one of its calls is missing; they then return
 * their failure value. The job number from cupsSubmitFile goes to waitForCupsJob, which polls the
 * job and, through cupsPrinterState, its printer. The library's name and the table of opened
 * libraries are shared between threads under gLibraryMutex.
 */
#include "platform/print/CupsQueue.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace {

// libcups is opened at the first question rather than linked: it brings a dozen libraries (TLS,
// Kerberos, Avahi) whose loading every start of a program that never prints would pay. Its
// declarations still come from its header, so each call keeps the header's type.
struct tCupsCalls {
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsGetJobs2) getJobs2 = nullptr;
    decltype(&::cupsFreeJobs) freeJobs = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsPrintFile2) printFile2 = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsCancelJob2) cancelJob2 = nullptr;
    decltype(&::pwgMediaForPWG) mediaForPWG = nullptr;
    decltype(&::pwgMediaForLegacy) mediaForLegacy = nullptr;
    decltype(&::pwgMediaForPPD) mediaForPPD = nullptr;
    decltype(&::cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&::cupsGetDestMediaCount) getDestMediaCount = nullptr;
    decltype(&::cupsGetDestMediaByIndex) getDestMediaByIndex = nullptr;
    decltype(&::cupsFreeDestInfo) freeDestInfo = nullptr;
};

struct tCupsLibrary {
    tCupsCalls calls;
    std::string problem; // empty when every call was found
};

// Remembers only the first missing name. The cast takes the type from the member, so the compiler
// cannot notice a symbol string that belongs to another call.
template <typename tFunction>
void resolve(void* handle, const char* symbol, tFunction& function, std::string& missing) {
    function = reinterpret_cast<tFunction>(::dlsym(handle, symbol));
    if (!function && missing.empty())
        missing = symbol;
}

tCupsLibrary openCupsLibrary(const std::string& soname) {
    tCupsLibrary library;
    // Never closed: libcups keeps each thread's connection and state to the end.
    void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* why = ::dlerror();
        library.problem = "CUPS's library " + soname + " could not be loaded: " + (why ? why : "not found");
        return library;
    }
    tCupsCalls& c = library.calls;
    std::string p; // the first call it lacks
    resolve(handle, "cupsGetOption", c.getOption, p);
    resolve(handle, "cupsGetJobs2", c.getJobs2, p);
    resolve(handle, "cupsFreeJobs", c.freeJobs, p);
    resolve(handle, "cupsGetNamedDest", c.getNamedDest, p);
    resolve(handle, "cupsFreeDests", c.freeDests, p);
    resolve(handle, "cupsAddOption", c.addOption, p);
    resolve(handle, "cupsPrintFile2", c.printFile2, p);
    resolve(handle, "cupsFreeOptions", c.freeOptions, p);
    resolve(handle, "cupsLastErrorString", c.lastErrorString, p);
    resolve(handle, "cupsCancelJob2", c.cancelJob2, p);
    resolve(handle, "pwgMediaForPWG", c.mediaForPWG, p);
    resolve(handle, "pwgMediaForLegacy", c.mediaForLegacy, p);
    resolve(handle, "pwgMediaForPPD", c.mediaForPPD, p);
    resolve(handle, "cupsCopyDestInfo", c.copyDestInfo, p);
    resolve(handle, "cupsGetDestMediaCount", c.getDestMediaCount, p);
    resolve(handle, "cupsGetDestMediaByIndex", c.getDestMediaByIndex, p);
    resolve(handle, "cupsFreeDestInfo", c.freeDestInfo, p);
    if (!p.empty()) {
        // All or nothing: callers test `problem` and not each pointer, so a partly filled table
        // must not remain.
        c = {};
        library.problem = "CUPS's library " + soname + " has no " + p;
    }
    return library;
}

// Guards the name and the map of opened libraries. libraryName() does not lock by itself; its
// callers must hold this.
std::mutex gLibraryMutex;

// Held by gLibraryMutex; made at first use, not by a static initialiser at start.
std::string& libraryName() {
    static std::string name = kCupsLibraryName;
    return name;
}

// The library by the name in use, opened at its first use; each name is tried once.
const tCupsLibrary& cupsLibrary() {
    // Entries are never erased and a map does not move them, so the returned reference stays good
    // after the lock is released and when other names are added.
    static std::map<std::string, tCupsLibrary> opened;
    const std::lock_guard lock(gLibraryMutex);
    auto [entry, fresh] = opened.try_emplace(libraryName());
    if (fresh)
        entry->second = openCupsLibrary(libraryName());
    return entry->second;
}

// The calls, or null when the library is missing (cupsLibraryProblem says why).
const tCupsCalls* cups() {
    const tCupsLibrary& library = cupsLibrary();
    return library.problem.empty() ? &library.calls : nullptr;
}

constexpr std::chrono::milliseconds kPollInterval{100};
constexpr int kPrinterStopped = 5; // IPP printer-state "stopped"
// CUPS gives sizes in hundredths of a millimetre.
constexpr double kPointsPerCupsUnit = 72.0 / 2540.0;
// Papers within a millimetre of each other are the same paper.
constexpr int kSizeSlack = 100;

// Returns a copy, which outlives the freeing of `dest`. A missing option reads as empty.
std::string option(const tCupsCalls& cups, const cups_dest_t* dest, const char* name) {
    const char* value = cups.getOption(name, dest->num_options, dest->options);
    return value ? value : "";
}

// The job's state, or 0 when CUPS does not list it.
int jobState(const tCupsCalls& cups, const std::string& printer, int job) {
    cups_job_t* jobs = nullptr;
    // Asks for all users' jobs, finished ones included; otherwise a completed job would drop out
    // of the list and look lost. A failed query gives a count of -1, so the loop is skipped and
    // the state stays 0.
    const int count = cups.getJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.c_str(), 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == job)
            state = jobs[i].state;
    cups.freeJobs(count, jobs);
    return state;
}

} // namespace

std::string cupsLibraryProblem() { return cupsLibrary().problem; }

// Loads nothing itself: the new name is tried at the next call that needs CUPS. Going back to an
// earlier name finds its entry, failed or not.
void useCupsLibrary(const std::string& soname) {
    const std::lock_guard lock(gLibraryMutex);
    libraryName() = soname;
}

// An empty `name` asks for the default printer and receives its name. `found` stays unset when the
// library or the printer is missing.
tCupsPrinterState cupsPrinterState(std::string& name) {
    tCupsPrinterState state;
    const tCupsCalls* cups = ::cups();
    if (!cups)
        return state;
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr);
    if (!dest)
        return state;
    // Copied here because dest->name goes with freeDests below.
    if (name.empty())
        name = dest->name;
    state.found = true;
    state.accepting = option(*cups, dest, "printer-is-accepting-jobs") == "true";
    // A missing state reads as 0, which is not stopped.
    state.stopped = std::atoi(option(*cups, dest, "printer-state").c_str()) == kPrinterStopped;
    state.reasons = option(*cups, dest, "printer-state-reasons");
    cups->freeDests(1, dest);
    return state;
}

// Returns the job number, or 0 with `error` filled; on success `error` is left as it was.
int cupsSubmitFile(const std::string& printer, const std::string& file, const std::string& title,
                   const tCupsOptions& options, std::string& error) {
    const tCupsCalls* cups = ::cups();
    if (!cups) {
        error = cupsLibraryProblem();
        return 0;
    }
    cups_option_t* list = nullptr;
    int count = 0;
    // addOption may move the list and returns the new count, so both are carried from call to
    // call. A repeated name replaces its value without raising the count.
    for (const auto& [name, value] : options)
        count = cups->addOption(name.c_str(), value.c_str(), count, &list);
    const int job = cups->printFile2(CUPS_HTTP_DEFAULT, printer.c_str(), file.c_str(), title.c_str(), count, list);
    cups->freeOptions(count, list);
    if (job == 0)
        error = cups->lastErrorString() ? cups->lastErrorString() : "refused";
    return job;
}

tCupsJobEnd waitForCupsJob(const std::string& printer, int job, std::chrono::milliseconds limit,
                           const std::function<bool()>& stop, std::string& reason) {
    const tCupsCalls* cups = ::cups();
    if (!cups) {
        reason = cupsLibraryProblem();
        return tCupsJobEnd::lost;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Cancels the job before reporting, so that it does not stay queued and print after the caller
    // was told it failed. The cancel's own result is not looked at.
    const auto giveUp = [&](tCupsJobEnd end, std::string why) {
        cups->cancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
        reason = std::move(why);
        return end;
    };
    for (;;) {
        const int state = jobState(*cups, printer, job);
        // Tested before the printer, so a job that finished counts as completed even if the
        // printer has stopped since.
        if (state == IPP_JSTATE_COMPLETED)
            return tCupsJobEnd::completed;
        // The job is already over or unknown here, so there is nothing to cancel.
        if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED || state == 0) {
            reason = state == 0
                         ? "CUPS no longer knows the job"
                         : std::string("CUPS ") + (state == IPP_JSTATE_ABORTED ? "aborted" : "cancelled") + " the job";
            return tCupsJobEnd::lost;
        }
        // cupsPrinterState may write to the name it is given, hence the copy.
        std::string name = printer;
        const tCupsPrinterState printerState = cupsPrinterState(name);
        // A printer that cannot be found is treated as stopped; its reasons are then empty.
        if (!printerState.found || printerState.stopped || state == IPP_JSTATE_STOPPED)
            return giveUp(tCupsJobEnd::printerStopped, "the printer stopped (" + printerState.reasons + ")");
        if (stop && stop())
            return giveUp(tCupsJobEnd::cancelled, "cancelled");
        // Tested after the job's state, so even a limit of 0 asks once. With 250 ms and quick
        // answers, the rounds fall near 0, 100, 200 and 300 ms, and the fourth gives up.
        if (std::chrono::steady_clock::now() >= deadline)
            return giveUp(tCupsJobEnd::timedOut, "CUPS did not finish the job in time");
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<tCupsMargins> cupsPaperMargins(const std::string& printer, const std::string& paper) {
    const tCupsCalls* cups = ::cups();
    if (!cups || printer.empty() || paper.empty())
        return std::nullopt;
    // The same paper can be named in three ways, tried in turn: "na_letter_8.5x11in", "na-letter"
    // or "Letter".
    pwg_media_t* wanted = cups->mediaForPWG(paper.c_str());
    if (!wanted)
        wanted = cups->mediaForLegacy(paper.c_str());
    if (!wanted)
        wanted = cups->mediaForPPD(paper.c_str());
    if (!wanted)
        return std::nullopt;
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (!dest)
        return std::nullopt;
    // A paper name means the paper with the printer's borders; a borderless variant of the same
    // size, where the printer has one, is another paper.
    std::optional<tCupsMargins> margins;
    if (cups_dinfo_t* info = cups->copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        const int count = cups->getDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
        // Starts below 0 so that a borderless paper, whose borders add up to 0, is still taken
        // when nothing else matches.
        int widest = -1;
        for (int index = 0; index < count; ++index) {
            cups_size_t size{};
            if (!cups->getDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, index, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                continue;
            // Both sides must agree: for Letter, 21590 wide, a width of 21600 passes, while A4's
            // 21000 is 590 off and is skipped.
            if (std::abs(size.width - wanted->width) > kSizeSlack ||
                std::abs(size.length - wanted->length) > kSizeSlack)
                continue;
            const int border = size.left + size.right + size.top + size.bottom;
            // With a borderless entry (0) and one with 635 on each side (2540), the second wins
            // and gives 635 * 72 / 2540 = 18 points a side. Among equals the first stays.
            if (border > widest) {
                widest = border;
                margins = tCupsMargins{size.left * kPointsPerCupsUnit, size.bottom * kPointsPerCupsUnit,
                                       size.right * kPointsPerCupsUnit, size.top * kPointsPerCupsUnit};
            }
        }
        cups->freeDestInfo(info);
    }
    // Also reached when the printer's details could not be had; the margins are then empty.
    cups->freeDests(1, dest);
    return margins;
}
