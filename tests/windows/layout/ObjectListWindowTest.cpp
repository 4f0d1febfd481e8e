/*
 * Drives the object list window of a live layout view and checks that rows and objects stay in
 * step in both directions. The fixture opens the window by menu command, then reads text and
 * selected rows through the list view and sends mouse and key input to the Qt table beneath it.
 * Steps that post commands are followed by run(), which carries them out before anything is
 * compared. Undo and redo go through the application's menu. Rows count from 1 at the front-most
 * object, while the view's own order runs from back to front, so expected values in the two forms
 * are reversed.
 */
#include "windows/layout/ObjectListWindow.h"
#include "layout/objects/StampObject.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ObjectListTest : public LayoutViewTest {
protected:
    void SetUp() override {
        LayoutViewTest::SetUp();
        fView->DoMenuCommand(cShowObjectList);
        // A fatal failure in SetUp makes Google Test skip the test body, so no test goes on with a
        // null window or list.
        ASSERT_NE(fView->GetObjectListWindow(), nullptr);
        fList = findSubViewAs<TLayoutObjectListView>(*fView->GetObjectListWindow(), kObjectListID);
        ASSERT_NE(fList, nullptr);
        fTable = widgetOf<QTableWidget>(*fList);
    }

    // The names the rows show, top first.
    std::vector<std::string> rows() const {
        std::vector<std::string> names;
        // The list view numbers its rows from 1, hence the loop includes rowCount() itself; an
        // empty table gives an empty vector.
        for (int row = 1; row <= fTable->rowCount(); ++row)
            names.push_back(fList->GetText(row, 2));
        return names;
    }
    std::vector<int> selectedRows() const { return fList->GetSelectedRows(); }
    void run() { vorn::test::runPostedCommands(); }

    TLayoutObjectListView* fList = nullptr;
    // Qt counts the table's rows and columns from 0, so row 1, column 2 of fList is index(0, 1)
    // here.
    QTableWidget* fTable = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ObjectListTest, ListsTheObjectsFrontMostFirstAndFollowsEveryChangeAndItsUndo) {
    EXPECT_TRUE(fView->GetObjectListWindow()->IsShown());
    EXPECT_EQ(rows(), (Names{"Text", "Image B", "Image A"}));
    vorn::test::CWindowKit list(*fView->GetObjectListWindow());
    list.screenshot("layout-designer-object-list");

    // A stamp drawn in front, then the photo brought to the front and the caption cleared.
    fView->AddObject(TStampObject::New(points(740, 72, 760, 300)));
    EXPECT_EQ(rows(), (Names{"Date Stamp", "Text", "Image B", "Image A"}));
    fView->SelectObject(fPhoto, true);
    fView->DoMenuCommand(cBringToFront);
    run();
    // Letters are given from the back. The photo was Image A behind fSecond; once in front it is
    // Image B, and fSecond, now the back-most, turns into Image A.
    EXPECT_EQ(rows(), (Names{"Image B", "Date Stamp", "Text", "Image A"})) << "letters follow the order";
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(rows(), (Names{"Date Stamp", "Text", "Image B", "Image A"}));
    ASSERT_TRUE(gApplication->MenuChoice(cRedo));
    EXPECT_EQ(rows(), (Names{"Image B", "Date Stamp", "Text", "Image A"}));

    // SelectObject with true adds to the selection, so it is emptied first; otherwise
    // ClearSelection could take more than the caption.
    fView->SelectAll(false);
    fView->SelectObject(fCaption, true);
    fView->ClearSelection();
    run();
    EXPECT_EQ(rows(), (Names{"Image B", "Date Stamp", "Image A"}));
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(rows(), (Names{"Image B", "Date Stamp", "Text", "Image A"}));
    // The caption is third from the front, behind the photo and the stamp, which makes it row 3.
    EXPECT_EQ(selectedRows(), std::vector<int>{3}) << "the caption comes back selected";

    // Another layout replaces every row.
    tTemplateLayout empty;
    empty.pageWidth = 612;
    empty.pageHeight = 792;
    fView->SetLayout(std::move(empty));
    EXPECT_TRUE(rows().empty());
}

// The three objects from back to front are fPhoto, fSecond and fCaption, so they stand in rows 3,
// 2 and 1.
TEST_F(ObjectListTest, SelectionGoesBothWaysBetweenTheRowsAndThePage) {
    // On the page: a click, Shift for a second, select all and none.
    clickAt(middleOf(fSecond));
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
    clickAt(middleOf(fCaption), Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2}));
    fView->SelectAll(true);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2, 3}));
    fView->SelectAll(false);
    EXPECT_TRUE(selectedRows().empty());

    // In the list: the operator's clicks select the rows' objects and nothing else.
    const QRect photoRow = fTable->visualRect(fTable->model()->index(2, 1));
    const QRect captionRow = fTable->visualRect(fTable->model()->index(0, 1));
    // Selected beforehand on the page so that the plain click on the photo's row has something to
    // deselect.
    fView->SelectObject(fSecond, true);
    QTest::mouseClick(fTable->viewport(), Qt::LeftButton, {}, photoRow.center());
    EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{fPhoto});
    // Shift extends from the photo's row 3 up to row 1 and so takes in fSecond between them.
    // GetSelection lists the objects from back to front, not in the order of the clicks.
    QTest::mouseClick(fTable->viewport(), Qt::LeftButton, Qt::ShiftModifier, captionRow.center());
    EXPECT_EQ(fView->GetSelection(), (std::vector<TLayoutObject*>{fPhoto, fSecond, fCaption}));
    // Control toggles the one row, so the caption leaves the selection and the other two stay.
    QTest::mouseClick(fTable->viewport(), Qt::LeftButton, Qt::ControlModifier, captionRow.center());
    EXPECT_EQ(fView->GetSelection(), (std::vector<TLayoutObject*>{fPhoto, fSecond}));

    // A selected object that goes leaves no row selected for it.
    fView->ClearSelection();
    run();
    EXPECT_TRUE(selectedRows().empty());
    EXPECT_EQ(rows(), (Names{"Text"}));
}

