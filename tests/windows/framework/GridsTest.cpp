/*
 * Builds one window from an inline Designer description and checks its grid, text list, tab view
 * and busy indicator through both their own calls and the Qt widgets beneath them. The window and
 * grid classes are registered by name first, because the description refers to them by those
 * names. Each test gets a freshly built window, whose event handler logs the event number and the
 * sender's identifier. Tests act by code or by simulated input, then read the views and that log
 * to tell quiet changes from reported ones.
 */
#include "windows/framework/Grids.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// The four-character widget names are the identifiers the tests look views up by, and each
// vornClass value names the view class. The counts and sizes given here (3 columns, 4 rows, height
// 24) are repeated as expected values in the tests, so change them together.
constexpr const char* kGridWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="grdw">
  <property name="windowTitle"><string>Grids</string></property>
  <property name="vornClass" stdset="0"><string>TGridWindow</string></property>
  <property name="geometry"><rect><x>0</x><y>0</y><width>420</width><height>320</height></rect></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QTabWidget" name="tabs">
     <widget class="QWidget" name="pageOne"><attribute name="title"><string>Queue</string></attribute>
      <layout class="QVBoxLayout" name="pageOneColumn">
       <item><widget class="QTableView" name="queu">
         <property name="vornClass" stdset="0"><string>TQueueGrid</string></property>
         <property name="columns" stdset="0"><number>3</number></property>
         <property name="rows" stdset="0"><number>4</number></property>
         <property name="rowHeight" stdset="0"><number>24</number></property>
         <property name="columnWidth" stdset="0"><number>90</number></property>
         <property name="multipleSelection" stdset="0"><bool>true</bool></property>
       </widget></item>
      </layout></widget>
     <widget class="QWidget" name="pageTwo"><attribute name="title"><string>Folders</string></attribute>
      <layout class="QVBoxLayout" name="pageTwoColumn">
       <item><widget class="QTableView" name="fold"><property name="vornClass" stdset="0"><string>TTextListView</string></property></widget></item>
      </layout></widget>
   </widget></item>
   <item><widget class="QProgressBar" name="busy"><property name="vornClass" stdset="0"><string>TChasingArrows</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// The defaulted comparison lets whole logs be compared with EXPECT_EQ and single entries be
// counted with std::count.
struct tSeen {
    EventNumber event;
    std::string source;
    bool operator==(const tSeen&) const = default;
};

class TGridWindow : public TWindow {
public:
    // The cast yields null for a null source or one that is not a TView, and such an event is
    // logged with "?" as its source. Events end here: they are not passed on to TWindow.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        auto* view = dynamic_cast<TView*>(source);
        fSeen.push_back({eventNumber, view ? fourCCToString(view->GetIdentifier()) : "?"});
    }
    std::vector<tSeen> fSeen;
};

// Computes its texts; paints column 1 itself as a coloured swatch.
class TQueueGrid : public TGridView {
public:
    // The text encodes the numbers it was asked for, so a test can see which row and column the
    // grid passed in: row 2, column 3 gives "r2c3".
    std::string GetText(short row, short column) const override {
        return "r" + std::to_string(row) + "c" + std::to_string(column) + fSuffix;
    }
    // Returns true just for column 1, where it has painted; other columns return false and are
    // left to the grid. The swatch is inset by 2 pixels on each side, so a 90 by 24 area gets an
    // 86 by 20 swatch that still covers the cell's centre, where the test samples the colour.
    bool DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool) const override {
        if (cell.column != 1)
            return false;
        painter.fillRect(area.adjusted(2, 2, -2, -2), Qt::darkGreen);
        return true;
    }
    std::string fSuffix;
};

class GridsTest : public ::testing::Test {
protected:
    // Runs once before the first fixture is constructed. The kit member builds its window during
    // that construction, so both classes must be known by then.
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerViewClass<TGridWindow>("TGridWindow");
        registerViewClass<TQueueGrid>("TQueueGrid");
    }
    CWindowKit kit{NewWindowFromDesigner(kGridWindow)};
    // A cast to a reference throws std::bad_cast if the window is of another class, so a wrong
    // vornClass stops the test here.
    TGridWindow& window() { return dynamic_cast<TGridWindow&>(kit.window()); }
    TQueueGrid& queue() { return kit.viewAs<TQueueGrid>(fourCC("queu")); }
    QTableView& table() { return *queue().GetTable(); }
    // The click goes to the viewport because a Qt item view takes its mouse input there, and
    // GetCellRect is used in the same coordinates. Pending events are processed before returning,
    // so callers can check the log at once.
    void clickCell(TGridView& grid, tGridCell cell, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid.GetTable()->viewport(), Qt::LeftButton, modifiers, grid.GetCellRect(cell).center());
        vorn::test::processEvents();
    }
};

