/*
 * Protects job files while they are written and clears up after a writer that stopped midway.
 * During writing the temporary job stays locked, and a note beside it lists the print and the
 * image copies made for it. At start, unlocked temporary jobs count as cut off: their noted copies
 * are deleted, the job is set aside or deleted, the note goes and the operator is told. A job that
 * is still locked is left alone.
 */
#include "printing/jobs/InterruptedJobs.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "printing/jobs/JobFileFormat.h"
#include "printing/jobs/JobFileNames.h"
#include "utilities/files/StrayTemporaries.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// "TempFile", "TempFile1" … "TempFile98": the names a job is written under.
bool isTemporaryJobFileName(std::string_view name) {
    if (!name.starts_with(kTempJobFileName))
        return false;
    const std::string_view number = name.substr(std::string_view(kTempJobFileName).size());
    // An empty rest passes, and so does "TempFile07"; "TempFile123" and "TempFile1a" do not.
    return number.size() <= 2 && number.find_first_not_of("0123456789") == std::string_view::npos;
}

void appendLine(int fd, std::string line) {
    // Notes are read back line by line, so a line break inside a name would otherwise split one
    // entry into two.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    line += '\n';
    (void)vorn::writeAllBytes(fd, std::span(reinterpret_cast<const unsigned char*>(line.data()), line.size()));
}

// A missing note gives an empty record: the job is still cleared, but without a print name and
// with no copies to delete.
tInterruptedJob readNote(const fs::path& note) {
    tInterruptedJob job;
    std::ifstream in(note);
    std::string line;
    if (std::getline(in, line))
        job.print = line;
    while (std::getline(in, line))
        if (!line.empty())
            job.copies.push_back(line);
    return job;
}

// A copy named in a note, removed only when it lies in the images folder itself.
bool removeCopy(const fs::path& imagesFolder, const std::string& noted) {
    const fs::path copy(noted);
    // The parent must match exactly: with the folder /images, /images/a.jpg passes and
    // /images/old/a.jpg does not. An unknown images folder blocks every deletion.
    if (imagesFolder.empty() || copy.parent_path() != imagesFolder || copy.filename().string().starts_with('.'))
        return false;
    return deleteItemAtPath(copy) == noErr;
}

} // namespace

