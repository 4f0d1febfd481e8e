#pragma once
// The job loop's real output and log: a finished page goes through the page dispatch by the
// job's printer type, and every job that leaves the loop is written to the processor log.

#include "spooler/dispatch/PageDispatch.h"
#include "spooler/dispatch/PrintCenterLaunch.h"
#include "spooler/jobs/SpoolerLoopInterfaces.h"
#include "spooler/loop/JobOutcome.h"
#include "spooler/loop/SpoolerErrorLog.h"
#include "spooler/output/YearbookOutput.h"

#include <filesystem>
#include <functional>
#include <string_view>

class TBGPrintView;

// Where the outputs that are not named by the job itself go.
struct tDispatchFolders {
    std::filesystem::path processedJobs; // printer data files
    std::filesystem::path printToFile;   // plain print to file; empty: the spooler's settings' folder
    // The settings' print-to-file folder made again when it is not found (none: not made).
    std::function<std::filesystem::path()> remakePrintToFile;
    std::filesystem::path desktop = {}; // yearbook output
};

class TDispatchingOutput : public MSpoolerOutput {
public:
    explicit TDispatchingOutput(tDispatchFolders folders, bool launchPrintCenter = true);

    // The view whose objects drew the page: the name of the image it drew last names
    // print-to-file sets and the printer data file. None: no image name.
    void SetPrintView(const TBGPrintView* view) { fView = view; }

    // The page stays the drawer's: the dispatch treats and consumes a copy of it. A printer data
    // file's page is treated, turned and fitted to the printer's output rectangle and given the
    // printer type's colour settings here, in that order, before the dispatch writes it.
    [[nodiscard]] short OutputPage(GWorldPtr page, const tSpoolerJob& job, MOutputJournal& journal) override;
    bool KnowsWhatWentOut(const tSpoolerJob& job) const override;
    // The processed-jobs folder, the print-to-file folder, the sets' folders and the yearbook
    // folders.
    void RemoveStrayTemporaries() override;
    std::string FailureReason() const override { return fLast.reason; }
    const tDispatchResult& LastResult() const { return fLast; }

private:
    short fail(short code, std::string reason);
    short outputPrinterDataFile(vorn::tOwnedOffscreen page, tDispatchJob& job, const tSpoolerJob& spoolerJob,
                                tDispatchContext& context);

    tDispatchFolders fFolders;
    const TBGPrintView* fView = nullptr;
    bool fLaunchPrintCenter;
    CPrintCenterLauncher fPrintCenter;
    CYearbookRun fYearbookRun;
    tDispatchResult fLast;
    CSpoolerErrorReport fPrintCenterTrouble;
};

// The dispatch's view of a read job. Plain print to file goes into `folders.printToFile` when set,
// else into the print-to-file folder of the spooler's settings (empty when it does not resolve).
// `currentImageName` is the base name of the image drawn last (naming methods 3, 4 and 6).
tDispatchJob dispatchJobFor(const tSpoolerJob& job, const tDispatchFolders& folders,
                            std::string_view currentImageName = {});

// Writes one processor log line per job: printed, refiled, cancelled, or bad with its reason.
class TProcessorOutcomeLog : public MJobOutcomeLog {
public:
    void JobEnded(const tJobOutcome& outcome) override;
    int BadJobs() const { return fBadJobs; }
    int PrintedJobs() const { return fPrintedJobs; }

private:
    int fBadJobs = 0;
    int fPrintedJobs = 0;
};

// The log line of an outcome.
std::string outcomeLogLine(const tJobOutcome& outcome);
