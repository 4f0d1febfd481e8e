#include "platform/print/CupsQueue.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kPollInterval{100};
constexpr int kPrinterStopped = 5; // IPP printer-state "stopped"
// CUPS gives sizes in hundredths of a millimetre.
constexpr double kPointsPerCupsUnit = 72.0 / 2540.0;
// Papers within a millimetre of each other are the same paper.
constexpr int kSizeSlack = 100;

std::string option(const cups_dest_t* dest, const char* name) {
    const char* value = cupsGetOption(name, dest->num_options, dest->options);
    return value ? value : "";
}

// The job's state, or 0 when CUPS does not list it.
int jobState(const std::string& printer, int job) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.c_str(), 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == job)
            state = jobs[i].state;
    cupsFreeJobs(count, jobs);
    return state;
}

} // namespace

tCupsPrinterState cupsPrinterState(std::string& name) {
    tCupsPrinterState state;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr);
    if (!dest)
        return state;
    if (name.empty())
        name = dest->name;
    state.found = true;
    state.accepting = option(dest, "printer-is-accepting-jobs") == "true";
    state.stopped = std::atoi(option(dest, "printer-state").c_str()) == kPrinterStopped;
    state.reasons = option(dest, "printer-state-reasons");
    cupsFreeDests(1, dest);
    return state;
}

int cupsSubmitFile(const std::string& printer, const std::string& file, const std::string& title,
                   const tCupsOptions& options, std::string& error) {
    cups_option_t* list = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), file.c_str(), title.c_str(), count, list);
    cupsFreeOptions(count, list);
    if (job == 0)
        error = cupsLastErrorString() ? cupsLastErrorString() : "refused";
    return job;
}

tCupsJobEnd waitForCupsJob(const std::string& printer, int job, std::chrono::milliseconds limit,
                           const std::function<bool()>& stop, std::string& reason) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto giveUp = [&](tCupsJobEnd end, std::string why) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
        reason = std::move(why);
        return end;
    };
    for (;;) {
        const int state = jobState(printer, job);
        if (state == IPP_JSTATE_COMPLETED)
            return tCupsJobEnd::completed;
        if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED || state == 0) {
            reason = state == 0
                         ? "CUPS no longer knows the job"
                         : std::string("CUPS ") + (state == IPP_JSTATE_ABORTED ? "aborted" : "cancelled") + " the job";
            return tCupsJobEnd::lost;
        }
        std::string name = printer;
        const tCupsPrinterState printerState = cupsPrinterState(name);
        if (!printerState.found || printerState.stopped || state == IPP_JSTATE_STOPPED)
            return giveUp(tCupsJobEnd::printerStopped, "the printer stopped (" + printerState.reasons + ")");
        if (stop && stop())
            return giveUp(tCupsJobEnd::cancelled, "cancelled");
        if (std::chrono::steady_clock::now() >= deadline)
            return giveUp(tCupsJobEnd::timedOut, "CUPS did not finish the job in time");
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<tCupsMargins> cupsPaperMargins(const std::string& printer, const std::string& paper) {
    if (printer.empty() || paper.empty())
        return std::nullopt;
    pwg_media_t* wanted = pwgMediaForPWG(paper.c_str());
    if (!wanted)
        wanted = pwgMediaForLegacy(paper.c_str());
    if (!wanted)
        wanted = pwgMediaForPPD(paper.c_str());
    if (!wanted)
        return std::nullopt;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (!dest)
        return std::nullopt;
    // A paper name means the paper with the printer's borders; a borderless variant of the same
    // size, where the printer has one, is another paper.
    std::optional<tCupsMargins> margins;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
        int widest = -1;
        for (int index = 0; index < count; ++index) {
            cups_size_t size{};
            if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, index, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                continue;
            if (std::abs(size.width - wanted->width) > kSizeSlack ||
                std::abs(size.length - wanted->length) > kSizeSlack)
                continue;
            const int border = size.left + size.right + size.top + size.bottom;
            if (border > widest) {
                widest = border;
                margins = tCupsMargins{size.left * kPointsPerCupsUnit, size.bottom * kPointsPerCupsUnit,
                                       size.right * kPointsPerCupsUnit, size.top * kPointsPerCupsUnit};
            }
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return margins;
}
