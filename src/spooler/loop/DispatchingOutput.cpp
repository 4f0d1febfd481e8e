#include "spooler/loop/DispatchingOutput.h"

#include "imaging/Rotation.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FileTrouble.h"
#include "platform/graphics/GraphicsPort.h"
#include "platform/toolbox/Clock.h"
#include "preferences/printers/PrintToFileSets.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "settings/FolderRecordAliases.h"
#include "spooler/output/OutputRect.h"
#include "spooler/output/OutputTemporaries.h"
#include "spooler/output/PrintToFileNaming.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/view/PrinterColorSettings.h"
#include "spooler/view/SpoolerPrintView.h"
#include "utilities/operator/LogFile.h"

namespace fs = std::filesystem;

namespace {

constexpr short kQuarterTurn = 2;
constexpr short kFitKeepingProportions = 2;

DateTimeRec nowAsDate() {
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    DateTimeRec now{};
    SecondsToDate(seconds, &now);
    return now;
}

// The folder of a settings record; empty when it cannot be found (the output then reports it).
fs::path folderOf(const tFolderFSSpec& folder) {
    if (folder.volume == kUnsetFolderVolume)
        return {};
    FSSpec spec{};
    if (FSMakeFSSpec(folder.volume, folder.parent, folder.name.bytes, &spec) != noErr)
        return {};
    fs::path path;
    return pathFromFSSpec(&spec, &path) == noErr ? path : fs::path();
}

// The print-to-file folder of the spooler's own settings, looked up for each job so that a
// folder moved meanwhile is still found; empty when its alias does not resolve.
fs::path printToFileFolderOfSettings() {
    tFolderFSSpec& folder = getMyPrintToFilePrefs()->folder;
    if (!validateIfAliasHandle(&folder))
        return {};
    return folderOf(folder);
}

// Naming methods 2 and 3 go to the yearbook output, which finds its folders itself.
bool writesIntoPrintToFileFolder(const tDispatchJob& job) {
    const tSpecialPrintToFilePref* record = job.plainJob.record;
    return spoolerOutputFor(job.printerType) == tSpoolerOutput::printToFile && record && record->method != 2 &&
           record->method != 3;
}

// The spooler's set for the job: the one the canvas's entry names, else the printer type's own.
short setNumberFor(const tPrint2FileItem& item, short printerType) {
    if (item.outputFolderSet >= 1 && item.outputFolderSet <= kSpoolerPrintToFileSetCount)
        return item.outputFolderSet;
    return static_cast<short>(printerType - kFirstPrintToFileSetPrinterType + 1);
}

Rect boundsOf(GWorldPtr world) {
    Rect r;
    GetPortBounds(world, &r);
    return r;
}

bool isLandscape(const Rect& r) { return r.right - r.left > r.bottom - r.top; }

tOutputRectSelectors outputRectSelectorsFor(const tJobFileHeader& header) {
    tOutputRectSelectors selectors;
    selectors.printerType = header.printerType;
    selectors.resolution = header.resolution;
    selectors.media = header.media.media;
    selectors.mitsubishiMedia = header.media.mitsubishi;
    return selectors;
}

} // namespace

tDispatchJob dispatchJobFor(const tSpoolerJob& spoolerJob, const tDispatchFolders& folders,
                            std::string_view currentImageName) {
    const tJobFileHeader& header = spoolerJob.file.header;
    tDispatchJob job;
    job.printerType = header.printerType;
    job.canvasSlot = header.canvasNumber;
    job.quantity = header.quantity > 0 ? header.quantity : 1;
    job.desktop = folders.desktop;
    // The page-wide treatments the job was written with; an unset colour word would grey the page.
    job.canvas.layoutCode = header.layoutCode;
    job.canvas.mirror = header.mirror;
    job.canvas.color = header.inColor;
    job.toning = {header.sepiaColor, header.oldTimeColor};
    job.colorSyncOn = header.colorSync.useColorSync != 0;
    const short resolution = header.resolution > 0 ? header.resolution : 300;

    switch (spoolerOutputFor(job.printerType)) {
    case tSpoolerOutput::printToFileSet: {
        if (const tPrint2FileItem* item = print2FileItemForCanvas(job.printerType, job.canvasSlot))
            job.setJob.item = *item;
        const tSpecialPrintToFilePref* set = getMyPrintToFileSetPrefs(setNumberFor(job.setJob.item, job.printerType));
        job.setJob.set = set;
        job.setJob.resolution = resolution;
        if (set) {
            job.setFolder = folderOf(set->folder);
            tPrintToFileNameInputs inputs;
            inputs.canvasName = pascalToUtf8(header.canvasName.bytes);
            inputs.graphicsName = pascalToUtf8(header.graphicsName.bytes);
            inputs.currentImageName = std::string(currentImageName);
            inputs.now = nowAsDate();
            job.setJob.baseName = GetNewBaseNameForPrintToFile(*set, inputs);
        }
        break;
    }
    case tSpoolerOutput::printToFile:
        job.plainJob.record = &spoolerJob.file.header.printToFile;
        job.plainJob.resolution = resolution;
        job.plainJob.method3Flag = header.printToFileMethod3 != 0;
        job.yearbookJob.resolution = resolution;
        job.yearbookJob.method3Flag = job.plainJob.method3Flag;
        job.yearbookJob.labels = header.predefinedLabels;
        job.yearbookJob.values = header.predefinedValues;
        // The job's own folder record is left unset by the station: the folder is the spooler's.
        job.printToFileFolder = folders.printToFile.empty() ? printToFileFolderOfSettings() : folders.printToFile;
        break;
    case tSpoolerOutput::systemPrinting: {
        // A job without a record prints on the default printer and paper; a damaged one is bad.
        const std::optional<tSystemPrintSettings> record = decodePrintRecord(spoolerJob.printRecord);
        job.printRecordDamaged = !spoolerJob.printRecord.empty() && !record;
        if (record)
            job.systemPrint.settings = *record;
        job.systemPrint.settings.jobName = spoolerJob.name;
        job.systemPrint.pictureResolution = resolution;
        job.systemPrint.mayTurn = true;
        break;
    }
    case tSpoolerOutput::printerDataFile:
        break;
    }
    return job;
}

