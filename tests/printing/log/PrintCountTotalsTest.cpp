/*
 * Checks that the print count grid and the package totals add up the right files. Each test works
 * in a temporary count folder, which it fills either with day files written directly by writeDay()
 * or through addToPrintCount, and then compares single cells. Station and spooler counts are kept
 * apart, as are day counts and those running since the last reset, and the tests use different
 * quantities so that a sum shows what went into it.
 */
#include "printing/log/PrintCountTotals.h"

#include "platform/toolbox/Clock.h"
#include "printing/counts/PrintCountFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Local time zone for one test; put back after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied into a string, because setenv may invalidate the pointer from
        // getenv. fBefore stays empty if TZ was not set, and the destructor then removes TZ
        // instead of setting it to an empty text.
        if (const char* before = std::getenv("TZ"))
            fBefore = before;
        setenv("TZ", zone, 1);
        // The C library takes up the changed TZ only with this call; the destructor needs it for
        // the same reason.
        tzset();
    }
    ~ScopedTimeZone() {
        if (fBefore)
            setenv("TZ", fBefore->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly while another is still in use.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> fBefore;
};

UInt32 localTime(int year, int month, int day, int hour = 0) {
    DateTimeRec date;
    date.year = SInt16(year);
    date.month = SInt16(month);
    date.day = SInt16(day);
    date.hour = SInt16(hour);
    UInt32 seconds = 0;
    DateToSeconds(&date, &seconds);
    return seconds;
}

class PrintCountTotals : public ::testing::Test {
protected:
    // The setter returns the folder used until now, which TearDown hands back to it.
    void SetUp() override { fBefore = setPrintCountFolder(fFolder.path()); }
    void TearDown() override { setPrintCountFolder(fBefore); }

    // A day file as the program of that day left it.
    void writeDay(const char* date, bool spooler, SInt16 kind, long quantity) {
        tPrintQuantityInfo record;
        addQuantityToRecord(record, quantity, kind, 0, 0);
        ASSERT_EQ(writeFileAtomically(fFolder / printCountFileName(spooler, date), encodePrintCountRecord(record)),
                  noErr);
    }

    TempDir fFolder;
    std::filesystem::path fBefore;
};

TEST_F(PrintCountTotals, RangesSumEveryCalendarDayOnceInBothPrograms) {
    const ScopedTimeZone zone("Europe/Berlin"); // 26 October 2008 had 25 hours there
    // The station quantities are powers of two, so a sum tells which days are in it. 25 to 27
    // October give 1 + 2 + 4 = 7; counting the 26th twice would give 9, and running on into the
    // 28th would give 15.
    writeDay("10-25-2008", false, kCountSystemPrint, 1);
    writeDay("10-26-2008", false, kCountSystemPrint, 2);
    writeDay("10-27-2008", false, kCountSystemPrint, 4);
    writeDay("10-28-2008", false, kCountSystemPrint, 8);
    writeDay("10-26-2008", true, kCountSpoolerOutput, 10);

    struct Case {
        const char* name;
        UInt32 first, last;
        UInt32 stationKind1, spoolerKind4;
    };
    // Only the calendar day matters: from 18:00 to 1:00 on the same day still counts that day and
    // gives 4, while a last day before the first gives 0.
    const Case cases[] = {
        {"across the long day", localTime(2008, 10, 25), localTime(2008, 10, 27, 23), 7, 10},
        {"one day, any hour", localTime(2008, 10, 27, 18), localTime(2008, 10, 27, 1), 4, 0},
        {"last before first", localTime(2008, 10, 27), localTime(2008, 10, 26), 0, 0},
        {"days without files", localTime(2008, 11, 1), localTime(2008, 11, 3), 0, 0},
    };
    for (const Case& c : cases) {
        tPrintCountGrid grid;
        fillRangeRows(grid, c.first, c.last);
        EXPECT_EQ(grid.cell(7, 6), c.stationKind1) << c.name; // column 06 is kind 1
        EXPECT_EQ(grid.cell(8, 1), c.spoolerKind4) << c.name; // column 01 is kind 4
        // Row 9 brings both programs together: in the first case it shows 7 from the station and
        // 10 from the spooler.
        EXPECT_EQ(grid.cell(9, 6), c.stationKind1) << c.name;
        EXPECT_EQ(grid.cell(9, 1), c.spoolerKind4) << c.name;
    }
}

TEST_F(PrintCountTotals, TodayAndCumulativeRowsAndTheReset) {
    // The last argument chooses the day's count (1) or the running count (0), the one before it
    // the spooler (1) or the station (0).
    ASSERT_EQ(addToPrintCount(2, kCountPrintToFile, 17, 1, 0, 0), 0);
    ASSERT_EQ(addToPrintCount(1, kCountPrintToFile, 17, 1, 0, 1), 0);
    ASSERT_EQ(addToPrintCount(5, kCountPrintToFile, 25, 1, 1, 0), 0);
    tPrintCountGrid grid;
    fillTodayAndCumulativeRows(grid);
    EXPECT_EQ(grid.cell(1, 2), 1u); // column 02 is kind 3
    EXPECT_EQ(grid.cell(3, 2), 2u);
    EXPECT_EQ(grid.cell(4, 2), 5u);
    // The running counts of both programs together: 2 + 5 = 7. The 1 added to the day's count is
    // not part of it.
    EXPECT_EQ(grid.cell(6, 2), 7u);
    EXPECT_EQ(grid.cell(10, 2), 0u);

    ASSERT_EQ(resetCumulativePrintCounts(), 0);
    tPrintCountGrid after;
    fillTodayAndCumulativeRows(after);
    EXPECT_EQ(after.cell(1, 2), 1u); // day files stay
    EXPECT_EQ(after.cell(6, 2), 0u);
}

TEST_F(PrintCountTotals, PackageTotalsOfADayAndSinceTheReset) {
    ASSERT_EQ(addToPrintCount(2, kCountPackagePrinted, 3, 0, 0, 1), 0);  // package 3 today
    ASSERT_EQ(addToPrintCount(5, kCountPackagePrinted, 3, 0, 0, 0), 0);  // since the reset
    ASSERT_EQ(addToPrintCount(1, kCountPackagePrinted, 30, 0, 0, 0), 0); // the last one shown
    ASSERT_EQ(addToPrintCount(4, kCountPackagePrinted, 3, 0, 1, 1), 0);  // the spooler's own
    UInt32 now = 0;
    GetDateTime(&now);
    const tPackageTotals totals = packageTotalsForDay(now);
    // Package numbers start at 1 and the arrays at 0, so package 3 is at index 2. The spooler's 4
    // are left out; with them the day would show 6.
    EXPECT_EQ(totals.day[2], 2u);
    EXPECT_EQ(totals.cumulative[2], 5u);
    EXPECT_EQ(totals.cumulative[29], 1u);
    EXPECT_EQ(totals.day[0], 0u);
    // Two days back is certain to be another date, whereas 86400 seconds could stay within a day
    // of 25 hours.
    EXPECT_EQ(packageTotalsForDay(now - 2 * 86400).day[2], 0u) << "another day";
}

} // namespace
