// The printing windows on the offscreen display: the count window and its package totals over
// count files of a small fixture, the queue window over a queue of three entries, and the
// number entry the print path asks.

#include "imaging/OwnedOffscreen.h"
#include "imaging/TestWorlds.h"
#include "layout/graphics/GraphicsFolder.h"
#include "windows/layout/OverlayViewClasses.h"
#include "platform/framework/DateTimeTexts.h"
#include "windows/framework/Controls.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/Grids.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/FourCharCode.h"
#include "printing/counts/PrintCountFile.h"
#include "printing/queue/PrintQueueFixture.h"
#include "windows/printing/NumberEntryWindow.h"
#include "windows/printing/PrintCountWindows.h"
#include "windows/printing/PrintQueueWindow.h"
#include "windows/printing/PrintRequestWindows.h"
#include "windows/printing/PrintingViewClasses.h"
#include "sittings/ImageFileObject.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/text/DateTimeTexts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

using vorn::test::CWindowKit;

// Seconds in a day, 24 * 60 * 60. Taken from now() it gives the same time yesterday.
constexpr UInt32 kOneDay = 86400;

UInt32 now() {
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    return seconds;
}

// Acts on the modal window the next click opens, once its pose has begun.
void onModalWindow(std::function<void(QWidget&)> act) {
    // The click that opens a modal window does not return until that window closes, so the action
    // has to be scheduled before the click. The timer fires inside the modal window's own event
    // loop. The action is moved into the timer because this function has returned by then;
    // whatever it captures by reference must live until the click returns.
    QTimer::singleShot(0, [act = std::move(act)] {
        vorn::test::processEvents();
        QWidget* modal = QApplication::activeModalWidget();
        // A failed assertion leaves only this callback, not the test that scheduled it.
        ASSERT_NE(modal, nullptr);
        act(*modal);
        // Most actions close the window themselves through one of its buttons, so it is closed
        // here only if it is still up.
        if (modal->isVisible())
            modal->close(); // a pose the test left open would hang it
    });
}

void saveScreenshot(QWidget& widget, const std::string& name) {
    widget.grab().save(QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string()));
}

// Fields are found by their four-character ID, which is the widget's object name. The text
// replaces what the field held, and a missing field ends only this helper, not its caller.
void typeInto(QWidget& window, const char* field, const std::string& text) {
    auto* edit = window.findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field;
    edit->setText(QString::fromStdString(text));
}

// IDs are padded to four characters, so "ok  " needs its two trailing spaces to be found.
void clickIn(QWidget& window, const char* button) {
    auto* found = window.findChild<QAbstractButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// The same form serves for typing a day into a date field and for checking the day a window shows.
std::string shortDate(UInt32 day) { return formatDate(day, DateForm::shortDate); }

// Every test gets count files in a temporary folder of its own, with known counts for today, for
// yesterday and since the reset.
class PrintCountWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application must exist before any widget, and the view classes must be registered
        // before a window is built from its template.
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerPrintingViewClasses();
        // The call hands back the folder used until now, which TearDown puts back.
        fBefore = setPrintCountFolder(fFolder.path());
        THeadlessAlerts::shared().reset();
        // Today: the photo station wrote 1 page to files (2 since the reset), the spooler output
        // 5 pages since the reset and 3 today; package 3 was printed twice today, 6 times in all.
        ASSERT_EQ(addToPrintCount(2, kCountPrintToFile, 17, 1, 0, 0), 0);
        // The last argument picks the count: 1 adds to today's, 0 to the one since the reset. The
        // two are kept apart, so after adding 2 and 1 the cumulative count of pages to files is
        // still 2, not 3.
        ASSERT_EQ(addToPrintCount(1, kCountPrintToFile, 17, 1, 0, 1), 0);
        ASSERT_EQ(addToPrintCount(5, kCountSpoolerOutput, 0, 0, 1, 0), 0);
        ASSERT_EQ(addToPrintCount(3, kCountSpoolerOutput, 0, 0, 1, 1), 0);
        ASSERT_EQ(addToPrintCount(2, kCountPackagePrinted, 3, 0, 0, 1), 0);
        ASSERT_EQ(addToPrintCount(6, kCountPackagePrinted, 3, 0, 0, 0), 0);
        // Yesterday the photo station wrote 4 pages to files.
        tPrintQuantityInfo yesterday;
        // Yesterday's record is built by hand and written under the name the window looks for when
        // it shows that day.
        addQuantityToRecord(yesterday, 4, kCountPrintToFile, 0, 0);
        DateTimeRec date;
        SecondsToDate(now() - kOneDay, &date);
        // Copied into a string of its own, because the text belongs to a temporary that is gone
        // after this line.
        const std::string dateText(getDateString(kDateMonthDayYear, date).text());
        ASSERT_EQ(writeFileAtomically(fFolder.path() / printCountFileName(false, dateText.c_str()),
                                      encodePrintCountRecord(yesterday)),
                  noErr);
    }
    // The count folder and the alerts are shared by all tests, so both are put back; an answer
    // left in the queue would otherwise reach a later test.
    void TearDown() override {
        setPrintCountFolder(fBefore);
        THeadlessAlerts::shared().reset();
    }

    TempDir fFolder;
    std::filesystem::path fBefore;
};

