/*
 * Loads a job for printing, words its errors for the operator and moves bad jobs out of the way.
 * readSpoolerJob reads the file, then checks its image names, and reads a print record just for
 * the system printer type; a failure comes back both as a code and as text in the result. Whether
 * embedded profiles apply is kept in one flag for the whole process, so it describes the job
 * accepted last.
 */
#include "spooler/jobs/SpoolerJobReading.h"

#include "platform/files/FileOperations.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultReasons.h"
#include "printing/jobs/JobPrintRecord.h"
#include "settings/PrinterTypes.h"
#include "spooler/jobs/JobFolderScan.h"
#include "spooler/jobs/JobImageNames.h"
#include "spooler/jobs/JobStateRecord.h"
#include "utilities/operator/LogFile.h"

#include <atomic>
#include <string>

namespace fs = std::filesystem;

namespace {
constexpr int kFilingNameTries = 100;
// Read with the job on the job loop's thread, asked by the image readers of its drawing.
std::atomic<bool> gApplyEmbedded{false};
} // namespace

bool jobAppliesEmbeddedProfiles() { return gApplyEmbedded.load(); }

std::string jobErrorText(short code) {
    switch (code) {
    case 0:
        return "";
    case 100:
        return "Invalid Job Version Number!";
    case 101:
        return "Read File Error!";
    case 102:
        return "An object of the page could not be drawn!";
    case 105:
        return "Out of Memory Error!";
    case 107:
        return "Could not write printer file!";
    case 109:
        return "Print to File Set Folder could not be found!";
    case 111:
        return "The system printer could not print the job!";
    case 112:
        return "The system printer did not take the job; it stays queued.";
    default:
        // Its code stays for support; the words say what the operator needs to know.
        return "The job could not be printed (" + std::to_string(code) + ").";
    }
}

short readSpoolerJob(const fs::path& job, const fs::path& imagesFolder, tSpoolerJob& out) {
    // Clears what an earlier job left, so a failed read cannot show its images or print record.
    out = tSpoolerJob{};
    short result = readJobFile(job, out.file);
    if (result != kJobReadOK) {
        out.failure = std::string(jobErrorText(result)) + " (" + job.filename().string() + ")";
        return result;
    }
    std::string refused;
    if (!collectJobImageFiles(out.file, imagesFolder, &out.imageFiles, &refused)) {
        // Names before the refused one may already be in the list; a refused job hands on none of
        // them.
        out.imageFiles.clear();
        out.failure = std::string(jobErrorText(kJobReadError)) + " Image name \"" + refused +
                      "\" is not a file of the images folder (" + job.filename().string() + ")";
        return kJobReadError;
    }
    // Set only after both checks, so a refused job leaves the flag as it was.
    gApplyEmbedded = out.file.header.colorSync.useEmbeddedProfiles != 0;
    out.name = job.filename().string();
    if (out.file.header.printerType == kSystemPrintingPrinterType)
        out.printRecord = readJobPrintRecord(job);
    return kJobReadOK;
}

OSErr fileBadJob(const fs::path& job, const fs::path& unknownJobsFolder, std::string_view reason, fs::path* filedAs) {
    writeToLogFileOskel("Moving Bad Job to Unknown folder automatically...");
    if (!reason.empty())
        writeToLogFileOskel(std::string(reason).c_str());

    std::string name = job.filename().string();
    fs::path destination = unknownJobsFolder / name;
    OSErr err = moveItemAtPath(job, destination);
    // Only a taken name is tried again; another error ends the loop at once. Adding the attempt
    // number gives a new name even if the tick count has not moved: at tick 5000 the first two
    // tries use 5000 and 5001.
    for (int attempt = 0; err == dupFNErr && attempt < kFilingNameTries; ++attempt) {
        destination = unknownJobsFolder / clashFreeJobName(name, TickCount() + attempt);
        err = moveItemAtPath(job, destination);
    }
    // The state record has not been touched yet, so job and record stay together.
    if (err != noErr) {
        writeToLogFileOskel(
            ("Could not move the bad job \"" + name + "\"; it stays in its folder: " + resultInWords(err) + ".")
                .c_str());
        return err;
    }
    // The record still lies beside the old path, which is why the job's former name is passed.
    // Failing to remove it is logged, but the job counts as filed.
    if (removeJobState(job) != noErr)
        writeToLogFileOskel(("Could not remove the state record of \"" + name + "\"").c_str());
    if (filedAs)
        *filedAs = destination;
    return noErr;
}
