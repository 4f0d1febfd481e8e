#include "spooler/loop/JobTaskManager.h"

#include "platform/files/FileTrouble.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultReasons.h"
#include "printing/counts/PrintCounts.h"
#include "spooler/files/SpoolTreeDeletion.h"
#include "spooler/jobs/JobStateRecord.h"
#include "spooler/loop/JobFiling.h"
#include "spooler/loop/SpoolerErrorLog.h"
#include "spooler/output/OutputTemporaries.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ProgressIndicator.h"

#include <utility>

namespace fs = std::filesystem;

TPrintJobTaskManager::TPrintJobTaskManager(tJobLoopFolders folders, MSpoolerPageDrawer& drawer, MSpoolerOutput& output,
                                           MJobOutcomeLog& log)
    : fFolders(std::move(folders)), fDrawer(drawer), fOutput(output), fLog(log), fScanner(fFolders.jobs) {}

void TPrintJobTaskManager::SetActive(bool active) {
    fActive = active;
    if (active) {
        fScanner.ForceRescan();
        return;
    }
    // Long drawing work under way (a sub-job) stops through the progress indicator it polls; an
    // unattended spooler may never see a posted key. A shorter step simply finishes.
    if (gProgressIndicator && gProgressIndicator->IsRunning())
        gProgressIndicator->RequestStop();
    if (fTaskState == tTaskState::nextJob && fEnableButtonsWhenDone)
        fEnableButtonsWhenDone();
}

void TPrintJobTaskManager::DoNextTask() {
    fBusyWithTask = true;
    switch (fTaskState) {
    case tTaskState::nextJob:
        takeNextJob();
        break;
    case tTaskState::prepare:
        prepareJob();
        break;
    case tTaskState::draw:
        drawObject();
        break;
    case tTaskState::finish:
        finishJob();
        break;
    case tTaskState::endJob:
        endJob();
        break;
    }
    if (!fActive && fEnableButtonsWhenDone)
        fEnableButtonsWhenDone();
    fBusyWithTask = false;
}

void TPrintJobTaskManager::takeNextJob() {
    if (!fStarted) {
        fStarted = true;
        recoverEarlierRun();
    }
    fCancelRequested = false;
    if (fRetryAt != 0 && TickCount() - fRetryAt < kEnvironmentRetryTicks) {
        // Resting after a folder refused the output: new jobs are still found meanwhile.
        fScanner.FindNewJobFiles();
        return;
    }
    fRetryAt = 0;
    std::optional<tJobFileEntry> next = fScanner.GetNextNewJobFile();
    if (!next) {
        if (fFolders.forceRescan)
            fScanner.ForceRescan();
        fScanner.FindNewJobFiles();
        return;
    }
    fJobFile = next->file;
    fJobCreated = next->created;
    fJob = tSpoolerJob{};
    fOutputDone = false;
    fJobRead = false;
    fStartTicks = TickCount();

    const tJobResume resume = jobResumeOf(*fJobFile);
    if (resume.restart == tJobRestart::alreadyPrinted) {
        refile(*fJobFile, *resume.record);
        clearJob();
        return;
    }
    if (resume.restart == tJobRestart::held) {
        // Nothing tells whether the copy went out: the operator decides, the job stays.
        report(tJobOutcomeKind::held, 0,
               "Its output was under way when the spooler stopped, and whether it went out cannot be known.");
        clearJob();
        return;
    }
    const short result = readSpoolerJob(*fJobFile, fFolders.images, fJob);
    if (result != kJobReadOK) {
        doError(result, fJob.failure);
        return;
    }
    fJobRead = true;
    if (resume.restart == tJobRestart::resume) {
        // The copies an earlier run put out stay out; the record settles where it goes on.
        fRecord = *resume.record;
    } else {
        fRecord = tJobStateRecord{};
        fRecord.job = jobIdentityOf(*fJobFile).value_or(tJobIdentity{});
    }
    recordState();
    reach(tJobStep::taken);
    fTaskState = tTaskState::prepare;
}