// A drop exchanges two objects and leaves those between them alone. Dragging row 1 onto row 4
// turns photo, second, caption, stamp into stamp, second, caption, photo; moving the stamp to the
// back by insertion would give stamp, photo, second, caption instead.
TEST_F(ObjectListTest, ARowDraggedOntoAnotherSwapsTheirStackingPlacesAsOneUndoableCommand) {
    TLayoutObject* stamp = fView->AddObject(TStampObject::New(points(740, 72, 760, 300)));
    using Order = std::vector<TLayoutObject*>; // back to front
    const Order before{fPhoto, fSecond, fCaption, stamp};
    struct Case {
        const char* name;
        int from, to; // rows, 1 the front-most
        Order after;  // empty: the order stays
    } const cases[] = {
        {"front-most onto back-most", 1, 4, {stamp, fSecond, fCaption, fPhoto}},
        {"down one row", 2, 3, {fPhoto, fCaption, fSecond, stamp}},
        {"up one row", 4, 3, {fSecond, fPhoto, fCaption, stamp}},
        {"onto its own row", 2, 2, {}},
    };
    const auto rowMiddle = [&](int row) { return fTable->visualRect(fTable->model()->index(row - 1, 1)).center(); };
    for (const Case& c : cases) {
        // Every case starts from the same order, because a case that swaps ends with an undo.
        ASSERT_EQ(fView->ObjectOrder(), before) << c.name;
        fView->SetChanged(false);
        // Looked up before the drag, since afterwards the row holds the other object.
        TLayoutObject* dragged = fList->ObjectInRow(c.from);
        QWidget* viewport = fTable->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, rowMiddle(c.from));
        run();
        // Qt's drag distance must be exceeded before a press with movement counts as a drag, so
        // the first move goes just past it and the second goes to the target row.
        QTest::mouseMove(viewport, rowMiddle(c.from) + QPoint(0, QApplication::startDragDistance() + 1));
        QTest::mouseMove(viewport, rowMiddle(c.to));
        EXPECT_EQ(selectedRows(), std::vector<int>{c.from}) << c.name << ": the drag does not extend the selection";
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowMiddle(c.to));
        run();
        if (c.after.empty()) {
            EXPECT_EQ(fView->ObjectOrder(), before) << c.name;
            // A drop on the own row makes no swap, so there is nothing for the undo and redo steps
            // below to act on.
            continue;
        }
        EXPECT_EQ(fView->ObjectOrder(), c.after) << c.name;
        EXPECT_EQ(fView->GetSelection(), Order{dragged}) << c.name << ": the dragged object alone is selected";
        // The dragged object has taken the target's place, and the row selection follows it there.
        EXPECT_EQ(selectedRows(), std::vector<int>{c.to}) << c.name;
        EXPECT_TRUE(fView->IsChanged()) << c.name;
        ASSERT_TRUE(gApplication->MenuChoice(cUndo)) << c.name;
        EXPECT_EQ(fView->ObjectOrder(), before) << c.name;
        EXPECT_EQ(fView->GetSelection(), Order{dragged}) << c.name << ": the press had selected it";
        ASSERT_TRUE(gApplication->MenuChoice(cRedo)) << c.name;
        EXPECT_EQ(fView->ObjectOrder(), c.after) << c.name;
        // Puts the starting order back for the next case after the redo.
        ASSERT_TRUE(gApplication->MenuChoice(cUndo)) << c.name;
    }
    vorn::test::CWindowKit(*fView->GetObjectListWindow()).screenshot("layout-designer-object-list-dragged");

    // From the keyboard: Alt and an arrow exchange the selected row with its neighbour.
    fView->SelectAll(false);
    // The order is back at its start, so the caption is in row 2 with the stamp above it. The
    // first Alt-Up swaps those two, the second has no row above to swap with, and Alt-Down
    // restores the order.
    fView->SelectObject(fCaption, true);
    QTest::keyClick(fTable, Qt::Key_Up, Qt::AltModifier);
    run();
    EXPECT_EQ(fView->ObjectOrder(), (Order{fPhoto, fSecond, stamp, fCaption}));
    QTest::keyClick(fTable, Qt::Key_Up, Qt::AltModifier);
    run();
    EXPECT_EQ(fView->ObjectOrder(), (Order{fPhoto, fSecond, stamp, fCaption})) << "the front-most stays in front";
    QTest::keyClick(fTable, Qt::Key_Down, Qt::AltModifier);
    run();
    EXPECT_EQ(fView->ObjectOrder(), (Order{fPhoto, fSecond, fCaption, stamp}));
}

TEST_F(ObjectListTest, HidesWithItsDesignerAndComesBackOnlyIfItWasShowing) {
    fView->ShowCompanionWindows(false);
    EXPECT_FALSE(fView->GetObjectListWindow()->IsShown());
    fView->ShowCompanionWindows(true);
    EXPECT_TRUE(fView->GetObjectListWindow()->IsShown());
    // Closed by the operator rather than hidden with the designer, so hiding and showing the
    // companions must not bring it back.
    fView->GetObjectListWindow()->Close();
    fView->ShowCompanionWindows(false);
    fView->ShowCompanionWindows(true);
    EXPECT_FALSE(fView->GetObjectListWindow()->IsShown());
}

} // namespace
