#pragma once
// Reading a job taken from "All Files", and filing a job that cannot be printed. A bad job is
// never lost: it goes to the unknown-jobs folder with the reason in the processor log, and its
// images stay where they are (nothing of a bad job is deleted).

#include "printing/jobs/JobFileReader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The spool folders a job's reading and filing need.
struct tSpoolerJobFolders {
    std::filesystem::path images;
    std::filesystem::path unknownJobs;
};

struct tSpoolerJob {
    tJobFile file;
    // This job's image files, resolved inside the images folder; deleted with this job only.
    std::vector<std::filesystem::path> imageFiles;
    // Why the job cannot be printed, for the log; empty when it was read.
    std::string failure;
    // A system printer's job: its print record (printer, paper, copies) and its name as the
    // printer shows it; empty for the other printer types.
    std::vector<unsigned char> printRecord;
    std::string name;
};

// Reads the job: kJobReadOK; kNotAJobFile (bad magic); kJobReadError for a short or unreadable
// file, an object count outside 1 to 32,767, or an image name that is not a plain name in the
// images folder.
[[nodiscard]] short readSpoolerJob(const std::filesystem::path& job, const std::filesystem::path& imagesFolder,
                                   tSpoolerJob& out);

// Whether the job read last asks for the embedded colour profiles of its images to be honoured
// (its ColorSync record's switch); off before any job. The spooler's image readers follow it.
bool jobAppliesEmbeddedProfiles();

// The message of a job result code, as the job loop shows and logs it; a code without one of
// its own is said in words with the code after it.
std::string jobErrorText(short code);

// Moves the job (with its side file) into the unknown-jobs folder under its own name, or a
// clash-free one, logs the reason and drops the job's state record. noErr, or the code of the
// move, the job then staying where it was.
[[nodiscard]] OSErr fileBadJob(const std::filesystem::path& job, const std::filesystem::path& unknownJobsFolder,
                               std::string_view reason, std::filesystem::path* filedAs = nullptr);
