/*
 * Takes a finished page through treatment, a last cancel check, output, and then counting and
 * logging. Each step relies on the one before, so an early return leaves the later ones undone.
 * The printer type picks both the output and the kind of count through spoolerOutputFor, which
 * keeps the two in step. The page is treated in place while dispatchFinishedPage owns it, then
 * ownership moves to outputPage. The job is changed on the way: treatment and output fill in the
 * parts of it that the chosen output code receives.
 */
#include "spooler/dispatch/PageDispatch.h"

#include "imaging/ColorSyncMatching.h"
#include "layout/drawing/PageFinishing.h"
#include "printing/counts/PrintCounts.h"
#include "printing/log/PrintLog.h"
#include "settings/PrinterTypes.h"
#include "spooler/dispatch/PrintCenterLaunch.h"
#include "spooler/files/SpoolerImageUtils.h"
#include "spooler/jobs/SpoolerJobReading.h"
#include "spooler/view/PrinterPagePreparation.h"
#include "utilities/operator/LogFile.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr short kMitsubishiColorSyncType = 43;

tDispatchResult badJob(OSErr code, std::string reason, std::vector<fs::path> written = {}) {
    return {tDispatchOutcome::badJob, code, std::move(reason), std::move(written), {}};
}

std::string withCode(std::string_view text, OSErr code) {
    return std::string(text) + " (" + std::to_string(code) + ")";
}

// A job without a record counts as plain print to file, so the null test must come before the
// method is read.
bool isYearbookMethod(const tSpecialPrintToFilePref* record) {
    return record && (record->method == 2 || record->method == 3);
}

// Runs the one output that fits the printer type. Each branch first copies the quantity and, where
// the output takes one, the journal into its own part of the job, because the output functions are
// handed only that part. A result still marked done lets the caller count the prints.
tDispatchResult outputPage(vorn::tOwnedOffscreen page, tDispatchJob& job, tDispatchContext& context) {
    tDispatchResult result;
    switch (spoolerOutputFor(job.printerType)) {
    case tSpoolerOutput::printToFileSet: {
        job.setJob.quantity = job.quantity;
        job.setJob.journal = context.journal;
        const OSErr saved = DoNewPrintToFile2(job.setJob, job.setFolder, page.get(), &result.written);
        // The missing folder gets the operator's text for error 109; other failures carry their
        // numeric code instead. This test must stay ahead of the general one, which would catch it
        // too.
        if (saved == kPrintToFileFolderMissing)
            return badJob(saved, std::string(jobErrorText(109)));
        if (saved != noErr)
            return badJob(saved, withCode("Print to file set could not be saved", saved));
        return result;
    }
    case tSpoolerOutput::printToFile: {
        OSErr saved = noErr;
        // The yearbook output goes through the run object lent by the context, so without one the
        // job ends as bad before anything is output.
        if (isYearbookMethod(job.plainJob.record)) {
            if (!context.yearbookRun)
                return badJob(paramErr, "Yearbook output without a yearbook run");
            job.yearbookJob.record = job.plainJob.record;
            job.yearbookJob.quantity = job.quantity;
            job.yearbookJob.journal = context.journal;
            saved =
                context.yearbookRun->DoSpecialPrintToFile(job.yearbookJob, job.desktop, page.get(), &result.written);
            // Only the yearbook output gives dirNFErr this meaning, so it is handled inside this
            // branch, before the general message below.
            if (saved == dirNFErr)
                return badJob(saved, withCode("The yearbook photos could not be saved: their folder in \"" +
                                                  job.desktop.string() + "\" could not be made",
                                              saved));
        } else {
            job.plainJob.quantity = job.quantity;
            job.plainJob.journal = context.journal;
            saved = Print2File(job.plainJob, job.printToFileFolder, page.get(), &result.written);
        }
        if (saved != noErr)
            return badJob(saved, withCode("Print to file could not be saved", saved));
        return result;
    }
    case tSpoolerOutput::systemPrinting: {
        if (job.printRecordDamaged)
            return badJob(kSpoolerSystemPrintingError, "The job's print record is damaged");
        // The job's quantity goes out as the copies of one print job, as it is counted.
        job.systemPrint.settings.copies = std::clamp<short>(job.quantity, 1, kMaxSystemPrintCopies);
        // The cancel question is also handed to the system print as its stop condition, so a
        // cancel can reach a job that is already waiting on the printer.
        job.systemPrint.waiting.stop = context.cancelRequested;
        const tSystemPrintResult printed = printPageThroughSystem(page.get(), job.systemPrint);
        if (printed.code == noErr)
            return result;
        tDispatchResult failed = badJob(kSpoolerSystemPrintingError, withCode(printed.reason, printed.code));
        // These three codes leave the job bad. With any other failure code the outcome becomes
        // printerRefused, while the code and reason set by badJob stay as they are.
        if (printed.code != kSystemPrintLost && printed.code != kSystemPrintNotRendered &&
            printed.code != kSystemPrintUnknownPaper)
            failed.outcome = tDispatchOutcome::printerRefused;
        return failed;
    }
    case tSpoolerOutput::printerDataFile: {
        job.printInfo.printerType = job.printerType;
        job.printInfo.quantity = job.quantity;
        // The form of the image data follows from the printer type and must be in the header
        // before the file is written from it.
        job.printInfo.imageDataForm = imageDataFormForPrinterType(job.printerType);
        // One file carries every copy: when an earlier run made it, only the counting is left.
        if (context.journal && context.journal->FirstCopy() > 1)
            return result;
        fs::path file;
        // The page is given away here, so nothing after this call may use it.
        if (!ProcessOffscreenAndWriteToFile(&job.printInfo, std::move(page), job.outputRect,
                                            context.processedJobsFolder, context.now, &file, context.journal))
            return badJob(kSpoolerPrinterFileError, std::string(jobErrorText(kSpoolerPrinterFileError)));
        result.written.push_back(file);
        // The file is complete and will be printed whenever the print centre runs: a failed
        // start does not make the job bad, but nothing prints until the operator sees to it.
        if (context.printCenter && context.printCenter->launch(context.processedJobsFolder) != noErr)
            result.notice = context.printCenter->FailureText() + " The printer files wait in \"" +
                            context.processedJobsFolder.string() + "\" and print once the print centre runs.";
        return result;
    }
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return badJob(paramErr, "Unknown output");
}

} // namespace