// Column 01 counts kind 4 (the spooler's pages), column 02 kind 3 (pages to files).
void expectCells(CWindowKit& kit, const std::vector<std::pair<const char*, const char*>>& cells) {
    // A cell ID is "r", one digit for the row and two for the column: r702 is row 7, column 02.
    for (const auto& [cell, shown] : cells)
        EXPECT_EQ(kit.textOf(fourCCFromString(cell)), shown) << cell;
}

TEST_F(PrintCountWindowsTest, TheCountWindowShowsTodaySinceTheResetAndTheShownDay) {
    CWindowKit kit(kPrintCountViewID);
    // Rows 1 and 2 are today, 3 and 4 since the reset, 7 and 8 the shown day; in each pair the
    // first row has the pages to files and the second the spooler's. Rows 5, 6 and 9 show both
    // columns for the same three spans. The shown day starts as today, so r702 equals r102.
    expectCells(kit, {{"r102", "1"},
                      {"r201", "3"},
                      {"r302", "2"},
                      {"r401", "5"},
                      {"r501", "3"},
                      {"r502", "1"},
                      {"r601", "5"},
                      {"r602", "2"},
                      {"r702", "1"},
                      {"r801", "3"},
                      {"r902", "1"},
                      {"r105", "0"}});
    EXPECT_FALSE(kit.textOf(fourCC("date")).empty());
    EXPECT_FALSE(kit.isShown(fourCC("rset"))) << "the reset hides until its keys are held";
    kit.screenshot("print-count-window");

    // Only the shown day moves: r702 turns to yesterday's 4 and r801 to 0, while r102 stays at
    // today's 1.
    kit.click(fourCC("prev"));
    EXPECT_EQ(kit.textOf(fourCC("datt")), shortDate(now() - kOneDay));
    expectCells(kit, {{"r702", "4"}, {"r801", "0"}, {"r102", "1"}});
    kit.click(fourCC("next"));
    expectCells(kit, {{"r702", "1"}, {"r801", "3"}});
    // The first step forward already reached today, so this one must change nothing.
    kit.click(fourCC("next"));
    EXPECT_EQ(kit.textOf(fourCC("datt")), shortDate(now())) << "never past the day the window opened";

    // Emptied first so that the field holds nothing but the typed date.
    static_cast<QLineEdit&>(kit.widget(fourCC("datt"))).clear();
    kit.type(fourCC("datt"), shortDate(now() - kOneDay));
    kit.click(fourCC("show"));
    expectCells(kit, {{"r702", "4"}});
}