// The temporary job must already exist, since it is opened here without being created. Anything
// held from an earlier Begin is released first.
OSErr CJobWriteNote::Begin(const fs::path& temporaryJob, const std::string& print) {
    End();
    fLock = ::open(temporaryJob.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A lock held elsewhere fails at once instead of waiting. The system drops the lock when the
    // process ends, even when it is killed, which is how the next start can tell a dead job from a
    // live one.
    if (fLock < 0 || ::flock(fLock, LOCK_EX | LOCK_NB) != 0)
        return ioErr;
    fNotePath = temporaryJob;
    fNotePath += kJobCopiesNoteSuffix;
    fNote = ::open(fNotePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fNote < 0) {
        fNotePath.clear();
        return ioErr;
    }
    appendLine(fNote, print);
    return noErr;
}

// Does nothing unless Begin has opened a note.
void CJobWriteNote::NoteCopy(const fs::path& copy) {
    if (fNote >= 0)
        appendLine(fNote, copy.string());
}

void CJobWriteNote::End() {
    if (fNote >= 0) {
        ::close(fNote);
        fNote = -1;
    }
    if (!fNotePath.empty()) {
        ::unlink(fNotePath.c_str());
        fNotePath.clear();
    }
    // The lock goes last, so the job still counts as being written while its note is removed. Each
    // handle is reset after use, so a second End does nothing.
    if (fLock >= 0) {
        ::close(fLock);
        fLock = -1;
    }
}

// Returns the job's new path, or an empty path when it could not be moved and deletion was tried
// instead.
fs::path setJobAside(const fs::path& file, const fs::path& unknownJobs) {
    if (!unknownJobs.empty()) {
        const std::string name = file.filename().string();
        for (int number = 0; number <= kMaxTempJobNameNumber; ++number) {
            // Number 0 tries the file's own name, then TempFile1, TempFile2 and so on until one is
            // free.
            const std::string candidate = number == 0 ? name : std::string(kTempJobFileName) + std::to_string(number);
            const OSErr error = moveItemAtPath(file, unknownJobs / candidate);
            if (error == noErr)
                return unknownJobs / candidate;
            // Only a taken name is worth another try; any other error ends the search.
            if (error != dupFNErr)
                break;
        }
    }
    // A temporary job that stays is never printed: only complete jobs are renamed into place.
    (void)deleteItemAtPath(file);
    return {};
}

std::vector<tInterruptedJob> clearInterruptedJobs(const fs::path& jobsFolder, const fs::path& imagesFolder,
                                                  const fs::path& unknownJobs) {
    std::vector<tInterruptedJob> cleared;
    std::vector<fs::path> jobs;
    std::vector<fs::path> loneNotes;
    std::vector<fs::path> loneSideFiles;
    std::error_code ec;
    // A folder that cannot be opened gives an empty loop instead of an exception.
    for (const fs::directory_entry& item : fs::directory_iterator(jobsFolder, ec)) {
        std::error_code itemError;
        if (item.is_symlink(itemError) || !item.is_regular_file(itemError))
            continue;
        const std::string name = item.path().filename().string();
        if (isTemporaryJobFileName(name)) {
            // A locked job belongs to a writer that is still running.
            if (isUnlockedFile(item.path()))
                jobs.push_back(item.path());
        } else if (isSideFileName(name) && isTemporaryJobFileName(name.substr(2))) {
            // The side file ("._" and the name) of a job named or removed just before the kill.
            if (!fs::exists(jobsFolder / name.substr(2), itemError))
                loneSideFiles.push_back(item.path());
        } else if (name.ends_with(kJobCopiesNoteSuffix) &&
                   isTemporaryJobFileName(
                       name.substr(0, name.size() - std::string_view(kJobCopiesNoteSuffix).size()))) {
            // A note whose job still exists is not collected here: it goes with that job below, or
            // stays while a writer holds the job.
            if (!fs::exists(jobsFolder / name.substr(0, name.size() - std::string_view(kJobCopiesNoteSuffix).size()),
                            itemError))
                loneNotes.push_back(item.path());
        }
    }
    // Directory order is unspecified, so sorting makes the reports repeatable. It goes by text:
    // TempFile10 comes before TempFile2.
    std::sort(jobs.begin(), jobs.end());
    for (const fs::path& job : jobs) {
        fs::path note = job;
        note += kJobCopiesNoteSuffix;
        tInterruptedJob interrupted = readNote(note);
        std::vector<std::string> removed;
        for (const std::string& copy : interrupted.copies)
            if (removeCopy(imagesFolder, copy))
                removed.push_back(fs::path(copy).filename().string());
        // From here on the list holds the file names that were really deleted, not the paths
        // noted.
        interrupted.copies = std::move(removed);
        // The job leaves before its note. If the station stops in between, the next start finds a
        // lone note and removes it; the other way round, the job would remain without its print
        // name.
        interrupted.setAsideAs = setJobAside(job, unknownJobs);
        ::unlink(note.c_str());
        cleared.push_back(std::move(interrupted));
    }
    // A note whose job was already named or set aside when the writer stopped.
    for (const fs::path& note : loneNotes)
        ::unlink(note.c_str());
    for (const fs::path& sideFile : loneSideFiles)
        ::unlink(sideFile.c_str());
    return cleared;
}

// A print "Team 4" with copies a.jpg and b.jpg adds : "Team 4" (a.jpg, b.jpg) to the sentence;
// empty parts are left out with their punctuation.
std::string interruptedJobMessage(const tInterruptedJob& job) {
    std::string text = "A print was cut off when the station stopped and was not printed";
    if (!job.print.empty())
        text += ": \"" + job.print + "\"";
    if (!job.copies.empty()) {
        text += " (";
        for (size_t i = 0; i < job.copies.size(); ++i)
            text += (i ? ", " : "") + job.copies[i];
        text += ")";
    }
    text += ". Print it again if it is still wanted.";
    return text;
}

void clearInterruptedJobsAtStart() {
    const tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    fs::path jobs, images, unknown;
    // Without the jobs folder there is nothing to search, so the whole clean-up is skipped, stray
    // temporaries included.
    if (pathForFolder(prefs.jobsFolder.volume, prefs.jobsFolder.folderID, &jobs) != noErr)
        return;
    // With no images folder, noted copies stay where they are and the sweep at the end is skipped.
    if (pathForFolder(prefs.imagesFolder.volume, prefs.imagesFolder.folderID, &images) != noErr)
        images.clear();
    // With no folder for unknown jobs, interrupted jobs are deleted instead of set aside.
    if (pathForFolder(prefs.unknownJobsFolder.volume, prefs.unknownJobsFolder.folderID, &unknown) != noErr)
        unknown.clear();
    for (const tInterruptedJob& job : clearInterruptedJobs(jobs, images, unknown)) {
        // Shown whatever the message setting says: the operator has to know the print is missing.
        Str255 message = Str255::fromUtf8(interruptedJobMessage(job));
        Str255 none;
        writeToLogFilePascal(message);
        DisplayNormalMessage(message, none);
    }
    if (!images.empty())
        removeOwnedStrayTemporaries(images);
}