// The single types are tested first, then the range of set types, and whatever is left gets a
// printer data file. So 8 gives systemPrinting, 17 printToFile, 26 printToFileSet and 43
// printerDataFile. A new printer type falls into the last group unless a test is added here.
tSpoolerOutput spoolerOutputFor(short printerType) {
    if (printerType == kSystemPrintingPrinterType)
        return tSpoolerOutput::systemPrinting;
    if (printerType == kPrintToFilePrinterType)
        return tSpoolerOutput::printToFile;
    if (isPrintToFileSetPrinterType(printerType))
        return tSpoolerOutput::printToFileSet;
    return tSpoolerOutput::printerDataFile;
}

// Both file outputs share one kind: types 17 and 26 each count as 3, type 8 as 1 and type 43 as 4.
short printCountKindFor(short printerType) {
    switch (spoolerOutputFor(printerType)) {
    case tSpoolerOutput::systemPrinting:
        return kCountSystemPrint;
    case tSpoolerOutput::printToFile:
    case tSpoolerOutput::printToFileSet:
        return kCountPrintToFile;
    case tSpoolerOutput::printerDataFile:
        break;
    }
    return kCountSpoolerOutput;
}

bool treatFinishedPage(GWorldPtr page, tDispatchJob& job, bool* matched) {
    // Cleared before the first return, so the caller never reads a stale value when a treatment
    // fails or matching is off.
    if (matched)
        *matched = false;
    if (!page)
        return false;
    // Binds the job's own toning values, so finishPrintPage can ask for toning without knowing
    // where they come from.
    const auto jobToning = [&job](GWorldPtr world, short layoutCode) {
        return ConvertOffscreenToSepiaSpooler(world, job.toning.sepiaColor, world, layoutCode, job.toning.oldTime);
    };
    if (!finishPrintPage(page, job.canvas, jobToning))
        return false;
    if (!job.colorSyncOn)
        return true;
    // The match takes the current printer type's profile: the job's, not the spooler's own.
    const SInt16 printerTypeBefore = getMyPrinterType();
    // The current printer type is shared by the whole program, so it is put back straight after
    // the match, whether or not that succeeded.
    setMyPrinterType(job.printerType);
    const bool done = matchInputAndOutput(page);
    setMyPrinterType(printerTypeBefore);
    // A match that did not run is no failure: the page goes on unmatched, and the header of type
    // 43 is left alone.
    if (done) {
        if (matched)
            *matched = true;
        if (job.printerType == kMitsubishiColorSyncType)
            job.printInfo.mitsubishi.colorModeChoice = 1;
    }
    return true;
}

tDispatchResult dispatchFinishedPage(vorn::tOwnedOffscreen page, tDispatchJob& job, tDispatchContext& context) {
    if (!page)
        return badJob(kSpoolerPageTreatmentError, "The job has no page to output");
    if (!treatFinishedPage(page.get(), job))
        return badJob(kSpoolerPageTreatmentError, "The page could not be toned or mirrored");
    // Asked after the treatments and before the output, the last point where stopping leaves no
    // file or print behind.
    if (context.cancelRequested && context.cancelRequested())
        return {tDispatchOutcome::cancelled, noErr, {}, {}, {}};

    tDispatchResult result = outputPage(std::move(page), job, context);
    if (result.outcome != tDispatchOutcome::done)
        return result;

    // The job's quantity, as the photo station counts the same print request: one count per
    // copy output, not per page file.
    const short kind = printCountKindFor(job.printerType);
    // The count follows the quantity, not the list of written files: a job of type 17 with
    // quantity 5 adds 5 prints of kind 3, however many files were made.
    const short counted = context.addCount ? context.addCount(job.quantity, kind, job.printerType, job.canvasSlot)
                                           : addToPrintCount(job.quantity, kind, job.printerType, job.canvasSlot);
    // The output already exists, so a count that fails is only noted in the log and the job stays
    // done. Making it bad here would misreport prints that were made.
    if (counted != 0)
        vorn::appendLogLine(vorn::LogKind::processor,
                            "Print counts could not be updated (" + std::to_string(counted) + ")");
    if (context.logPrint)
        context.logPrint(job.printerType, job.canvasSlot, job.quantity);
    else
        writeLog(1, job.printerType, job.canvasSlot, 0, job.quantity);
    return result;
}