TEST_F(PrintCountWindowsTest, TheResetButtonShowsOnlyForItsKeys) {
    struct tCase {
        Qt::KeyboardModifiers keys;
        bool shown;
    };
    // The match is exact: both keys are needed, and Shift or Alt on top of them spoils it. The
    // showing case comes first, so the second case also proves that the button hides again.
    const tCase cases[] = {
        {Qt::ControlModifier | Qt::MetaModifier, true},
        {Qt::ControlModifier, false},
        {Qt::MetaModifier, false},
        {Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier, false},
        {Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier, false},
        {Qt::NoModifier, false},
    };
    CWindowKit kit(kPrintCountViewID);
    auto& window = dynamic_cast<TPrintCountWindow&>(kit.window());
    for (const tCase& c : cases) {
        SCOPED_TRACE(int(c.keys));
        window.ShowResetButtonFor(c.keys);
        EXPECT_EQ(kit.isShown(fourCC("rset")), c.shown);
    }
}

TEST_F(PrintCountWindowsTest, TheResetAsksAndResetsOnlyTheCumulativeCounts) {
    CWindowKit kit(kPrintCountViewID);
    // The button starts hidden and must be shown before it can be clicked.
    dynamic_cast<TPrintCountWindow&>(kit.window()).ShowResetButtonFor(Qt::ControlModifier | Qt::MetaModifier);
    // The answer is queued before the click that raises the alert. Answer 1 declines and answer 3,
    // used below, resets.
    THeadlessAlerts::shared().queueAnswer(kResetCountsAlertID, 1);
    kit.click(fourCC("rset"));
    expectCells(kit, {{"r302", "2"}, {"r401", "5"}});
    tPrintQuantityInfo record;
    // The first flag picks whose record is read, false for the photo station and true for the
    // spooler; the second picks today's count instead of the one since the reset.
    getPrintCount(&record, false, false);
    EXPECT_EQ(getKindTotal(record, kCountPrintToFile), 2u) << "declined: the files stay";

    THeadlessAlerts::shared().queueAnswer(kResetCountsAlertID, 3);
    kit.click(fourCC("rset"));
    // Rows 3, 4 and 6 count since the reset and drop to 0, while today's r102 and r201 keep their
    // values.
    expectCells(kit, {{"r302", "0"}, {"r401", "0"}, {"r602", "0"}, {"r102", "1"}, {"r201", "3"}});
    getPrintCount(&record, true, false);
    EXPECT_EQ(getKindTotal(record, kCountSpoolerOutput), 0u);
    getPrintCount(&record, false, true);
    EXPECT_EQ(getKindTotal(record, kCountPrintToFile), 1u) << "the day files are kept";
}

TEST_F(PrintCountWindowsTest, TheRangeOfDaysAddsUpEveryDayAndCancelChangesNothing) {
    CWindowKit kit(kPrintCountViewID);
    // Scheduled before the click, which blocks until the dialog closes.
    onModalWindow([](QWidget& dialog) { clickIn(dialog, "canc"); });
    kit.click(fourCC("rang"));
    expectCells(kit, {{"r702", "1"}});

    onModalWindow([](QWidget& dialog) {
        // The range runs from three days ago to today with both ends counted. Pages to files are 4
        // from yesterday plus 1 from today, so r702 is 5; the days without a count file add
        // nothing.
        typeInto(dialog, "dat1", shortDate(now() - 3 * kOneDay));
        typeInto(dialog, "dat2", shortDate(now()));
        saveScreenshot(dialog, "print-count-range");
        clickIn(dialog, "ok  ");
    });
    kit.click(fourCC("rang"));
    expectCells(kit, {{"r702", "5"}, {"r801", "3"}, {"r902", "5"}, {"r901", "3"}});

    onModalWindow([](QWidget& dialog) {
        // A range that ends before it starts holds no days, so the cells show 0; the two dates are
        // not swapped.
        typeInto(dialog, "dat1", shortDate(now()));
        typeInto(dialog, "dat2", shortDate(now() - kOneDay));
        clickIn(dialog, "ok  ");
    });
    kit.click(fourCC("rang"));
    expectCells(kit, {{"r702", "0"}, {"r902", "0"}});
}

