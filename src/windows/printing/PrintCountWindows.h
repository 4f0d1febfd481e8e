#pragma once
// The print count window (view resource 1097, command 1351) and the package totals window
// (1190): what both programs printed today, since the last reset and on a chosen day or range of
// days (PrintCountTotals.h), the count reports, and the reset of the cumulative counts. Both are
// modal; the shown day starts at the opening and never passes it.
//
// The count grid's labels are 'r101' to 'r907' (row, then the column of kinds 4, 3, 5, 2, 7, 1,
// 6); the package window's 'day0'…'da29', 'tot0'…'to29' and 'pck0'…'pc29' for packages 1 to 30.

#include "platform/framework/Views.h"
#include "platform/toolbox/MacTypes.h"
#include "printing/log/PrintCountTotals.h"

#include <Qt>

#include <memory>

class QTimer;

inline constexpr short kPrintCountViewID = 1097;
inline constexpr short kPackageTotalsViewID = 1190;
inline constexpr short kCountRangeViewID = 2155;
inline constexpr short kResetCountsAlertID = 1063; // item 3 resets

// The reset button shows only while Control and Meta are held, Shift and Alt not.
bool resetButtonShownFor(Qt::KeyboardModifiers modifiers);

// A day-by-day window: the shown day, moved by 'prev', 'next' (never past the latest day) and
// 'show' (the date typed in 'datt').
class TDayCountsWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    UInt32 ShownDate() const { return fShownDate; }
    // Shows the day and its counts.
    void SetShownDate(UInt32 date);

protected:
    // Shows the counts of the shown day.
    virtual void ShowDay() = 0;

    UInt32 fLatestDate = 0;

private:
    UInt32 fShownDate = 0;
};

class TPrintCountWindow : public TDayCountsWindow {
public:
    TPrintCountWindow();
    ~TPrintCountWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    const tPrintCountGrid& Grid() const { return fGrid; }
    // Rows 1 to 6 again (today and since the reset).
    void Initialize();
    // Rows 7 to 9 summed over the days of the range dialog; false when it was cancelled.
    bool SetDateTotals();
    void SetPackagesForDate();
    // Shows the reset button as the held keys say (its idle, every 15 ticks).
    void ShowResetButtonFor(Qt::KeyboardModifiers modifiers);

protected:
    void ShowDay() override;

private:
    void showRows(int first, int last);

    tPrintCountGrid fGrid;
    std::unique_ptr<QTimer> fKeyWatch;
};

class TPackageTotalsWindow : public TDayCountsWindow {
protected:
    void ShowDay() override;
};

// Command 1351: the count window, posed until the operator closes it.
void runPrintCountWindow();