void TPrintJobTaskManager::recoverEarlierRun() {
    // Jobs an earlier run left in "All Files" come first, before anything new.
    fScanner.findAllJobFiles();
    for (const tPrintedJob& printed : fScanner.AlreadyPrintedJobs())
        refile(printed.job, printed.record);
    fJobFile.reset();
    fJob = tSpoolerJob{};
    // What a crash left: records whose job is gone, and temporaries of writes under way.
    removeOrphanedJobStates(fScanner.AllFilesFolder());
    removeStrayTemporaries(fScanner.AllFilesFolder());
    fOutput.RemoveStrayTemporaries();
    removeInterruptedCountUpdates();
}

void TPrintJobTaskManager::prepareJob() {
    if (fCancelRequested) {
        fTaskState = tTaskState::endJob;
        return;
    }
    fStartTicks = TickCount();
    short result = fDrawer.CreatePage(fJob);
    if (result != kJobStepOK) {
        // The drawer's reason (a page no offscreen can hold, memory) rather than the code's words.
        const std::string why = fDrawer.FailureReason();
        doError(result, why.empty() ? std::string(jobErrorText(result)) : why + ".");
        return;
    }
    if (fJob.file.hasSubJob) {
        result = fDrawer.DrawSubJob(fJob);
        if (result == kSubJobPaused) {
            fTaskState = tTaskState::endJob;
            return;
        }
        if (result != kJobStepOK) {
            const std::string why = fDrawer.FailureReason();
            doError(result, "The sub-job could not be drawn" + (why.empty() ? std::string() : ": " + why) + ".");
            return;
        }
    }
    fTaskState = tTaskState::draw;
}

void TPrintJobTaskManager::drawObject() {
    if (fCancelRequested) {
        fTaskState = tTaskState::endJob;
        return;
    }
    const short result = fDrawer.DrawNextObject();
    if (result == kAllObjectsDrawn) {
        tellLeftOut();
        fTaskState = tTaskState::finish;
    } else if (result == kJobStepOK) {
        fScanner.FindNewJobFiles();
    } else {
        // A page with an object missing is never output as if it were whole.
        const std::string why = fDrawer.FailureReason();
        doError(result, why.empty() ? std::string("An object of the page could not be drawn.") : why + ".");
    }
}

void TPrintJobTaskManager::finishJob() {
    if (fCancelRequested) {
        fTaskState = tTaskState::endJob;
        return;
    }
    // Only what this step writes decides whether a folder refused the job.
    (void)vorn::takeFileTrouble();
    // An output that leaves nothing to look at is recorded as under way before anything can
    // reach the printer: a crash during its output never leads to a second copy. Outputs that
    // make files record each copy's claim themselves.
    if (!fOutput.KnowsWhatWentOut(fJob)) {
        fRecord.state = tJobState::outputStarted;
        fRecord.outputUnknowable = true;
        if (writeJobState(*fJobFile, fRecord) != noErr) {
            if (!keptQueuedForTrouble())
                doError(kPrinterFileNotWritten, "The job's state could not be recorded; it was not output.");
            return;
        }
    }
    progress().ProgressPicture(fDrawer.Page());
    const short result = fOutput.OutputPage(fDrawer.Page(), fJob, *this);
    if (result == kOutputDeviceRefused) {
        keepQueuedForPrinter();
        return;
    }
    if (result != kJobStepOK) {
        // The copies out stay recorded as out: a retry or a reprint goes on after them.
        const std::string why = fOutput.FailureReason();
        if (!keptQueuedForTrouble())
            doError(result, why.empty() ? std::string(jobErrorText(result)) : why + ".");
        return;
    }
    if (const auto& trouble = fOutputTrouble.Current())
        fOutputTrouble.Clear("The folder \"" + trouble->folder.string() + "\" can be written again.");
    fRecord.state = tJobState::outputDone;
    fRecord.claim.reset();
    recordState();
    reach(tJobStep::outputRecorded);
    fOutputDone = true;
    fTaskState = tTaskState::endJob;
}