TEST_F(PrintCountWindowsTest, ThePackageTotalsShowEachPackageOfTheShownDay) {
    CWindowKit kit(kPrintCountViewID);
    // Moves to yesterday first, so the package window has to open on the day the count window
    // shows and not on today.
    kit.click(fourCC("prev"));
    bool shown = false;
    // Captured by reference, which holds because the click below returns only after the window has
    // closed. The flag catches the case where no window opened and the checks never ran.
    onModalWindow([&](QWidget& packages) {
        shown = true;
        EXPECT_TRUE(packages.findChild<QLabel*>("pck2")->text().startsWith("Pkg 3"));
        EXPECT_EQ(packages.findChild<QLabel*>("day2")->text(), "0") << "yesterday";
        // The total is the count since the reset, 6, and not 6 + 2; today's two prints are kept
        // separately.
        EXPECT_EQ(packages.findChild<QLabel*>("tot2")->text(), "6");
        clickIn(packages, "next");
        // Stepping forward inside the package window reaches today, when package 3 was printed
        // twice.
        EXPECT_EQ(packages.findChild<QLabel*>("day2")->text(), "2");
        // A slot with two digits drops a letter to stay at four characters: "day2", but "da29".
        EXPECT_EQ(packages.findChild<QLabel*>("da29")->text(), "0");
        saveScreenshot(packages, "package-totals-window");
        clickIn(packages, "ok  ");
    });
    kit.click(fourCC("pack"));
    EXPECT_TRUE(shown);
}

// --- Queue ---

class PrintQueueWindowTest : public PrintQueueTest {
protected:
    // The base sets up the queue and the sitting first. The three entries are added before the
    // window gets the queue, so the window has to show entries it never saw arrive.
    void SetUp() override {
        PrintQueueTest::SetUp();
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerPrintingViewClasses();
        for (const char* name : {"IMG_0001.png", "IMG_0002.png", "IMG_0003.png"})
            ASSERT_TRUE(fQueue.AddItem(positionOf(name)));
        fKit = std::make_unique<CWindowKit>(NewTemplateWindow(kPrintQueueViewID));
        window().SetQueue(fQueue);
    }
    void TearDown() override {
        // The window shows the base's queue, so it goes before the base takes that down.
        fKit.reset();
        PrintQueueTest::TearDown();
    }
    // The cast is to a reference, so a window of another class throws instead of handing on a null
    // pointer.
    TPrintQueueWindow& window() { return dynamic_cast<TPrintQueueWindow&>(fKit->window()); }
    TPrintQueueGridView& grid() { return fKit->viewAs<TPrintQueueGridView>(fourCC("queu")); }
    std::vector<std::string> shownImages() {
        std::vector<std::string> names;
        // Rows and columns of the grid count from 1, and column 3 holds the image's name.
        for (short row = 1; row <= grid().GetNumberOfRows(); ++row)
            names.push_back(grid().GetText(row, 3));
        return names;
    }
    void selectRow(short row) {
        // Cleared first so that exactly one row is selected, whatever the previous step left.
        grid().ClearSelection();
        grid().SelectCell({row, 3});
        grid().SendEvent();
    }

    std::unique_ptr<CWindowKit> fKit;
};

