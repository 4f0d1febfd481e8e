/*
 * Collects job files for the spooler by moving them from the jobs folder into its "All Files"
 * folder and listing them there. FindNewJobFiles reads the jobs folder only when something
 * suggests a change, and findAllJobFiles lists what "All Files" already holds, setting printed
 * jobs apart. Both feed fList, from which GetNextNewJobFile hands out one job at a time. Moves
 * that fail leave the job in place for a later scan, and folder trouble is reported through
 * fTrouble.
 */
#include "spooler/jobs/JobFolderScan.h"

#include "platform/files/FileOperations.h"
#include "platform/files/PosixFiles.h"
#include "platform/toolbox/Clock.h"
#include "utilities/operator/LogFile.h"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A bounded number of tick names, so that a folder that refuses every name cannot hold the scan.
constexpr int kClashNameTries = 100;

// is_regular_file follows links, so the second test is what keeps a link to a file from being
// taken as a job.
bool isRegularJobFile(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && !entry.is_symlink(ec);
}

// Gives nothing when the file's status cannot be read, for instance because it went away after the
// listing.
std::optional<tJobFileEntry> entryFor(const fs::path& file) {
    struct stat st {};
    if (vorn::lstatItem(file, &st) != noErr)
        return std::nullopt;
    return tJobFileEntry{file, vorn::creationSeconds(file, st)};
}

} // namespace

bool isIgnoredJobFolderName(std::string_view name) {
    return name.empty() || name.front() == '.' || name.starts_with(kTempJobNamePrefix) ||
           name.starts_with(kPrinterDataTempPrefix);
}

std::string clashFreeJobName(std::string_view name, UInt32 ticks) {
    size_t end = 0;
    size_t characters = 0;
    while (end < name.size() && characters < kClashNameKeep) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken along with its first
        // byte, so the cut does not split one: é, the bytes C3 A9, counts as one character. A
        // short name is kept whole, and "Order" at tick 5000 becomes "Order 5000".
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        ++characters;
    }
    return std::string(name.substr(0, end)) + " " + std::to_string(ticks);
}

TJobFolderScanner::TJobFolderScanner(fs::path jobsFolder) : fJobsFolder(std::move(jobsFolder)) {}

bool TJobFolderScanner::ensureAllFilesFolder() const {
    std::error_code ec;
    fs::path folder = AllFilesFolder();
    // The status is that of the item itself, so a link under this name does not pass as the
    // folder.
    if (fs::is_directory(fs::symlink_status(folder, ec)))
        return true;
    return createFolderAtPath(folder, nullptr) == noErr;
}

bool TJobFolderScanner::folderNeedsReading() {
    std::error_code ec;
    auto modified = fs::last_write_time(fJobsFolder, ec);
    if (ec)
        return false;
    ++fScansSinceRead;
    // The scan count forces a read now and then even when the modification time looks unchanged,
    // which catches a change the time did not show.
    bool read = fMustRead || !fLastModified || *fLastModified != modified || fScansSinceRead >= kScansBetweenFullReads;
    if (read) {
        // The time kept is the one from before the listing. Files that arrive later, and the
        // scan's own moves out of the folder, can change it and so cause another read.
        fLastModified = modified;
        fMustRead = false;
        fScansSinceRead = 0;
    }
    return read;
}

std::optional<fs::path> TJobFolderScanner::takeIntoAllFiles(const fs::path& job) const {
    std::string name = job.filename().string();
    fs::path destination = AllFilesFolder() / name;
    OSErr err = moveItemAtPath(job, destination);
    // Only a name clash is retried; another error ends the loop at once. Adding the attempt number
    // gives a new name even within one tick: 5000, then 5001.
    for (int attempt = 0; err == dupFNErr && attempt < kClashNameTries; ++attempt) {
        destination = AllFilesFolder() / clashFreeJobName(name, TickCount() + attempt);
        err = moveItemAtPath(job, destination);
    }
    if (err != noErr)
        return std::nullopt;
    return destination;
}

bool TJobFolderScanner::FindNewJobFiles() {
    // Only what this scan meets tells whether the jobs folder refuses the spooler.
    (void)vorn::takeFileTrouble();
    if (!ensureAllFilesFolder()) {
        noteTrouble(false);
        return !fList.Empty();
    }
    if (!folderNeedsReading())
        return !fList.Empty();

    // Listed first, then moved: the folder is not changed under its own iteration.
    std::error_code ec;
    std::vector<fs::directory_entry> items;
    for (const fs::directory_entry& item : fs::directory_iterator(fJobsFolder, ec))
        items.push_back(item);
    bool loggedStart = false;
    bool tookOne = false;
    for (const fs::directory_entry& item : items) {
        std::string name = item.path().filename().string();
        // This test must come before the general one below, which would skip the name too but
        // without asking for another read.
        if (name.starts_with(kTempJobNamePrefix)) {
            fMustRead = true; // the writer is not done: look again next time
            continue;
        }
        if (isIgnoredJobFolderName(name) || !isRegularJobFile(item))
            continue;
        if (!loggedStart) {
            writeToLogFileOskel("GetAllFilesInDirectory->before loop to get new files");
            loggedStart = true;
        }
        // A job that cannot be moved stays where it is and is tried again at the next read.
        if (auto moved = takeIntoAllFiles(item.path())) {
            tookOne = true;
            if (auto entry = entryFor(*moved))
                fList.Insert(std::move(*entry));
        } else {
            // Without this flag an unchanged folder time would keep the job waiting until the scan
            // count forces a read.
            fMustRead = true;
        }
    }
    if (loggedStart)
        writeToLogFileOskel("GetAllFilesInDirectory->after loop to get new files");
    noteTrouble(tookOne);
    return !fList.Empty();
}

void TJobFolderScanner::noteTrouble(bool tookOne) {
    std::optional<vorn::tFileTrouble> trouble = vorn::takeFileTrouble();
    if (trouble) {
        // Named as the jobs folder, whichever of it and its "All Files" refused.
        trouble->folder = fJobsFolder;
        fTrouble.Report(*trouble,
                        cannotBeWrittenText("The jobs folder", *trouble) + "; no new job is taken until it can be.");
    } else if (tookOne) {
        // Only a job really moved proves that the folder can be written again. A scan that met
        // neither trouble nor a job says nothing and leaves the reported trouble standing.
        fTrouble.Clear("The jobs folder \"" + fJobsFolder.string() + "\" can be written again; its jobs are taken.");
    }
}

bool TJobFolderScanner::findAllJobFiles() {
    if (!ensureAllFilesFolder())
        return !fList.Empty();
    std::error_code ec;
    for (const fs::directory_entry& item : fs::directory_iterator(AllFilesFolder(), ec)) {
        std::string name = item.path().filename().string();
        if (isIgnoredJobFolderName(name) || !isRegularJobFile(item))
            continue;
        const std::optional<tJobStateRecord> record = readOwnJobState(item.path());
        // A job whose record says it was printed is kept with that record outside fList, so
        // GetNextNewJobFile does not hand it out to be printed again.
        if (jobRestartOf(record) == tJobRestart::alreadyPrinted) {
            fAlreadyPrinted.push_back({item.path(), *record});
            continue;
        }
        if (auto entry = entryFor(item.path()))
            fList.Insert(std::move(*entry));
    }
    return !fList.Empty();
}

std::optional<tJobFileEntry> TJobFolderScanner::GetNextNewJobFile() {
    auto next = fList.TakeFirst();
    // With an empty list the current file name stays as it was.
    if (next)
        fList.SetCurrentFile(next->file.filename().string());
    return next;
}
