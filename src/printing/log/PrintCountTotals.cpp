/*
 * Fills the nine-row count grid and the package totals from the count records of both programs.
 * fillRow puts the column kinds of one record into a row, and fillSumRow adds two rows that must
 * already be filled. Counts for chosen days go through sumPrintCountsForDays, which steps a
 * calendar date from noon to noon and adds up the records readDay fetches.
 */
#include "printing/log/PrintCountTotals.h"

#include "platform/toolbox/Clock.h"
#include "utilities/text/DateTimeTexts.h"

#include <ctime>
#include <limits>

namespace {

// A range longer than this is a mistake of the dates, not a wish to read that many files.
constexpr int kMaxRangeDays = 36600;

void fillRow(tPrintCountGrid& grid, int row, const tPrintQuantityInfo& record) {
    for (int column = 0; column < kCountGridColumns; ++column)
        grid.cells[row - 1][column] = getKindTotal(record, kCountGridColumnKinds[column]);
}

void fillSumRow(tPrintCountGrid& grid, int row, int first, int second) {
    for (int column = 0; column < kCountGridColumns; ++column) {
        // Added in a wider type and held at the UInt32 maximum instead of wrapping: 4294967290 and
        // 10 give 4294967295.
        const unsigned long long sum =
            (unsigned long long)grid.cells[first - 1][column] + grid.cells[second - 1][column];
        grid.cells[row - 1][column] = UInt32(std::min<unsigned long long>(sum, std::numeric_limits<UInt32>::max()));
    }
}

tPrintQuantityInfo readDay(const std::tm& day, bool spooler) {
    DateTimeRec date;
    // tm counts years from 1900 and months from 0, so 104 and 0 become January 2004.
    date.year = SInt16(day.tm_year + 1900);
    date.month = SInt16(day.tm_mon + 1);
    date.day = SInt16(day.tm_mday);
    tPrintQuantityInfo record;
    getPrintCountForSpecificDay(&record, getDateString(kDateMonthDayYear, date), spooler);
    return record;
}

// Local noon of the day of the time, so that stepping whole days never crosses a date line.
std::tm noonOf(UInt32 seconds) {
    const std::time_t posix = posixFromClassicSeconds(seconds);
    std::tm local{};
    localtime_r(&posix, &local);
    local.tm_hour = 12;
    local.tm_min = local.tm_sec = 0;
    // With -1 mktime works out for itself whether daylight saving applies at noon, which may
    // differ from the hour the time came from.
    local.tm_isdst = -1;
    std::mktime(&local);
    return local;
}

} // namespace

UInt32 tPrintCountGrid::cell(int row, int column) const {
    if (row < 1 || row > kCountGridRows || column < 1 || column > kCountGridColumns)
        return 0;
    return cells[row - 1][column - 1];
}

void fillTodayAndCumulativeRows(tPrintCountGrid& grid) {
    tPrintQuantityInfo record;
    getPrintCount(&record, false, true);
    fillRow(grid, 1, record);
    getPrintCount(&record, true, true);
    fillRow(grid, 2, record);
    getPrintCount(&record, false, false);
    fillRow(grid, 3, record);
    getPrintCount(&record, true, false);
    fillRow(grid, 4, record);
    fillSumRow(grid, 5, 1, 2);
    fillSumRow(grid, 6, 3, 4);
}

tPrintQuantityInfo sumPrintCountsForDays(UInt32 firstDay, UInt32 lastDay, bool spooler) {
    tPrintQuantityInfo sum;
    std::tm day = noonOf(firstDay);
    std::tm last = noonOf(lastDay);
    if (std::mktime(&last) < std::mktime(&day))
        return sum;
    for (int count = 0; count < kMaxRangeDays; ++count) {
        addRecordToRecord(sum, readDay(day, spooler));
        // The day is added before this test, so the last day is included, and equal first and last
        // days read one day.
        if (day.tm_year == last.tm_year && day.tm_yday == last.tm_yday)
            break;
        // The 31st of January becomes the 32nd, which mktime turns into the 1st of February,
        // refreshing tm_yday for the test above.
        day.tm_mday += 1;
        day.tm_isdst = -1;
        std::mktime(&day);
    }
    return sum;
}

void fillChosenDayRows(tPrintCountGrid& grid, UInt32 day) { fillRangeRows(grid, day, day); }

void fillRangeRows(tPrintCountGrid& grid, UInt32 firstDay, UInt32 lastDay) {
    fillRow(grid, 7, sumPrintCountsForDays(firstDay, lastDay, false));
    fillRow(grid, 8, sumPrintCountsForDays(firstDay, lastDay, true));
    fillSumRow(grid, 9, 7, 8);
}

tPackageTotals packageTotalsForDay(UInt32 day) {
    const tPrintQuantityInfo ofDay = sumPrintCountsForDays(day, day, false);
    tPrintQuantityInfo cumulative;
    getPrintCount(&cumulative, false, false);
    tPackageTotals totals;
    for (int package = 1; package <= kPackageTotalsShown; ++package) {
        totals.day[package - 1] = getPackageCount(ofDay, package);
        totals.cumulative[package - 1] = getPackageCount(cumulative, package);
    }
    return totals;
}

short resetCumulativePrintCounts() {
    const tPrintQuantityInfo cleared;
    const short station = setPrintCount(&cleared, false, false);
    // Written even when the station's file failed; the station's code is the one returned if both
    // fail.
    const short spooler = setPrintCount(&cleared, true, false);
    return station != 0 ? station : spooler;
}
