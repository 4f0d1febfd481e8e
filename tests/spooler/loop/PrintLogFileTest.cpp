/*
 * Checks the print log from the text of one line up to the file on disk. An outcome and a time
 * become an entry, the entry becomes a line of tab-separated fields ending in a return, and
 * JobEnded appends that line to the day's file. Lines are written for prints made and for output
 * an earlier run left unlogged. The file tests work in a temporary application folder and compare
 * the file's lines with the log's own count.
 */
#include "spooler/loop/PrintLogFile.h"

#include "support/TempDir.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/ShownMessages.h"
#include "utilities/program/ApplicationFolder.h"
#include "utilities/text/DateTimeTexts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The single-digit parts show the padding: 9:05:07 is logged as 90507, with two digits for minute
// and second but no leading zero for the hour.
DateTimeRec nineFiveSeven() {
    DateTimeRec when;
    when.year = 2026;
    when.month = 3;
    when.day = 7;
    when.hour = 9;
    when.minute = 5;
    when.second = 7;
    return when;
}

tJobOutcome printedOutcome(const char* canvas, const char* jobName) {
    tJobOutcome outcome;
    outcome.job = "/spool/All Files/Job";
    outcome.kind = tJobOutcomeKind::printed;
    outcome.elapsedTicks = 600;
    outcome.details.read = true;
    // The outcome carries no printer name. The log derives it from this number, and 17 gives
    // "Print To File".
    outcome.details.printerType = 17;
    outcome.details.canvasName = Str31::fromUtf8(canvas);
    outcome.details.jobInfo.jobName = Str31::fromUtf8(jobName);
    return outcome;
}

// Splits at returns, the log's line ending. A return at the very end adds no empty line, so
// "a\rb\r" gives two lines and an empty file gives none.
std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::string text = readFileText(file);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\r', start);
        // Without a further return, end is npos and the count is huge; substr then stops at the
        // end of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

} // namespace

TEST(PrintLogFileLine, HoldsEveryFieldEachFollowedByATabAndEndsWithAReturn) {
    struct Case {
        const char* name;
        UInt32 ticks;
        SInt16 flags;
        const char* elapsed;
        const char* flagText;
    };
    // Elapsed time is in ticks, 60 to the second, and whole seconds are logged: 600 gives 10, 59
    // gives 0 and 61 gives 1.
    const Case cases[] = {
        {"ten seconds, flag set", 600, 1, "10", "TRUE"},
        {"under a second, flag clear", 59, 0, "0", "FALSE"},
        {"any non-zero flag", 61, -1, "1", "TRUE"},
    };
    for (const Case& c : cases) {
        tPrintLogEntry entry;
        entry.when = nineFiveSeven();
        entry.elapsedTicks = c.ticks;
        entry.printerName = Str255::fromUtf8("Print To File");
        entry.templateName = Str255::fromUtf8("Caf\u00e9 5x7");
        entry.jobInfo.jobName = Str31::fromUtf8("Current");
        entry.jobInfo.secondName = Str31::fromUtf8("Smith");
        entry.jobInfo.flags = c.flags;
        // The date comes from the same function the log's callers can use, so the test fixes its
        // place in the line but not its format. The last field has its tab too, ahead of the
        // return.
        const std::string expected = getDateString(kDateShortLocal, entry.when).toUtf8() + "\t90507\t" + c.elapsed +
                                     "\tPrinter: Print To File\tTemplate: Caf\u00e9 5x7\tCurrent\tSmith\t" +
                                     c.flagText + "\t\r";
        EXPECT_EQ(printLogFileLine(entry), expected) << c.name;
    }
}

TEST(PrintLogFileLine, NamesThePrinterByItsType) {
    const tPrintLogEntry entry = printLogEntryFor(printedOutcome("Wallet", "Current"), nineFiveSeven());
    EXPECT_EQ(entry.printerName.toUtf8(), "Print To File");
    EXPECT_EQ(entry.templateName.toUtf8(), "Wallet");
    EXPECT_EQ(entry.elapsedTicks, 600u);
}

class PrintLogFileTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the log files are closed while fMessages
    // still exists.
    void TearDown() override { vorn::closeLogFiles(); }
    fs::path todaysFile() const {
        DateTimeRec now;
        GetTime(&now);
        return printLogFilePath(now);
    }
    ShownMessages fMessages; // the application folder is a temporary one
};

TEST_F(PrintLogFileTest, APrintedJobIsAppendedToTheDaysFileInTheLogFolder) {
    const fs::path file = todaysFile();
    EXPECT_EQ(file.parent_path(), applicationFolder());
    DateTimeRec now;
    GetTime(&now);
    EXPECT_EQ(file.filename().string(), "Print Log File " + getDateString(kDateMonthDayYear, now).toUtf8());

    // A line of an earlier run stays: the log is never started afresh.
    std::ofstream(file, std::ios::binary) << "earlier run\r";
    // The unnamed stream above closes at the end of its statement, so the earlier line is on disk
    // before a job is logged.
    TPrintLogFile log;
    log.JobEnded(printedOutcome("Wallet", "Current"));
    log.JobEnded(printedOutcome("5x7", "Run"));
    // Counts the lines this object wrote: two, while the file holds three.
    EXPECT_EQ(log.LinesWritten(), 2);
    const std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier run");
    // The search begins after the date, time and elapsed fields, since the first two depend on
    // when the test runs.
    EXPECT_NE(lines[1].find("\tPrinter: Print To File\tTemplate: Wallet\tCurrent\t"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\tTemplate: 5x7\tRun\t"), std::string::npos) << lines[2];
}

TEST_F(PrintLogFileTest, OnlyPrintsMadeAreLogged) {
    TPrintLogFile log;
    for (tJobOutcomeKind kind : {tJobOutcomeKind::cancelled, tJobOutcomeKind::bad, tJobOutcomeKind::refiled}) {
        tJobOutcome outcome = printedOutcome("Wallet", "Current");
        outcome.kind = kind;
        log.JobEnded(outcome);
    }
    EXPECT_EQ(log.LinesWritten(), 0);
    // An outcome that is not logged does not even create the day's file.
    EXPECT_FALSE(fs::exists(todaysFile()));

    // Output by an earlier run that ended before its line: the line is written now.
    tJobOutcome earlier = printedOutcome("Wallet", "Current");
    earlier.kind = tJobOutcomeKind::refiled;
    earlier.outputNotYetLogged = true;
    // The kind is still refiled, as in the loop, so the flag alone brings the line about.
    log.JobEnded(earlier);
    EXPECT_EQ(log.LinesWritten(), 1);
    EXPECT_EQ(linesOf(todaysFile()).size(), 1u);
}

TEST_F(PrintLogFileTest, ALogThatCannotBeWrittenIsReportedAndNothingElseFails) {
    // A folder in the place of the day's file.
    fs::create_directories(todaysFile());
    TPrintLogFile log;
    log.JobEnded(printedOutcome("Wallet", "Current"));
    // The failed line is not counted; the failure goes to the processor log instead.
    EXPECT_EQ(log.LinesWritten(), 0);
    EXPECT_NE(readFileText(vorn::logFilePath(vorn::LogKind::processor)).find("could not be written"),
              std::string::npos);
}