TEST_F(GridsTest, TheResourceSetsUpRowsColumnsAndSizesAndCellsShowTheSubclassesTexts) {
    EXPECT_EQ(queue().GetNumberOfRows(), 4);
    EXPECT_EQ(queue().GetNumberOfColumns(), 3);
    // Qt counts rows and columns from 0 and the grid from 1: Qt's row 2 is the grid's third row,
    // and index (1, 2) is the cell whose text is "r2c3".
    EXPECT_EQ(table().rowHeight(2), 24);
    EXPECT_EQ(table().model()->data(table().model()->index(1, 2)).toString(), "r2c3");
    queue().fSuffix = "!";
    queue().RefreshCells();
    EXPECT_EQ(table().model()->data(table().model()->index(0, 1)).toString(), "r1c2!");
    // The first column is drawn by the subclass.
    const QImage image = table().viewport()->grab().toImage();
    const QPoint inSwatch = queue().GetCellRect({1, 1}).center();
    EXPECT_EQ(image.pixelColor(inSwatch), QColor(Qt::darkGreen));
    kit.screenshot("grids");
}

TEST_F(GridsTest, RowsAreInsertedAndDeletedWhereAsked) {
    // Puts two rows of height 30 in front of row 2. They become rows 2 and 3, and the old row 2
    // moves to 4 with its height of 24.
    queue().InsRowBefore(2, 2, 30);
    EXPECT_EQ(queue().GetNumberOfRows(), 6);
    EXPECT_EQ(queue().GetRowHeight(2), 30);
    EXPECT_EQ(queue().GetRowHeight(4), 24);
    // With six rows, just rows 5 and 6 exist from there on, so two go and four stay.
    queue().DelRowAt(5, 10); // past the end: up to the last
    EXPECT_EQ(queue().GetNumberOfRows(), 4);
    queue().DelRowAt(0, 1); // no such row
    EXPECT_EQ(queue().GetNumberOfRows(), 4);
    queue().DelAllRows();
    EXPECT_EQ(queue().GetNumberOfRows(), 0);
    EXPECT_FALSE(queue().FirstSelectedCell());
}

TEST_F(GridsTest, ClicksSelectAndReportWhileSelectionByCodeIsQuiet) {
    queue().SelectCell({2, 1});
    EXPECT_TRUE(window().fSeen.empty());
    EXPECT_EQ(queue().FirstSelectedCell(), (tGridCell{2, 1}));

    clickCell(queue(), {3, 2});
    // A plain click replaces the selection: the cell {2, 1} chosen by code is gone.
    EXPECT_EQ(queue().SelectedCells(), (std::vector<tGridCell>{{3, 2}}));
    clickCell(queue(), {1, 3}, Qt::ControlModifier); // multiple selection: adds
    // The list comes back in row order, not in the order of the clicks.
    EXPECT_EQ(queue().SelectedCells(), (std::vector<tGridCell>{{1, 3}, {3, 2}}));
    clickCell(queue(), {4, 1}); // a double click's first click, then its second
    QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, queue().GetCellRect({4, 1}).center());
    vorn::test::processEvents();
    ASSERT_FALSE(window().fSeen.empty());
    EXPECT_EQ(window().fSeen.front(), (tSeen{mListSelection, "queu"}));
    EXPECT_EQ(std::count(window().fSeen.begin(), window().fSeen.end(), tSeen{mGridDoubleClick, "queu"}), 1);
    // Row 9 does not exist, and its rectangle is invalid rather than an error.
    EXPECT_FALSE(queue().GetCellRect({9, 1}).isValid());
}

TEST_F(GridsTest, ATextListShowsItsItemsAndTheArrowsMoveItsSelection) {
    auto& folders = kit.viewAs<TTextListView>(fourCC("fold"));
    // Tabs count from 1, so this shows the Folders page. The list must be on the visible page
    // before it can take the focus and the key press below.
    kit.viewAs<TTabbedView>(fourCC("tabs")).SetCurrentTab(2);
    EXPECT_TRUE(window().fSeen.empty()) << "a tab set by code sends nothing";
    folders.SetItems({"Class 4A", "Class 4B", "Staff"});
    EXPECT_EQ(folders.GetNumberOfRows(), 3);
    EXPECT_EQ(folders.GetItemText(2), "Class 4B");
    folders.SelectItem(1);
    folders.GetTable()->setFocus();
    QTest::keyClick(folders.GetTable(), Qt::Key_Down);
    vorn::test::processEvents();
    EXPECT_EQ(folders.GetSelectedItem(), 2);
    // The log is compared as a whole: filling the list and selecting item 1 by code sent nothing,
    // and the arrow key sent one event.
    EXPECT_EQ(window().fSeen, (std::vector<tSeen>{{mListSelection, "fold"}}));
    kit.screenshot("text-list");
}

TEST_F(GridsTest, ChoosingATabReportsItAndChasingArrowsRunUntilStopped) {
    auto& tabs = kit.viewAs<TTabbedView>(fourCC("tabs"));
    EXPECT_EQ(tabs.CountTabs(), 2);
    EXPECT_EQ(tabs.GetCurrentTab(), 1);
    // Index 1 in Qt is tab 2 for the view.
    widgetOf<QTabWidget>(tabs)->setCurrentIndex(1); // as a click on the tab
    vorn::test::processEvents();
    EXPECT_EQ(tabs.GetCurrentTab(), 2);
    EXPECT_EQ(window().fSeen, (std::vector<tSeen>{{TTabbedView::mTabChosen, "tabs"}}));

    auto& arrows = kit.viewAs<TChasingArrows>(fourCC("busy"));
    EXPECT_FALSE(arrows.IsRunning());
    arrows.Start();
    EXPECT_TRUE(arrows.IsRunning());
    arrows.Stop();
    EXPECT_FALSE(arrows.IsRunning());
}

} // namespace
