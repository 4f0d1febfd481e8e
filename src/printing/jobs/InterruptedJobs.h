#pragma once
// Jobs a station was killed while writing. A job under its temporary name is held flock-ed by
// its writer, and beside it a note "<temporary name>.copies" names its print and the image
// copies made so far in the images folder. A start of the station finds the temporary jobs no
// process holds: each is set aside in the unknown-jobs folder under its temporary name (so it is
// never printed), its copies are removed and the operator is told which print was cut off.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kJobCopiesNoteSuffix = ".copies";

// The lock and the note of one job being written; both go when it ends.
class CJobWriteNote {
public:
    CJobWriteNote() = default;
    CJobWriteNote(const CJobWriteNote&) = delete;
    CJobWriteNote& operator=(const CJobWriteNote&) = delete;
    ~CJobWriteNote() { End(); }

    // Locks the temporary job and starts its note with the print's description (one line).
    OSErr Begin(const std::filesystem::path& temporaryJob, const std::string& print);
    // A copy made for the job.
    void NoteCopy(const std::filesystem::path& copy);
    // The job has its final name or was set aside.
    void End();

private:
    int fLock = -1;
    int fNote = -1;
    std::filesystem::path fNotePath;
};

// A job that failed keeps its temporary name and goes to the unknown-jobs folder, where it can
// be looked at; when it cannot go there it is removed, so that it never reaches the spooler.
// Where it went; empty when it was removed.
std::filesystem::path setJobAside(const std::filesystem::path& file, const std::filesystem::path& unknownJobs);

struct tInterruptedJob {
    std::string print;                // as the note tells it (UTF-8); empty without a note
    std::vector<std::string> copies;  // the copies removed, by file name
    std::filesystem::path setAsideAs; // empty when the job was removed
};

// Clears every temporary job of the jobs folder that no process holds (and notes left without
// their job). Only copies inside the images folder are removed.
std::vector<tInterruptedJob> clearInterruptedJobs(const std::filesystem::path& jobsFolder,
                                                  const std::filesystem::path& imagesFolder,
                                                  const std::filesystem::path& unknownJobs);

// What the operator is told about one of them (UTF-8): the print and the images it showed.
std::string interruptedJobMessage(const tInterruptedJob& job);

// At the station's start, in the spool folder of the settings: clears the interrupted jobs, tells
// the operator about each, and sweeps the hidden temporaries of interrupted copies in the images
// folder.
void clearInterruptedJobsAtStart();