void TPrintJobTaskManager::endJob() {
    report(fOutputDone ? tJobOutcomeKind::printed : tJobOutcomeKind::cancelled, 0, {});
    // Logged: a restart before the filing below must not log the print a second time.
    if (fOutputDone && fJobFile) {
        fRecord.state = tJobState::finished;
        recordState();
        reach(tJobStep::logged);
    }
    fDrawer.ResetJob();
    if (fJobFile)
        putAway(*fJobFile, fJob.imageFiles);
    clearJob();
}

void TPrintJobTaskManager::putAway(const fs::path& job, const std::vector<fs::path>& imageFiles) {
    if (fFolders.keepJobFiles) {
        // A failure is logged by the filing; the job stays in "All Files" with its record.
        (void)fileFinishedJob(job, fFolders.finishedJobs);
        reach(tJobStep::filed);
        return;
    }
    // The images go before the job that lists them: a restart in between still finds the list.
    deleteJobImageFiles(imageFiles, fFolders.images);
    reach(tJobStep::imagesDeleted);
    if (const OSErr err = deleteFinishedJob(job))
        writeToLogFileOskel(
            ("Could not delete the finished job \"" + job.filename().string() + "\": " + resultInWords(err) + ".")
                .c_str());
    reach(tJobStep::filed);
}

void TPrintJobTaskManager::recordState() {
    if (const OSErr err = writeJobState(*fJobFile, fRecord))
        writeToLogFileOskel(("The state of job \"" + fJobFile->filename().string() +
                             "\" could not be recorded: " + resultInWords(err) + ".")
                                .c_str());
}

UInt16 TPrintJobTaskManager::FirstCopy() const { return UInt16(fRecord.copiesDone + 1); }

OSErr TPrintJobTaskManager::Claiming(const tOutputClaim& claim) {
    reach(tJobStep::pageWritten);
    fRecord.state = tJobState::outputStarted;
    fRecord.claim = claim;
    const OSErr err = writeJobState(*fJobFile, fRecord);
    reach(tJobStep::nameClaimed);
    return err;
}

OSErr TPrintJobTaskManager::Committed(UInt16 copy) {
    reach(tJobStep::renamed);
    fRecord.copiesDone = copy;
    fRecord.claim.reset();
    const OSErr err = writeJobState(*fJobFile, fRecord);
    reach(tJobStep::copyRecorded);
    return err;
}

void TPrintJobTaskManager::doError(short code, std::string reason) {
    if (code != 0)
        writeToLogFileOskel(std::string(jobErrorText(code)).c_str());
    fDrawer.ResetJob();
    // The images of a bad job stay: they are all that is left of the order.
    if (fJobFile && fileBadJob(*fJobFile, fFolders.unknownJobs, reason) != noErr)
        reason += " The job could not be moved to the unknown-jobs folder and stays in \"All Files\".";
    const std::string name = fJobFile ? fJobFile->filename().string() : std::string();
    const std::string told = "The job \"" + name + "\" was not printed: " + reason;
    report(tJobOutcomeKind::bad, code, std::move(reason));
    clearJob();
    // Stays under the page until the next job's first phase, so the operator at the window
    // sees why the job went to the unknown-jobs folder; the Errors list keeps it after that.
    progress().ProgressText(told);
    if (!appendSpoolerError(told))
        writeToLogFileOskel(("The error list could not be written: " + told).c_str());
}

