/*
 * Runs the modal print count window and the package totals window that opens from it.
 * TDayCountsWindow keeps the shown day and turns its buttons into SetShownDate, which stores the
 * date, writes it to the field and calls the virtual ShowDay, where the derived windows fill their
 * own labels. The count window first reads totals into fGrid and then copies rows to the labels:
 * rows 1 to 6 in Initialize, rows 7 to 9 for a day or a range. A timer polls the held keys to show
 * or hide the reset button.
 */
#include "windows/printing/PrintCountWindows.h"

#include "platform/framework/Alerts.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/FourCharCode.h"
#include "printing/log/PrintCountReport.h"
#include "settings/Packages.h"
#include "utilities/text/DateTimeTexts.h"
#include "platform/toolbox/Joined.h"

#include <QGuiApplication>
#include <QTimer>

#include <string>

namespace {

// Dates are counts of seconds, as GetDateTime gives them, so moving by a day is plain addition.
constexpr UInt32 kOneDay = 86400;
constexpr int kKeyWatchMilliseconds = 250; // 15 ticks

UInt32 now() {
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    return seconds;
}

// A null source, or one that is no view, gives 0, which matches no case in the DoEvent switches
// and so falls to their default.
OSType identifierOf(TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

void setText(TView& window, OSType identifier, const std::string& text) {
    if (auto* view = findSubViewAs<TStaticText>(window, identifier))
        view->SetText(text);
}

// 'r305': row 3, column 5.
OSType countCell(int row, int column) {
    // The padding zero keeps the name at the four characters an OSType holds; column 12 of row 3
    // would give 'r312'.
    const std::string name = joined("r", std::to_string(row), column < 10 ? "0" : "", std::to_string(column));
    return fourCCFromString(name);
}

// Packages 1 to 10 end in a digit ('day0'…'day9'), 11 to 30 in two ('da10'…'da29').
OSType packageView(const char* shortPrefix, const char* longPrefix, int package) {
    // The names count from 0: package 10 has index 9 and gives 'day9', package 11 has index 10 and
    // gives 'da10'.
    const int index = package - 1;
    const std::string name = index < 10 ? shortPrefix + std::to_string(index) : longPrefix + std::to_string(index);
    return fourCCFromString(name);
}

TDateText* dateField(TView& window, OSType identifier) { return findSubViewAs<TDateText>(window, identifier); }

// A date the field holds; false (and the field's complaint shown by the pose) when none.
bool typedDate(TView& window, OSType identifier, UInt32& date) {
    TDateText* field = dateField(window, identifier);
    // On false the caller's date is left as it was.
    if (!field || field->GetValidationError() != 0)
        return false;
    date = UInt32(field->GetValue());
    return true;
}

} // namespace

bool resetButtonShownFor(Qt::KeyboardModifiers modifiers) {
    // On macOS Qt by default reports the Command key as ControlModifier and the Control key as
    // MetaModifier.
    return modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::MetaModifier) &&
           !modifiers.testFlag(Qt::ShiftModifier) && !modifiers.testFlag(Qt::AltModifier);
}

// --- Day by day ---

void TDayCountsWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // The latest date must be set before the first day is shown, since 'next' compares against it.
    // It keeps the time of day, so one step back and one forward land on exactly this value, which
    // the <= in DoEvent still lets through.
    fLatestDate = now();
    SetShownDate(fLatestDate);
}

void TDayCountsWindow::SetShownDate(UInt32 date) {
    fShownDate = date;
    if (TDateText* field = dateField(*this, fourCC("datt")))
        field->SetValue(date);
    ShowDay();
}

void TDayCountsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    switch (identifierOf(source)) {
    case fourCC("prev"):
        SetShownDate(fShownDate - kOneDay);
        return;
    case fourCC("next"):
        if (fShownDate + kOneDay <= fLatestDate)
            SetShownDate(fShownDate + kOneDay);
        return;
    case fourCC("show"): {
        UInt32 date = 0;
        if (typedDate(*this, fourCC("datt"), date))
            SetShownDate(date);
        else
            validateWindowFields(*this); // says what is wrong with the date
        return;
    }
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}

// --- Counts ---

TPrintCountWindow::TPrintCountWindow() : fKeyWatch(std::make_unique<QTimer>()) {
    fKeyWatch->setInterval(kKeyWatchMilliseconds);
    // The callback holds a reference object instead of the window pointer, and a tick does nothing
    // when that gives null. The timer is connected here but starts only in DoPostCreate, once the
    // labels are filled.
    QObject::connect(fKeyWatch.get(), &QTimer::timeout, [ref = Reference()] {
        if (auto* window = static_cast<TPrintCountWindow*>(ref.get()))
            window->ShowResetButtonFor(QGuiApplication::queryKeyboardModifiers());
    });
}

