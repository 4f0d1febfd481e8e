#pragma once
// The spooler's job engine: takes one job at a time from "All Files", reads it, draws its page one
// object per step, outputs it, logs it and files it. Every DoNextTask performs exactly one step
// and returns, so that the single caller (the job worker's pass, or a headless loop) stays
// responsive between steps. Only that one caller may step the manager.
//
// No job is lost: a job that cannot be read, drawn or output is filed in the unknown-jobs folder
// with its images kept and the reason in the processor log. A job whose output or record a
// folder refused (a full disk, a read-only or forbidden folder) is not bad: it stays queued, the
// folder and the reason are said once, and the loop tries again after kEnvironmentRetryTicks.
// Each copy goes out once: the job's durable state (JobStateRecord.h) records each copy's claim
// before its commit and the commit after it, so a job found with its output under way after a
// crash (or retried) goes on after the copies that are really out. Only an output that leaves
// nothing to look at is held for the operator.

#include "spooler/jobs/JobFolderScan.h"
#include "spooler/jobs/JobStateRecord.h"
#include "spooler/jobs/SpoolerLoopInterfaces.h"
#include "spooler/loop/JobOutcome.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class tTaskState : SInt16 { nextJob = 0, prepare = 1, draw = 2, finish = 3, endJob = 4 };

inline constexpr UInt32 kEnvironmentRetryTicks = 30 * 60;

// The durable steps of a job, in order, where a test may stop the loop as a crash would.
enum class tJobStep {
    taken,          // its record written after reading
    pageWritten,    // a copy complete under its temporary name
    nameClaimed,    // the copy's claim recorded, before the rename
    renamed,        // the copy under its final name, before its record
    copyRecorded,   // the copy recorded as out
    outputRecorded, // every copy recorded as out
    logged,         // recorded as logged
    imagesDeleted,  // its images deleted (job files not kept)
    filed,          // filed or deleted
};

struct tJobLoopFolders {
    std::filesystem::path jobs;
    std::filesystem::path images;
    std::filesystem::path finishedJobs;
    std::filesystem::path unknownJobs;
    // Off: finished job files and the images they used are deleted.
    bool keepJobFiles = true;
    // On: the jobs folder is read in full whenever no job waits.
    bool forceRescan = false;
};

class TPrintJobTaskManager : private MOutputJournal {
public:
    TPrintJobTaskManager(tJobLoopFolders folders, MSpoolerPageDrawer& drawer, MSpoolerOutput& output,
                         MJobOutcomeLog& log);

    // One step of the state machine.
    void DoNextTask();
    // One pass of the worker: a step when the loop is active.
    void Step() {
        if (fActive)
            DoNextTask();
    }

    void SetActive(bool active);
    bool IsActive() const { return fActive; }
    bool IsBusyWithTask() const { return fBusyWithTask; }
    // The clear-all command: the running job ends on its next step without output.
    void CancelCurrentJob() { fCancelRequested = true; }
    tTaskState TaskState() const { return fTaskState; }
    // A job is taken and not yet ended.
    bool HasCurrentJob() const { return fJobFile.has_value(); }
    // The header of the job being worked once it is read; null before and between jobs.
    const tJobFileHeader* CurrentJobHeader() const { return fJobFile && fJobRead ? &fJob.file.header : nullptr; }
    TJobFolderScanner& Scanner() { return fScanner; }
    const tJobLoopFolders& Folders() const { return fFolders; }
    // The line said when a folder refused the current job's output; empty while none does.
    const std::string& Trouble() const { return fOutputTrouble.Line(); }
    // Called whenever a step ends while the loop is not active (the window enables its buttons).
    void SetButtonsWhenDone(std::function<void()> enable) { fEnableButtonsWhenDone = std::move(enable); }
    // For tests: called as each durable step of a job is reached.
    void SetStepHook(std::function<void(tJobStep)> hook) { fStepHook = std::move(hook); }
    // Who hears the loop's progress (the spooler's window), the drawing's included: each
    // finished page before it goes out, and "Idle…" with no picture and no image once a job
    // ended. Null: nobody.
    void SetProgress(MJobProgress* progress) {
        fProgress = progress;
        fDrawer.ReportProgressTo(progress);
    }

private:
    void takeNextJob();
    void prepareJob();
    void drawObject();
    void finishJob();
    void endJob();
    void doError(short code, std::string reason);
    // Logs, and lists as warnings, what the drawn page lacks.
    void tellLeftOut();
    // When a folder refused what this step wrote (noted by the file layer), the job goes back to
    // the queue and the loop rests; true then. False when the job itself is to blame.
    bool keptQueuedForTrouble();
    // The output's printer refused the job: it stays queued, its record back at taken.
    void keepQueuedForPrinter();
    // At the first step: files what an earlier run printed and removes what its crash left.
    void recoverEarlierRun();
    // Files (or deletes) a job an earlier run printed, without output.
    void refile(const std::filesystem::path& job, const tJobStateRecord& record);
    // Files the ended job, or deletes it with its images when job files are not kept.
    void putAway(const std::filesystem::path& job, const std::vector<std::filesystem::path>& imageFiles);
    // Writes the current job's record; a failure is logged (the loop goes on).
    void recordState();
    MJobProgress& progress() { return fProgress ? *fProgress : noJobProgress(); }
    void reach(tJobStep step) {
        if (fStepHook)
            fStepHook(step);
    }
    // The output's journal: the copies' claims and commits go into the current job's record.
    UInt16 FirstCopy() const override;
    OSErr Claiming(const tOutputClaim& claim) override;
    OSErr Committed(UInt16 copy) override;
    void clearJob();
    void report(tJobOutcomeKind kind, short code, std::string reason, bool outputNotYetLogged = false);

    tJobLoopFolders fFolders;
    MSpoolerPageDrawer& fDrawer;
    MSpoolerOutput& fOutput;
    MJobOutcomeLog& fLog;
    TJobFolderScanner fScanner;
    CFolderTroubleReport fOutputTrouble;
    UInt32 fRetryAt = 0; // ticks; 0: no rest
    std::function<void()> fEnableButtonsWhenDone;
    std::function<void(tJobStep)> fStepHook;
    MJobProgress* fProgress = nullptr;

    tTaskState fTaskState = tTaskState::nextJob;
    std::optional<std::filesystem::path> fJobFile;
    UInt32 fJobCreated = 0; // the job's place in the queue, for putting it back
    tSpoolerJob fJob;
    tJobStateRecord fRecord;
    bool fActive = false;
    bool fBusyWithTask = false;
    bool fCancelRequested = false;
    bool fOutputDone = false;
    bool fJobRead = false;
    bool fStarted = false;
    UInt32 fStartTicks = 0;
};