void TPrintJobTaskManager::tellLeftOut() {
    // The page goes out as the station's screen showed it; the operator learns what it lacks
    // from the log and, as a warning, from the Errors list.
    const std::string name = fJobFile ? fJobFile->filename().string() : std::string();
    for (const std::string& what : fDrawer.TakeLeftOut()) {
        const std::string told = "The job \"" + name + "\" is printed without " + what + ".";
        writeToLogFileOskel(told.c_str());
        if (!appendSpoolerError("Warning: " + told))
            writeToLogFileOskel(("The error list could not be written: " + told).c_str());
    }
}

bool TPrintJobTaskManager::keptQueuedForTrouble() {
    const std::optional<vorn::tFileTrouble> trouble = vorn::takeFileTrouble();
    if (!trouble || !fJobFile)
        return false;
    const fs::path job = *fJobFile;
    // The record stays as it is on the disk: the retry settles a claim left in it and goes on
    // after the copies that went out.
    fOutputTrouble.Report(*trouble, cannotBeWrittenText("The folder", *trouble) + "; the job \"" +
                                        job.filename().string() + "\" stays queued and is tried again in " +
                                        std::to_string(kEnvironmentRetryTicks / 60) + " seconds.");
    fDrawer.ResetJob();
    clearJob();
    fScanner.JobList().Insert(tJobFileEntry{job, fJobCreated});
    fRetryAt = TickCount();
    return true;
}

void TPrintJobTaskManager::keepQueuedForPrinter() {
    // Nothing went out: the job is taken again from the start, not held as under way.
    fRecord.state = tJobState::taken;
    fRecord.outputUnknowable = false;
    recordState();
    const fs::path job = *fJobFile;
    writeToLogFileOskel(("The printer did not take the job \"" + job.filename().string() +
                         "\"; it stays queued and is tried again in " + std::to_string(kEnvironmentRetryTicks / 60) +
                         " seconds.")
                            .c_str());
    fDrawer.ResetJob();
    clearJob();
    fScanner.JobList().Insert(tJobFileEntry{job, fJobCreated});
    fRetryAt = TickCount();
}

void TPrintJobTaskManager::refile(const fs::path& job, const tJobStateRecord& record) {
    fJobFile = job;
    fStartTicks = TickCount();
    // Output made but the run ended before its log line: the header gives the line. The images
    // of a job not kept are listed in it too.
    const bool notLogged = record.state == tJobState::outputDone;
    const bool read = readSpoolerJob(job, fFolders.images, fJob) == kJobReadOK;
    fJobRead = notLogged && read;
    report(tJobOutcomeKind::refiled, 0, "Printed by an earlier run; filed without output.", notLogged);
    fJobRead = false;
    putAway(job, fJob.imageFiles);
    fJob = tSpoolerJob{};
}

void TPrintJobTaskManager::report(tJobOutcomeKind kind, short code, std::string reason, bool outputNotYetLogged) {
    tJobOutcome outcome;
    outcome.outputNotYetLogged = outputNotYetLogged;
    outcome.job = fJobFile.value_or(fs::path{});
    outcome.kind = kind;
    outcome.code = code;
    outcome.reason = std::move(reason);
    outcome.elapsedTicks = TickCount() - fStartTicks;
    if (fJobRead) {
        const tJobFileHeader& header = fJob.file.header;
        outcome.details.read = true;
        outcome.details.printerType = header.printerType;
        outcome.details.canvasNumber = header.canvasNumber;
        outcome.details.quantity = header.quantity;
        outcome.details.canvasName = header.canvasName;
        outcome.details.packageName = header.packageName;
        outcome.details.jobInfo = header.jobInfo;
    }
    fLog.JobEnded(outcome);
}

void TPrintJobTaskManager::clearJob() {
    fJobFile.reset();
    fJob = tSpoolerJob{};
    fOutputDone = false;
    fJobRead = false;
    fRecord = tJobStateRecord{};
    fCancelRequested = false;
    fScanner.JobList().SetCurrentFile({});
    fTaskState = tTaskState::nextJob;
    progress().ProgressPicture(nullptr);
    progress().PrintingImage({});
    progress().ProgressText(kIdleProgressText);
}