TDispatchingOutput::TDispatchingOutput(tDispatchFolders folders, bool launchPrintCenter)
    : fFolders(std::move(folders)), fLaunchPrintCenter(launchPrintCenter) {}

short TDispatchingOutput::fail(short code, std::string reason) {
    fLast = {tDispatchOutcome::badJob, code, std::move(reason), {}, {}};
    // A folder that refused the output is told by the job loop, with the reason.
    if (!vorn::fileTroubleNoted())
        writeToLogFile(fLast.reason.c_str());
    return code;
}

bool TDispatchingOutput::KnowsWhatWentOut(const tSpoolerJob& job) const {
    return spoolerOutputFor(job.file.header.printerType) != tSpoolerOutput::systemPrinting;
}

void TDispatchingOutput::RemoveStrayTemporaries() {
    const auto sweep = [](const fs::path& folder, bool recursive) {
        if (folder.is_absolute())
            removeStrayTemporaries(folder, recursive);
    };
    sweep(fFolders.processedJobs, false);
    sweep(fFolders.printToFile.empty() ? printToFileFolderOfSettings() : fFolders.printToFile, false);
    // The sets and the yearbooks save into subfolders of their own.
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        if (const tSpecialPrintToFilePref* prefs = getMyPrintToFileSetPrefs(set))
            sweep(folderOf(prefs->folder), true);
    if (!fFolders.desktop.empty())
        sweep(fFolders.desktop / kYearbookPhotosFolderName, true);
}

short TDispatchingOutput::OutputPage(GWorldPtr page, const tSpoolerJob& spoolerJob, MOutputJournal& journal) {
    vorn::tOwnedOffscreen copy(page ? myDuplicateGWorld(page) : nullptr);
    if (!copy)
        return fail(kPrinterFileNotWritten, "The page could not be copied for its output");
    const std::string imageName = fView ? fView->CurrentImageName() : std::string();
    tDispatchJob job = dispatchJobFor(spoolerJob, fFolders, imageName);
    tDispatchContext context;
    context.processedJobsFolder = fFolders.processedJobs;
    context.now = nowAsDate();
    context.yearbookRun = &fYearbookRun;
    context.printCenter = fLaunchPrintCenter ? &fPrintCenter : nullptr;
    context.journal = &journal;
    if (spoolerOutputFor(job.printerType) == tSpoolerOutput::printerDataFile)
        return outputPrinterDataFile(std::move(copy), job, spoolerJob, context);
    // A folder that could not be made at the start, or was removed since, is made for the job; a
    // machine that refuses it keeps the job queued (the refusal is noted as file trouble).
    if (writesIntoPrintToFileFolder(job) && !job.printToFileFolder.is_absolute() && fFolders.remakePrintToFile)
        job.printToFileFolder = fFolders.remakePrintToFile();
    // Never a relative folder: the pages would land wherever the spooler was started.
    if (writesIntoPrintToFileFolder(job) && !job.printToFileFolder.is_absolute())
        return fail(kPrintToFileFolderUnresolved,
                    "The print-to-file folder of the spooler's settings could not be found");
    fLast = dispatchFinishedPage(std::move(copy), job, context);
    if (fLast.outcome == tDispatchOutcome::done)
        return kJobStepOK;
    // A folder that refused the output is told by the job loop, with the reason.
    if (!fLast.reason.empty() && !vorn::fileTroubleNoted())
        writeToLogFile(fLast.reason.c_str());
    if (fLast.outcome == tDispatchOutcome::printerRefused)
        return kOutputDeviceRefused;
    return fLast.code != noErr ? fLast.code : kPrinterFileNotWritten;
}

