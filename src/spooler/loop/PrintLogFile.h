#pragma once
// The spooler's "Print Log File": one line per printed job, each field followed by a tab and the
// line closed by a carriage return: the date in its abbreviated form, the time (hours without a
// leading zero, minutes and seconds), the elapsed whole seconds, "Printer: " and the printer's
// name, "Template: " and the canvas name, the two texts of the job information, and "TRUE" or
// "FALSE" by its flag word. UTF-8, as the photo station's print log.
//
// The log keeps its history: lines are appended to one file per day ("Print Log File
// MM-DD-YYYY") in the folder of the log files, never to a file in the current folder and never
// after deleting the last run's. Only printed jobs are written, together with a job an earlier
// run output but ended before logging; a cancelled, bad or other refiled job is told in the
// processor log only, so that no line here stands for a print that was not made.

#include "platform/toolbox/Clock.h"
#include "spooler/loop/JobOutcome.h"

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr const char* kPrintLogFileName = "Print Log File";

struct tPrintLogEntry {
    DateTimeRec when;
    UInt32 elapsedTicks = 0;
    Str255 printerName;
    Str255 templateName;
    tJobInfo jobInfo;
};

// The line, its carriage return included.
std::string printLogFileLine(const tPrintLogEntry& entry);
// The entry of a printed job's outcome at the given time: the printer's name by its type.
tPrintLogEntry printLogEntryFor(const tJobOutcome& outcome, const DateTimeRec& when);

// The day's file in the folder of the log files.
std::filesystem::path printLogFilePath(const DateTimeRec& day);
// Appends the line under an exclusive lock and syncs it; a new file gets type 'TEXT' and
// creator 'KUVb'. False when it could not be written.
[[nodiscard]] bool appendToPrintLogFile(const std::filesystem::path& file, std::string_view line);

class TPrintLogFile : public MJobOutcomeLog {
public:
    // Writes the line of a printed job; a line that cannot be written is reported in the
    // processor log.
    void JobEnded(const tJobOutcome& outcome) override;
    int LinesWritten() const { return fLinesWritten; }

private:
    int fLinesWritten = 0;
};
