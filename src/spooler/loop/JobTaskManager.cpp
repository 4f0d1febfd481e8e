#include "spooler/loop/JobTaskManager.h"

#include "platform/files/FileTrouble.h"
#include "platform/toolbox/Clock.h"
#include "spooler/files/SpoolTreeDeletion.h"
#include "spooler/jobs/JobStateRecord.h"
#include "spooler/loop/JobFiling.h"
#include "utilities/LogFile.h"
#include "utilities/ProgressIndicator.h"

#include <utility>

namespace fs = std::filesystem;

TPrintJobTaskManager::TPrintJobTaskManager(tJobLoopFolders folders, MSpoolerPageDrawer& drawer,
                                           MSpoolerOutput& output, MJobOutcomeLog& log)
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
    case tTaskState::nextJob: takeNextJob(); break;
    case tTaskState::prepare: prepareJob(); break;
    case tTaskState::draw: drawObject(); break;
    case tTaskState::finish: finishJob(); break;
    case tTaskState::endJob: endJob(); break;
    }
    if (!fActive && fEnableButtonsWhenDone)
        fEnableButtonsWhenDone();
    fBusyWithTask = false;
}

void TPrintJobTaskManager::takeNextJob() {
    if (!fStarted) {
        // Jobs an earlier run left in "All Files" come first, before anything new.
        fStarted = true;
        fScanner.findAllJobFiles();
        fileJobsPrintedEarlier();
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

    if (jobRestartOf(readJobState(*fJobFile)) == tJobRestart::interrupted) {
        // Whether the page went out before the crash cannot be known: never output it twice.
        doError(0, "The output of this job was interrupted; it was not output again (" +
                       fJobFile->filename().string() + ")");
        return;
    }
    const short result = readSpoolerJob(*fJobFile, fFolders.images, fJob);
    if (result != kJobReadOK) {
        doError(result, fJob.failure);
        return;
    }
    fJobRead = true;
    writeJobState(*fJobFile, tJobStateRecord{tJobState::taken, 0, 1});
    fTaskState = tTaskState::prepare;
}

void TPrintJobTaskManager::prepareJob() {
    if (fCancelRequested) {
        fTaskState = tTaskState::endJob;
        return;
    }
    fStartTicks = TickCount();
    short result = fDrawer.CreatePage(fJob);
    if (result != kJobStepOK) {
        doError(result, std::string(jobErrorText(result)));
        return;
    }
    if (fJob.file.hasSubJob) {
        result = fDrawer.DrawSubJob(fJob);
        if (result == kSubJobPaused) {
            fTaskState = tTaskState::endJob;
            return;
        }
        if (result != kJobStepOK) {
            doError(result, "The sub-job could not be drawn.");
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
        fTaskState = tTaskState::finish;
    } else if (result == kJobStepOK) {
        fScanner.FindNewJobFiles();
    } else {
        // A page with an object missing is never output as if it were whole.
        doError(result, "An object of the page could not be drawn.");
    }
}

void TPrintJobTaskManager::finishJob() {
    if (fCancelRequested) {
        fTaskState = tTaskState::endJob;
        return;
    }
    // Only what this step writes decides whether a folder refused the job.
    (void)vorn::takeFileTrouble();
    // The record says "under way" before anything can reach the printer, so that a crash
    // during output never leads to a second copy.
    if (writeJobState(*fJobFile, tJobStateRecord{tJobState::outputStarted, 0, 1}) != noErr) {
        if (!keptQueuedForTrouble())
            doError(kPrinterFileNotWritten, "The job's state could not be recorded; it was not output.");
        return;
    }
    const short result = fOutput.OutputPage(fDrawer.Page(), fJob);
    if (result != kJobStepOK) {
        // Nothing complete went out: the record goes back so that a reprint is allowed.
        writeJobState(*fJobFile, tJobStateRecord{tJobState::taken, 0, 1});
        if (!keptQueuedForTrouble())
            doError(result, std::string(jobErrorText(result)));
        return;
    }
    if (const auto& trouble = fOutputTrouble.Current())
        fOutputTrouble.Clear("The folder \"" + trouble->folder.string() + "\" can be written again.");
    writeJobState(*fJobFile, tJobStateRecord{tJobState::outputDone, 1, 1});
    fOutputDone = true;
    fTaskState = tTaskState::endJob;
}

void TPrintJobTaskManager::endJob() {
    report(fOutputDone ? tJobOutcomeKind::printed : tJobOutcomeKind::cancelled, 0, {});
    // Logged: a restart before the filing below must not log the print a second time.
    if (fOutputDone && fJobFile)
        writeJobState(*fJobFile, tJobStateRecord{tJobState::finished, 1, 1});
    fDrawer.ResetJob();
    if (fJobFile) {
        if (fFolders.keepJobFiles)
            fileFinishedJob(*fJobFile, fFolders.finishedJobs);
        else
            deleteFinishedJob(*fJobFile);
    }
    if (!fFolders.keepJobFiles)
        deleteJobImageFiles(fJob.imageFiles, fFolders.images);
    clearJob();
}

void TPrintJobTaskManager::doError(short code, std::string reason) {
    if (code != 0)
        writeToLogFileOskel(std::string(jobErrorText(code)).c_str());
    fDrawer.ResetJob();
    if (fJobFile)
        fileBadJob(*fJobFile, fFolders.unknownJobs, reason);
    // The images of a bad job stay: they are all that is left of the order.
    report(tJobOutcomeKind::bad, code, std::move(reason));
    clearJob();
}

bool TPrintJobTaskManager::keptQueuedForTrouble() {
    const std::optional<vorn::tFileTrouble> trouble = vorn::takeFileTrouble();
    if (!trouble || !fJobFile)
        return false;
    const fs::path job = *fJobFile;
    // A record left "under way" would make a restart hold the job; nothing went out.
    if (const std::optional<tJobStateRecord> record = readJobState(job); record && record->state != tJobState::taken)
        removeJobState(job);
    fOutputTrouble.Report(*trouble, cannotBeWrittenText("The folder", *trouble) + "; the job \"" +
                                        job.filename().string() + "\" stays queued and is tried again in " +
                                        std::to_string(kEnvironmentRetryTicks / 60) + " seconds.");
    fDrawer.ResetJob();
    clearJob();
    fScanner.JobList().Insert(tJobFileEntry{job, fJobCreated});
    fRetryAt = TickCount();
    return true;
}

void TPrintJobTaskManager::fileJobsPrintedEarlier() {
    for (const fs::path& job : fScanner.AlreadyPrintedJobs()) {
        fJobFile = job;
        fJob = tSpoolerJob{};
        fStartTicks = TickCount();
        // Output made but the run ended before its log line: the header gives the line.
        const std::optional<tJobStateRecord> record = readJobState(job);
        const bool notLogged = record && record->state == tJobState::outputDone;
        fJobRead = notLogged && readJobFile(job, fJob.file) == kJobReadOK;
        report(tJobOutcomeKind::refiled, 0, "Printed by an earlier run; filed without output.", notLogged);
        fJobRead = false;
        if (fFolders.keepJobFiles)
            fileFinishedJob(job, fFolders.finishedJobs);
        else
            deleteFinishedJob(job);
    }
    fJobFile.reset();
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
    fCancelRequested = false;
    fScanner.JobList().SetCurrentFile({});
    fTaskState = tTaskState::nextJob;
}
