/*
 * Checks the text of print log lines, the daily log file and the print count report. The line
 * formatter is tested alone with a fixed date and chosen times, while the file tests run in a
 * fixture that points the shared log preferences at one folder and the print counts at another.
 * Both log and report use tabs between columns and a carriage return at the end of a line, and
 * empty columns keep their tabs.
 */
#include "printing/log/PrintLog.h"
#include "printing/log/PrintCountReport.h"

#include "platform/framework/FileDialogs.h"
#include "preferences/general/LogFileSettings.h"
#include "printing/counts/PrintCounts.h"
#include "settings/CanvasModel.h"
#include "utilities/copying/FileCopyFixture.h"
#include "utilities/text/DateTimeTexts.h"

#include <gtest/gtest.h>

namespace {

DateTimeRec at(SInt16 hour, SInt16 minute, SInt16 second) {
    DateTimeRec time;
    time.year = 2008;
    time.month = 3;
    time.day = 1;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    return time;
}

TEST(PrintLogLine, ColumnsTimeAndEncoding) {
    struct Case {
        const char* name;
        short kind;
        const char* printer; // Mac OS Roman
        const char* canvas;
        DateTimeRec time;
        long quantity;
        std::string expected; // UTF-8
    };
    // The hour runs on a twelve-hour clock, but midnight stays 0: 14:05:09 becomes 2:05:09PM,
    // 0:30:00 becomes 0:30:00AM and 12:00:00 becomes 12:00:00PM. The single Mac OS Roman byte 8E
    // becomes the two UTF-8 bytes C3 A9.
    const Case cases[] = {
        {"afternoon canvas", 1, "Sony", "4x6", at(14, 5, 9), 3, "C\tSony\t4x6\t2:05:09PM\t3\r"},
        {"after midnight", 1, "Sony", "4x6", at(0, 30, 0), 1, "C\tSony\t4x6\t0:30:00AM\t1\r"},
        {"noon", 1, "Sony", "4x6", at(12, 0, 0), 1, "C\tSony\t4x6\t12:00:00PM\t1\r"},
        {"package has no canvas", 2, "Family", "", at(9, 1, 2), 12, "P\tFamily\t\t9:01:02AM\t12\r"},
        {"any other kind is a package", 7, "Pkg", "", at(9, 1, 2), 1, "P\tPkg\t\t9:01:02AM\t1\r"},
        {"accents become UTF-8", 1, "Caf\x8E", "\x87t\x8E", at(13, 0, 0), 2,
         "C\tCaf\xC3\xA9\t\xC3\xA1t\xC3\xA9\t1:00:00PM\t2\r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printLogLine(c.kind, Str255(c.printer), Str255(c.canvas), c.time, c.quantity), c.expected) << c.name;
}

class PrintLogFiles : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        // The preferences are one shared record, so the whole of it is copied before a field
        // changes and TearDown can write it back.
        fSaved = *getMyLogFilePrefs();
        fLogFolder = makeFolder("logs");
        const FSSpec spec = existingSpec(fLogFolder);
        tLogFilePrefs& prefs = *getMyLogFilePrefs();
        prefs.logFolder.volume = spec.vRefNum;
        prefs.logFolder.parent = spec.parID;
        prefs.logFolder.name = spec.name;
        prefs.logFolder.aliasID = 0;
        prefs.locationName = Str31("Studio");
        prefs.keepPrintLog = 1;
        fCountsBefore = setPrintCountFolder(makeFolder("spool"));
    }
    void TearDown() override {
        setPrintCountFolder(fCountsBefore);
        THeadlessFileDialogs::shared().reset();
        *getMyLogFilePrefs() = fSaved;
        // The base fixture is taken down last because the folders used here were made through it.
        FileCopyFixture::TearDown();
    }
    std::filesystem::path todaysLog() const { return fLogFolder / getLogFileName().toUtf8(); }

    ShownMessages fMessages;
    tLogFilePrefs fSaved;
    std::filesystem::path fLogFolder;
    std::filesystem::path fCountsBefore;
};

TEST_F(PrintLogFiles, TheHeaderPrecedesOnlyTheFirstLineOfTheDay) {
    const std::filesystem::path file = fLogFolder / "day.log";
    // The first append finds no file and writes the header before its line; the second finds the
    // file and adds just its line.
    ASSERT_TRUE(appendPrintLogLine(file, "C\ta\tb\t1:00:00PM\t1\r"));
    ASSERT_TRUE(appendPrintLogLine(file, "P\tc\t\t1:00:01PM\t2\r"));
    EXPECT_EQ(readFileText(file),
              std::string(kPrintLogHeaderLine) + "C\ta\tb\t1:00:00PM\t1\r" + "P\tc\t\t1:00:01PM\t2\r");
}

TEST_F(PrintLogFiles, WriteLogAppendsToTodaysFileOnlyWhileSwitchedOn) {
    getMyLogFilePrefs()->keepPrintLog = 0;
    EXPECT_FALSE(writeLog(1, 8, 1, 0, 2));
    EXPECT_FALSE(std::filesystem::exists(todaysLog()));

    getMyLogFilePrefs()->keepPrintLog = 1;
    EXPECT_TRUE(writeLog(1, 8, 1, 0, 2));
    EXPECT_TRUE(writeLog(2, 0, 0, 3, 5));
    EXPECT_EQ(todaysLog().filename().string(), "Studio_" + getCurrentDateString(kDateMonthDayYear).toUtf8() + ".log");
    const std::string text = readFileText(todaysLog());
    ASSERT_TRUE(text.starts_with(kPrintLogHeaderLine)) << text;
    // The expected start ends before the time column, which comes from the clock and so cannot be
    // compared.
    const std::string expectedStart =
        "C\t" + getStringFromPrinterType(8).toUtf8() + "\t" + getCanvasString(8, 1).toUtf8() + "\t";
    EXPECT_NE(text.find(expectedStart), std::string::npos) << text;
    // Quantity 2 and its carriage return stand directly before the P of the second call, so the
    // lines are in call order with nothing between them.
    EXPECT_NE(text.find("\t2\rP\t"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\t5\r")) << text;
}

TEST_F(PrintLogFiles, AnUnreachableFolderIsReportedAndThePrintGoesOn) {
    // The folder is still empty here, which std::filesystem::remove needs. The result stays true,
    // so true does not prove that a line was written.
    std::filesystem::remove(fLogFolder);
    EXPECT_TRUE(writeLog(1, 8, 1, 0, 1));
    ASSERT_EQ(fMessages.texts().size(), 1u);
    EXPECT_TRUE(fMessages.texts()[0].starts_with("Please point to a valid directory")) << fMessages.texts()[0];
}

TEST_F(PrintLogFiles, ReportListsEveryCountedSlotWithTheDayAndTotal) {
    tPrintQuantityInfo cumulative;
    tPrintQuantityInfo today;
    // Type 8 is added before type 3, yet the report lists 3 first. Its last two columns are
    // today's count and the cumulative one: type 8 ends in 1 and 9, and type 3, with nothing
    // today, in 0 and 4.
    addQuantityToRecord(cumulative, 9, kCountSystemPrint, 8, 2);
    addQuantityToRecord(cumulative, 4, kCountSystemPrint, 3, 40);
    addQuantityToRecord(today, 1, kCountSystemPrint, 8, 2);
    addQuantityToRecord(cumulative, 7, kCountSystemPrint, 50, 1); // no printer type 50: not listed
    const std::string type3 = getStringFromPrinterType(3).toUtf8();
    const std::string type8 = getStringFromPrinterType(8).toUtf8();
    EXPECT_EQ(printCountReportText(cumulative, today, Str255("3/1/08"), false),
              "3/1/08\t" + type3 + "\t" + getCanvasString(3, 40).toUtf8() + "\t0\t4\r" + "3/1/08\t" + type8 + "\t" +
                  getCanvasString(8, 2).toUtf8() + "\t1\t9\r");
    // With the last argument true the canvas name is left out but its column stays, hence the two
    // tabs in a row.
    EXPECT_EQ(printCountReportText(cumulative, today, Str255("3/1/08"), true),
              "3/1/08\t" + type3 + "\t\t0\t4\r" + "3/1/08\t" + type8 + "\t\t1\t9\r");
}

TEST_F(PrintLogFiles, CreateReportWritesWhereTheOperatorChoseAndNothingWhenCancelled) {
    // The last argument picks the record: the 3 added with 0 comes out as the cumulative count and
    // the 2 added with 1 as today's, so the report line ends in 2 and then 3.
    ASSERT_EQ(addToPrintCount(3, kCountSpoolerOutput, 9, 4, 1, 0), 0);
    ASSERT_EQ(addToPrintCount(2, kCountSpoolerOutput, 9, 4, 1, 1), 0);
    const std::filesystem::path target = fRoot / "report.txt";
    THeadlessFileDialogs::shared().queueCancel();
    EXPECT_FALSE(createReport(true));
    EXPECT_FALSE(std::filesystem::exists(target));

    THeadlessFileDialogs::shared().queueChoice(target);
    ASSERT_TRUE(createReport(true));
    const std::vector<tSaveFileRequest> asked = THeadlessFileDialogs::shared().saveRequests();
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().proposedName.ends_with(" - Processor")) << asked.back().proposedName;
    EXPECT_EQ(readFileText(target), getCurrentDateString(kDateShortLocal).toUtf8() + "\t" +
                                        getStringFromPrinterType(9).toUtf8() + "\t\t2\t3\r");
    EXPECT_EQ(finderInfoOf(target).creator, fourCC("KUVz"));
}

} // namespace