// The header only declares QTimer, so the destructor stands here, where the type is complete.
TPrintCountWindow::~TPrintCountWindow() = default;

void TPrintCountWindow::DoPostCreate() {
    setText(*this, fourCC("date"), pascalToUtf8(getCurrentDateString(kDateLongLocal)));
    // Rows 1 to 6 are filled here; the base call that follows sets the shown day and so fills rows
    // 7 to 9 through ShowDay. The reset button is then hidden at once, without waiting for the
    // first tick.
    Initialize();
    TDayCountsWindow::DoPostCreate();
    ShowResetButtonFor(Qt::NoModifier);
    fKeyWatch->start();
}

void TPrintCountWindow::Initialize() {
    fillTodayAndCumulativeRows(fGrid);
    showRows(1, 6);
}

void TPrintCountWindow::ShowDay() {
    fillChosenDayRows(fGrid, ShownDate());
    showRows(7, 9);
}

// Copies the inclusive range of rows from fGrid to the labels, so the grid must be filled first. A
// label the window lacks is skipped by setText.
void TPrintCountWindow::showRows(int first, int last) {
    for (int row = first; row <= last; ++row)
        for (int column = 1; column <= kCountGridColumns; ++column)
            setText(*this, countCell(row, column), std::to_string(fGrid.cell(row, column)));
}

void TPrintCountWindow::ShowResetButtonFor(Qt::KeyboardModifiers modifiers) {
    if (auto* reset = findSubViewAs<TButton>(*this, fourCC("rset")))
        reset->Show(resetButtonShownFor(modifiers));
}

bool TPrintCountWindow::SetDateTotals() {
    std::unique_ptr<TWindow> dialog = NewTemplateWindow(kCountRangeViewID);
    // Both ends start at the shown day, so OK without typing asks for that day alone. The shown
    // day itself does not change, and the next ShowDay replaces the sums in rows 7 to 9.
    if (TDateText* first = dateField(*dialog, fourCC("dat1")))
        first->SetValue(ShownDate());
    if (TDateText* last = dateField(*dialog, fourCC("dat2")))
        last->SetValue(ShownDate());
    if (PoseModally(*dialog) != kOKIdentifier)
        return false;
    UInt32 first = 0, last = 0;
    if (!typedDate(*dialog, fourCC("dat1"), first) || !typedDate(*dialog, fourCC("dat2"), last))
        return false;
    fillRangeRows(fGrid, first, last);
    showRows(7, 9);
    return true;
}

void TPrintCountWindow::SetPackagesForDate() {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kPackageTotalsViewID);
    auto* packages = dynamic_cast<TPackageTotalsWindow*>(made.get());
    if (!packages)
        return;
    // Names are written for the packages that exist, up to the number of slots in the window; min
    // guards the label names against higher package numbers.
    const short count = std::min<short>(GetNumberOfPackages(), kPackageTotalsShown);
    for (short package = 1; package <= count; ++package) {
        Str255 name;
        GetPackageName(package, name);
        setText(*packages, packageView("pck", "pc", package),
                "Pkg " + std::to_string(package) + " [" + pascalToUtf8(name) + "]");
    }
    // DoPostCreate puts a day window on the current day, so the count window's day is set
    // afterwards; this also fills the totals again.
    packages->SetShownDate(ShownDate());
    PoseModally(*packages);
}

void TPrintCountWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    switch (identifierOf(source)) {
    case fourCC("rset"):
        // The rows show what the files hold afterwards, whether or not both were written.
        if (Alert(kResetCountsAlertID) == 3) {
            resetCumulativePrintCounts();
            // Only rows 1 to 6 are read again; the chosen day or range in rows 7 to 9 stays on
            // screen.
            Initialize();
        }
        return;
    case fourCC("rprt"):
        createReport(false);
        return;
    case fourCC("rpr2"):
        createReport(true);
        return;
    case fourCC("rang"):
        SetDateTotals();
        return;
    case fourCC("pack"):
        SetPackagesForDate();
        return;
    default:
        TDayCountsWindow::DoEvent(eventNumber, source);
    }
}

// --- Packages ---

void TPackageTotalsWindow::ShowDay() {
    const tPackageTotals totals = packageTotalsForDay(ShownDate());
    for (int package = 1; package <= kPackageTotalsShown; ++package) {
        // Packages count from 1 and the arrays from 0, so package 30 reads element 29.
        setText(*this, packageView("day", "da", package), std::to_string(totals.day[package - 1]));
        setText(*this, packageView("tot", "to", package), std::to_string(totals.cumulative[package - 1]));
    }
}

void runPrintCountWindow() {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kPrintCountViewID);
    // A window of another class is destroyed without being posed.
    if (dynamic_cast<TPrintCountWindow*>(window.get()))
        PoseModally(*window);
}