short TDispatchingOutput::outputPrinterDataFile(vorn::tOwnedOffscreen page, tDispatchJob& job,
                                                const tSpoolerJob& spoolerJob, tDispatchContext& context) {
    // Never a relative folder: the file would land wherever the spooler was started.
    if (fFolders.processedJobs.empty() || !fFolders.processedJobs.is_absolute())
        return fail(kPrinterFileNotWritten, "No processed-jobs folder is set or found");
    const tJobFileHeader& header = spoolerJob.file.header;
    const std::string imageName = fView ? fView->CurrentImageName() : std::string();
    job.printInfo = printInfoForJob(header, imageName, getMyPrintServerPrefs()->spoolerWord216);

    // The page-wide treatments come before the printer's own colour settings, which apply to
    // the page in the printer's size; the dispatch then only writes, counts and logs.
    if (!treatFinishedPage(page.get(), job))
        return fail(kSpoolerPageTreatmentError, "The page could not be toned or mirrored");
    job.canvas.mirror = 0;
    job.canvas.color = 1;
    job.canvas.layoutCode = 0;
    job.colorSyncOn = false;

    const Rect outputRect = GetOutputRect(boundsOf(page.get()), outputRectSelectorsFor(header));
    if (isLandscape(boundsOf(page.get())) != isLandscape(outputRect)) {
        page.reset(rotateGWorld90DegreesDoNotDispose(kQuarterTurn, page.get()));
        if (!page)
            return fail(kPrinterFileNotWritten, "The page could not be turned to the printer's orientation");
    }
    const Rect bounds = boundsOf(page.get());
    if (bounds.right != outputRect.right || bounds.bottom != outputRect.bottom) {
        vorn::tOwnedOffscreen fitted = TSpoolerPrintView::CropGWorldToNewSize(page, outputRect, kFitKeepingProportions);
        if (!fitted)
            return fail(kPrinterFileNotWritten, "The page could not be fitted to the printer's output size " +
                                                    std::to_string(outputRect.right) + " x " +
                                                    std::to_string(outputRect.bottom));
        page = std::move(fitted);
    }
    MJobProgress& progress = fView ? fView->JobProgress() : noJobProgress();
    progress.ProgressText(kApplyingColorProgressText);
    if (!applyPrinterColorSettings(page.get(), header.printerType, header.color))
        return fail(kPrinterFileNotWritten, "The printer's colour settings could not be applied");
    progress.ProgressText(kFinishingProgressText);
    job.outputRect = outputRect;

    fLast = dispatchFinishedPage(std::move(page), job, context);
    if (fLast.outcome == tDispatchOutcome::done) {
        // The operator is told once that the prints wait on the print centre, again only when
        // the reason changes or after it had started.
        if (!fLast.notice.empty())
            fPrintCenterTrouble.Say(fLast.notice);
        else if (context.printCenter)
            fPrintCenterTrouble.Clear();
        return kJobStepOK;
    }
    // A folder that refused the output is told by the job loop, with the reason.
    if (!fLast.reason.empty() && !vorn::fileTroubleNoted())
        writeToLogFile(fLast.reason.c_str());
    return fLast.code != noErr ? fLast.code : kPrinterFileNotWritten;
}

std::string outcomeLogLine(const tJobOutcome& outcome) {
    const std::string name = outcome.job.filename().string();
    switch (outcome.kind) {
    case tJobOutcomeKind::printed:
        return "Printed job \"" + name + "\"";
    case tJobOutcomeKind::refiled:
        return "Job \"" + name + "\" was printed before; filed without output";
    case tJobOutcomeKind::cancelled:
        return "Cancelled job \"" + name + "\"";
    case tJobOutcomeKind::held:
        return "Held job \"" + name + "\" in \"All Files\" for the operator: " + outcome.reason;
    case tJobOutcomeKind::bad:
        break;
    }
    std::string line = "Bad job \"" + name + "\" (" + std::to_string(outcome.code) + ")";
    if (!outcome.reason.empty())
        line += ": " + outcome.reason;
    return line;
}

void TProcessorOutcomeLog::JobEnded(const tJobOutcome& outcome) {
    if (outcome.kind == tJobOutcomeKind::bad)
        ++fBadJobs;
    if (outcome.kind == tJobOutcomeKind::printed)
        ++fPrintedJobs;
    writeToLogFile(outcomeLogLine(outcome).c_str());
}
