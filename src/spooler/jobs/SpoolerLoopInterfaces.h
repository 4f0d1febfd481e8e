#pragma once
// What the job loop asks of the page drawing and of the output, kept small so that either can be
// replaced (and faked in tests) without touching the loop.

#include "platform/graphics/QuickDraw.h"
#include "spooler/jobs/JobProgress.h"
#include "spooler/jobs/SpoolerJobReading.h"
#include "spooler/output/OutputJournal.h"

#include <string>
#include <vector>

// Results of the drawing and output steps the loop gives meaning to.
inline constexpr short kJobStepOK = 0;
inline constexpr short kAllObjectsDrawn = 99;
inline constexpr short kObjectFailed = 102;
inline constexpr short kSubJobPaused = 103;
inline constexpr short kPageNotCreated = 105;
inline constexpr short kPrinterFileNotWritten = 107;
// The output's printer did not take the page and nothing went out: the job stays queued.
inline constexpr short kOutputDeviceRefused = 112;

// Draws one job's page at printer resolution, one layout object per call.
class MSpoolerPageDrawer {
public:
    virtual ~MSpoolerPageDrawer() = default;
    // Where the drawing reports its progress; null: nowhere.
    virtual void ReportProgressTo(MJobProgress* progress) { (void)progress; }
    // Makes the page offscreen for the job: kJobStepOK or kPageNotCreated.
    [[nodiscard]] virtual short CreatePage(const tSpoolerJob& job) = 0;
    // Draws the job's sub-job: kJobStepOK, kObjectFailed, or kSubJobPaused once the progress
    // indicator's Continue answers that a stop was asked (the operator paused the loop).
    [[nodiscard]] virtual short DrawSubJob(const tSpoolerJob& job) = 0;
    // Draws the next object: kJobStepOK (more to come), kAllObjectsDrawn or kObjectFailed.
    [[nodiscard]] virtual short DrawNextObject() = 0;
    virtual GWorldPtr Page() = 0;
    // Why the last step failed, in the operator's words (the object and, for a picture, its file
    // and what was wrong with it); empty when it does not say.
    virtual std::string FailureReason() const { return {}; }
    // What the page was drawn without since it was made (a graphic the spool folder does not
    // hold or cannot read), one note each as "the graphic … of the category …, which …"; the
    // notes are given once.
    virtual std::vector<std::string> TakeLeftOut() { return {}; }
    // Drops the page and everything held for the job.
    virtual void ResetJob() = 0;
};

// Sends a finished page out (printer data file, print to file...). kJobStepOK only when the
// output is complete under its final name; any other code leaves nothing behind under it.
class MSpoolerOutput {
public:
    virtual ~MSpoolerOutput() = default;
    // Outputs the copies from the journal's first one on, each claimed and committed through it.
    [[nodiscard]] virtual short OutputPage(GWorldPtr page, const tSpoolerJob& job, MOutputJournal& journal) = 0;
    // False for an output whose copies leave nothing the spooler can look at afterwards (a
    // system printer): a copy under way when the run ended may or may not have gone out.
    virtual bool KnowsWhatWentOut(const tSpoolerJob&) const { return true; }
    // Removes what a crash left of output under way in the output's folders (once, at start).
    virtual void RemoveStrayTemporaries() {}
    // Why the last page was not output, in the operator's words; empty when not known.
    virtual std::string FailureReason() const { return {}; }
};
