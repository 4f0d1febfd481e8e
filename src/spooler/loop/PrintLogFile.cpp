/*
 * Turns a job's outcome into one line of the day's print log. JobEnded picks the outcomes that
 * earn a line, builds an entry from the outcome and the current time, formats it and appends it to
 * the file named after that day. A failed append goes to the processor log and is not retried
 * here, so the job loop carries on.
 */
#include "spooler/loop/PrintLogFile.h"
#include "platform/files/PosixFiles.h"

#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "printing/log/PrintLog.h"
#include "utilities/operator/LogFile.h"
#include "utilities/program/ApplicationFolder.h"
#include "utilities/text/DateTimeTexts.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr UInt32 kTicksPerSecond = 60;

void addField(std::string& line, std::string_view field) {
    line += field;
    line += '\t';
}

} // namespace

std::string printLogFileLine(const tPrintLogEntry& entry) {
    std::string line;
    addField(line, getDateString(kDateShortLocal, entry.when).toUtf8());
    addField(line, getTimeString(entry.when).toUtf8());
    // Whole seconds, rounded down: 150 ticks are written as 2.
    addField(line, std::to_string(entry.elapsedTicks / kTicksPerSecond));
    addField(line, "Printer: " + entry.printerName.toUtf8());
    addField(line, "Template: " + entry.templateName.toUtf8());
    addField(line, entry.jobInfo.jobName.toUtf8());
    addField(line, entry.jobInfo.secondName.toUtf8());
    addField(line, entry.jobInfo.flags != 0 ? "TRUE" : "FALSE");
    line += '\r';
    return line;
}

tPrintLogEntry printLogEntryFor(const tJobOutcome& outcome, const DateTimeRec& when) {
    tPrintLogEntry entry;
    entry.when = when;
    entry.elapsedTicks = outcome.elapsedTicks;
    entry.printerName = getStringFromPrinterType(outcome.details.printerType);
    entry.templateName = Str255::fromPascal(outcome.details.canvasName.bytes);
    entry.jobInfo = outcome.details.jobInfo;
    return entry;
}

std::filesystem::path printLogFilePath(const DateTimeRec& day) {
    return applicationFolder() /
           (std::string(kPrintLogFileName) + " " + getDateString(kDateMonthDayYear, day).toUtf8());
}

bool appendToPrintLogFile(const std::filesystem::path& file, std::string_view line) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that nobody reads; O_APPEND puts each write
    // at the file's current end, even if another process has added lines.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    struct stat info {};
    int locked;
    // A signal can interrupt the wait for the lock, so only EINTR tries again; another error
    // leaves locked nonzero and nothing is written.
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // Only a regular file is written: a FIFO or device of that name is not our log.
    bool written = locked == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (written)
        written = vorn::writeAllBytes(fd, line) && ::fsync(fd) == 0;
    ::close(fd);
    // The size was read under the lock and before the write, so zero means this line is the file's
    // first.
    if (written && info.st_size == 0) {
        tFinderInfo finder;
        finder.type = fourCC("TEXT");
        finder.creator = fourCC("KUVb");
        (void)writeFinderInfo(file, finder); // the line is written; the type only serves the Finder
    }
    return written;
}

void TPrintLogFile::JobEnded(const tJobOutcome& outcome) {
    // A refiled job gets a line only if its output was made but not yet logged; otherwise a
    // restart would list the same print twice.
    const bool pendingLine = outcome.kind == tJobOutcomeKind::refiled && outcome.outputNotYetLogged;
    if (outcome.kind != tJobOutcomeKind::printed && !pendingLine)
        return;
    DateTimeRec now;
    GetTime(&now);
    // The file name and the line share one reading of the clock, so a job ending around midnight
    // is filed under the date its line shows.
    const std::filesystem::path file = printLogFilePath(now);
    if (!appendToPrintLogFile(file, printLogFileLine(printLogEntryFor(outcome, now)))) {
        writeToLogFileOskel(("The print log \"" + file.string() + "\" could not be written.").c_str());
        return;
    }
    ++fLinesWritten;
}
