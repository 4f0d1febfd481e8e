#pragma once
// What the count window shows, without the window: a grid of nine rows (photo station and
// spooler today, since the reset, and for a chosen day or range of days, each pair with its
// sum) by seven columns (kinds 4, 3, 5, 2, 7, 1, 6), filled from the count files of both
// programs, and the reset of the cumulative counts.

#include "platform/toolbox/MacTypes.h"
#include "printing/counts/PrintCounts.h"

inline constexpr int kCountGridRows = 9;
inline constexpr int kCountGridColumns = 7;
// The kind of each column, 'rn01' to 'rn07'.
inline constexpr SInt16 kCountGridColumnKinds[kCountGridColumns] = {4, 3, 5, 2, 7, 1, 6};

struct tPrintCountGrid {
    UInt32 cells[kCountGridRows][kCountGridColumns] = {};
    // Rows and columns 1-based, as the views 'r305' name them; 0 outside.
    UInt32 cell(int row, int column) const;
};

// Rows 1 to 6: both programs' files of today and their cumulative files, and the sums.
void fillTodayAndCumulativeRows(tPrintCountGrid& grid);
// Rows 7 to 9 for one day (seconds since 1904, local time).
void fillChosenDayRows(tPrintCountGrid& grid, UInt32 day);
// Rows 7 to 9 summed over every calendar day from the first to the last, both included
// (stepping by date, so a day of 23 or 25 hours is neither skipped nor read twice); zeros when
// the last day is before the first.
void fillRangeRows(tPrintCountGrid& grid, UInt32 firstDay, UInt32 lastDay);

// The photo station's count of each package number 1 to 30 on one day and since the reset (the
// package totals window).
inline constexpr int kPackageTotalsShown = 30;
struct tPackageTotals {
    UInt32 day[kPackageTotalsShown] = {};
    UInt32 cumulative[kPackageTotalsShown] = {};
};
tPackageTotals packageTotalsForDay(UInt32 day);

// The sum of one program's day files over a range of days, as fillRangeRows reads them.
tPrintQuantityInfo sumPrintCountsForDays(UInt32 firstDay, UInt32 lastDay, bool spooler);

// The reset of the count window: a cleared record into both programs' cumulative files (each
// under the file's lock, a file of another version kept aside first); day files stay. 0 when
// both were written.
short resetCumulativePrintCounts();