TEST_F(PrintQueueWindowTest, ShowsTheQueueAndFollowsItsChanges) {
    EXPECT_EQ(shownImages(), (std::vector<std::string>{"IMG_0001.png", "IMG_0002.png", "IMG_0003.png"}));
    // Column 2 is the entry's place in the queue, column 4 its copies and column 6 its canvas.
    EXPECT_EQ(grid().GetText(2, 2), "2");
    EXPECT_EQ(grid().GetText(2, 4), "1");
    EXPECT_EQ(grid().GetText(2, 6), "4x6");
    EXPECT_TRUE(fKit->isEnabled(fourCC("strt")));
    EXPECT_TRUE(fKit->isEnabled(fourCC("aj2s")));
    EXPECT_FALSE(fKit->isEnabled(fourCC("rmve"))) << "nothing selected";
    // The operator tells the columns apart by their titles.
    QAbstractItemModel* model = grid().GetTable()->model();
    ASSERT_TRUE(grid().GetTable()->horizontalHeader()->isVisibleTo(grid().GetTable()));
    std::vector<std::string> titles;
    // The table model counts columns from 0 and the grid from 1, so "#" is model column 1 and grid
    // column 2. The loop skips model column 0, the thumbnails.
    for (int column = 1; column < model->columnCount(); ++column)
        titles.push_back(model->headerData(column, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"#", "Images", "Copies", "Printer", "Canvas"}));
    fKit->screenshot("print-queue-window");

    // Added to the queue itself with no call to the window, so the extra row must come from the
    // window following the queue.
    ASSERT_TRUE(fQueue.AddItem(positionOf("IMG_0005.png")));
    EXPECT_EQ(grid().GetNumberOfRows(), 4) << "an entry added elsewhere shows at once";
}

// The review window's thumbnails make the small pictures the queue's first column shows; an entry
// whose image has none yet shows an empty cell.
TEST_F(PrintQueueWindowTest, TheFirstColumnShowsTheThumbnailsTheSittingKeeps) {
    const short position = positionOf("IMG_0001.png");
    // A Rect lists top, left, bottom and right, so this one is 128 wide and 96 high.
    const Rect extent{0, 0, 96, 128};
    vorn::tOwnedOffscreen port(myNewGWorld(&extent));
    fillWorld(port.get(), 0x00FF0000);
    const FSSpec file = itemSpec(fFolder, "IMG_0001.png");
    ASSERT_EQ(writeGWorldToImageFile(port.get(), &file, kFileTypePNG, 72), noErr);
    // Drawing the image is what makes its thumbnail, so the red file has to be written first.
    // Entry 2 is never drawn and stays without one.
    fHandler->GetImage(position)->DrawContents(port.get(), extent, position);
    ASSERT_NE(fQueue.Thumbnail(1), nullptr);
    EXPECT_EQ(fQueue.Thumbnail(2), nullptr) << "not drawn yet";
    // The thumbnail came without any change to the queue's entries, so the cells are refreshed
    // before the grab.
    grid().RefreshCells();
    const QImage shown = grid().GetTable()->viewport()->grab().toImage();
    // The centre of the cell is sampled, away from the grid lines and from any margin around the
    // thumbnail.
    const auto centreOfRow = [&](short row) { return shown.pixelColor(grid().GetCellRect({row, 1}).center()); };
    EXPECT_EQ(centreOfRow(1), QColor(Qt::red));
    EXPECT_NE(centreOfRow(2), QColor(Qt::red));
    fKit->screenshot("print-queue-thumbnails");
}

// An image dragged from the sitting's thumbnails onto the grid joins the queue; files dragged in
// from the file manager are not taken.
TEST_F(PrintQueueWindowTest, AnImageDroppedOnTheGridIsQueued) {
    TDragHandler* handler = nullptr;
    // Handlers are registered in one common list, so the grid's own is picked out by its view; it
    // stays null if the grid registered none.
    for (TDragHandler* registered : dragHandlers())
        if (registered->GetView() == &grid())
            handler = registered;
    ASSERT_NE(handler, nullptr);
    // A file path is refused even though it names an image of the same folder; what the grid
    // accepts is the image's position in the sitting.
    TFilePackage files(&grid(), QPoint(), {fFolder / "IMG_0004.png"});
    EXPECT_FALSE(handler->AcceptsPackage(files));
    TImagePackage image(&grid(), QPoint(), positionOf("IMG_0004.png"));
    ASSERT_TRUE(handler->AcceptsPackage(image));
    // The drop point is in screen coordinates, so a point in the grid is converted first. Although
    // it lies near the top, the image joins at the end of the queue.
    handler->HandleDrop(ViewToGlobalPt(grid(), QPoint(5, 5)), image);
    EXPECT_EQ(shownImages(),
              (std::vector<std::string>{"IMG_0001.png", "IMG_0002.png", "IMG_0003.png", "IMG_0004.png"}));
}

