#pragma once
// Finding new job files: the photo station writes each job into the jobs folder under a name
// beginning "TempFile" and renames it when it is complete; the scan moves every finished job
// into the folder's "All Files" subfolder, where only the spooler touches it, and lists it in
// printing order.
//
// The folder is read when its modification time (nanoseconds where the file system keeps them)
// has changed since the last read, while a "TempFile" is waiting, and, because a change within
// the same timestamp tick can go unseen, after every kScansBetweenFullReads scans regardless.
//
// Names the scan leaves alone: folders, links, hidden items (a leading "." — side files and the
// job state records among them), names beginning "TempFile" (the writer is not done), and names
// beginning "Tempfile_" (the spooler's own printer data files, which are never jobs).

#include "printing/jobs/JobFileFormat.h"
#include "spooler/jobs/FolderTroubleReport.h"
#include "spooler/jobs/JobStateRecord.h"
#include "spooler/jobs/SortedFileList.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

inline constexpr std::string_view kJobFolderName = "All Files";
// The writer's temporary names begin with its own temporary name.
inline constexpr std::string_view kTempJobNamePrefix = kTempJobFileName;
inline constexpr std::string_view kPrinterDataTempPrefix = "Tempfile_";
inline constexpr int kScansBetweenFullReads = 8;
// A name taken in "All Files" keeps this many leading characters before " <ticks>".
inline constexpr size_t kClashNameKeep = 22;

// True for a name the scan must not take as a job.
bool isIgnoredJobFolderName(std::string_view name);

// A job an earlier run printed, with its record.
struct tPrintedJob {
    std::filesystem::path job;
    tJobStateRecord record;
};

class TJobFolderScanner {
public:
    explicit TJobFolderScanner(std::filesystem::path jobsFolder);

    // Moves new jobs of the jobs folder into "All Files" and lists them; true when the list
    // then holds a job.
    bool FindNewJobFiles();
    // At start: lists the jobs an earlier run left in "All Files", before any new job. A job
    // whose own state record says it was printed is not listed again but kept for filing
    // (AlreadyPrintedJobs); an interrupted one is listed and its record tells where it stopped.
    bool findAllJobFiles();
    // Takes the first job out of the list and makes its name the current one.
    [[nodiscard]] std::optional<tJobFileEntry> GetNextNewJobFile();
    // The next scan reads the folder whatever its date (the job loop starts, or the forced
    // rescan setting while no job waits).
    void ForceRescan() { fMustRead = true; }

    TSortedFileList& JobList() { return fList; }
    const std::vector<tPrintedJob>& AlreadyPrintedJobs() const { return fAlreadyPrinted; }
    std::filesystem::path AllFilesFolder() const { return fJobsFolder / kJobFolderName; }
    // The jobs folder refuses the spooler (full, read-only, forbidden): said once, and every
    // scan tries again until a job is taken; the line said, empty when there is no trouble.
    const std::string& Trouble() const { return fTrouble.Line(); }

private:
    bool ensureAllFilesFolder() const;
    bool folderNeedsReading();
    // Takes what the machine refused during the scan into the report; a scan that took a job
    // ends a trouble.
    void noteTrouble(bool tookOne);
    // Moves one job into "All Files"; its new path, or nothing when the move failed.
    std::optional<std::filesystem::path> takeIntoAllFiles(const std::filesystem::path& job) const;

    std::filesystem::path fJobsFolder;
    TSortedFileList fList;
    std::vector<tPrintedJob> fAlreadyPrinted;
    std::optional<std::filesystem::file_time_type> fLastModified;
    bool fMustRead = true;
    int fScansSinceRead = 0;
    CFolderTroubleReport fTrouble;
};

// The name a job takes in "All Files" when its own is taken there: its first kClashNameKeep
// characters (whole UTF-8 characters), a space and the tick count.
std::string clashFreeJobName(std::string_view name, UInt32 ticks);