TEST_F(PrintQueueWindowTest, ItsButtonsChangeTheQueue) {
    struct tCase {
        const char* name;
        short selected;
        const char* button;
        std::vector<std::string> after;
    };
    // The cases run on one queue, each starting from the order the one before left, so they cannot
    // be reordered. From 1, 2, 3 the first gives 2, 1, 3 and the second 2, 3, 1; the two moves at
    // the edges change nothing, and removing row 2 leaves 2, 1.
    const tCase cases[] = {
        {"down", 1, "down", {"IMG_0002.png", "IMG_0001.png", "IMG_0003.png"}},
        {"up", 3, "up  ", {"IMG_0002.png", "IMG_0003.png", "IMG_0001.png"}},
        {"the first row up", 1, "up  ", {"IMG_0002.png", "IMG_0003.png", "IMG_0001.png"}},
        {"the last row down", 3, "down", {"IMG_0002.png", "IMG_0003.png", "IMG_0001.png"}},
        {"remove", 2, "rmve", {"IMG_0002.png", "IMG_0001.png"}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        selectRow(c.selected);
        fKit->click(fourCCFromString(c.button));
        EXPECT_EQ(shownImages(), c.after);
        std::vector<std::string> queued;
        // Read from the queue as well as the grid, so a change that reached only one of them is
        // caught.
        for (short row = 1; row <= fQueue.CountEntries(); ++row)
            queued.push_back(fQueue.GetText(row, 3).toUtf8());
        EXPECT_EQ(queued, c.after) << "the queue itself";
    }
    // The selection follows a moved row.
    selectRow(1);
    // Two entries are left at this point, so row 1 moves to row 2 and is now the last one; that is
    // why the button is disabled afterwards.
    fKit->click(fourCC("down"));
    EXPECT_TRUE(grid().IsCellSelected({2, 3}));
    EXPECT_FALSE(fKit->isEnabled(fourCC("down")));
}

TEST_F(PrintQueueWindowTest, StartPausesAndResumesAndAnEmptyQueueCannotStart) {
    // One button does all three jobs, and its title tells which is next. The "&" marks the
    // shortcut letter.
    fKit->click(fourCC("strt"));
    EXPECT_TRUE(fQueue.IsRunning());
    EXPECT_EQ(fKit->textOf(fourCC("strt")), "&Pause");
    fKit->click(fourCC("strt"));
    EXPECT_FALSE(fQueue.IsRunning());
    EXPECT_EQ(fKit->textOf(fourCC("strt")), "&Resume");
    EXPECT_FALSE(fKit->textOf(fourCC("stat")).empty()) << "the status says it paused";

    // Removed from the bottom up, so the row about to be selected still exists as the queue
    // shrinks.
    for (short row = 3; row >= 1; --row) {
        selectRow(row);
        fKit->click(fourCC("rmve"));
    }
    EXPECT_EQ(fQueue.CountEntries(), 0);
    EXPECT_FALSE(fKit->isEnabled(fourCC("strt")));
    EXPECT_FALSE(fKit->isEnabled(fourCC("aj2s")));
    // Emptying the queue also ends the pause, so the title is back to Start and not Resume.
    EXPECT_EQ(fKit->textOf(fourCC("strt")), "&Start");
}

TEST_F(PrintQueueWindowTest, ADoubleClickAsksTheCopiesAndCancelKeepsThem) {
    struct tCase {
        const char* name;
        std::function<void(QWidget&)> answer;
        const char* copies;
    };
    // The cases share one queue entry, so the two that must leave its copies at 1 come before the
    // one that sets 3.
    const tCase cases[] = {
        {"cancelled", [](QWidget& entry) { typeInto(entry, "numb", "7"), clickIn(entry, "canc"); }, "1"},
        {"Escape", [](QWidget& entry) { typeInto(entry, "numb", "7"), QTest::keyClick(&entry, Qt::Key_Escape); }, "1"},
        {"OK",
         [](QWidget& entry) {
             saveScreenshot(entry, "number-entry-window");
             typeInto(entry, "numb", "3"), clickIn(entry, "ok  ");
         },
         "3"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        selectRow(2);
        onModalWindow(c.answer);
        // AskCopies blocks until the entry window closes and returns true only for OK. The
        // expected text is wrapped in a string so that contents are compared, not pointers.
        EXPECT_EQ(window().AskCopies(2), std::string(c.copies) != "1");
        EXPECT_EQ(grid().GetText(2, 4), c.copies);
    }
}

// --- The print path's numbers ---

TEST(NumberEntryWindow, AsksThePrintPathsNumbersWithinTheirBounds) {
    vorn::test::ensureWidgetApplication();
    registerFrameworkViewClasses();
    TPrintRequestWindows windows;
    // Serves both ways: the value is offered in the field, and an accepted answer is written back
    // to it.
    SInt32 quantity = 2;
    onModalWindow([](QWidget& entry) {
        EXPECT_EQ(entry.findChild<QLabel*>("prmt")->text(), "Enter Print Quantity");
        EXPECT_EQ(entry.findChild<QLineEdit*>("numb")->text(), "2");
        // A refused 0 leaves the window open, so the same pose goes on to take 12.
        typeInto(entry, "numb", "0");
        clickIn(entry, "ok  ");
        EXPECT_TRUE(entry.isVisible()) << "no print of no copies";
        typeInto(entry, "numb", "12");
        clickIn(entry, "ok  ");
    });
    EXPECT_TRUE(windows.AskNumber("Enter Print Quantity", quantity));
    EXPECT_EQ(quantity, 12);

    // Escape returns false and leaves the caller's number alone, so it is still the 12 accepted
    // before.
    onModalWindow([](QWidget& entry) { QTest::keyClick(&entry, Qt::Key_Escape); });
    EXPECT_FALSE(windows.AskNumber("Enter Package Number", quantity));
    EXPECT_EQ(quantity, 12);
}

// --- The graphics category before printing templates with graphic overlays ---

TEST(OverlayCategoryQuestion, PrintingAsksTheCategoryAndCancelStopsThePrint) {
    vorn::test::ensureWidgetApplication();
    registerFrameworkViewClasses();
    registerOverlayViewClasses();
    TPrintRequestWindows windows;
    for (const OSType answer : {fourCC("canc"), fourCC("ok  ")}) {
        // Set again for each answer, because the pass before may have changed it.
        setCurrentCategory(Str31("BORDERS"));
        bool asked = false;
        // The action is handed over before the question is asked, since ChooseOverlayCategory does
        // not return until a button is pressed. The flag records that the window came up and had
        // its popup of categories.
        vorn::test::whilePosed(fourCC("prgc"), [&](TWindow& prompt) {
            asked = findSubViewAs<TPopup>(prompt, fourCC("fold")) != nullptr;
            findSubViewAs<TButton>(prompt, answer)->Press();
        });
        EXPECT_EQ(windows.ChooseOverlayCategory(), answer == fourCC("ok  "));
        EXPECT_TRUE(asked);
        // Without a graphics folder the only choice is no graphic; a cancel leaves the
        // settings' category the question opened on.
        if (answer == fourCC("ok  "))
            EXPECT_EQ(std::string(getCurrentCategory().text()), kNoGraphicCategory);
        else
            EXPECT_NE(std::string(getCurrentCategory().text()), "BORDERS");
    }
    // The current category is a setting shared with other tests, so it is not left as this one
    // made it.
    setCurrentCategory(Str31());
}

} // namespace
