/*
 * Drives the layout view with clicks, drags, keys and menu commands, and checks the selection,
 * stacking order, zoom, guides and node pages that result. Mouse positions are view pixels at the
 * current zoom, while object bounds are Fixed points on the page, so many expectations divide
 * pixels by the zoom factor. Several edits are only posted as commands, so those tests call
 * runPostedCommands before reading the result. Undo and redo go through gApplication, which holds
 * the last command apart from the window. Object lists run from the bottom of the stack to the
 * top, and the tests hold plain pointers to objects that the view or a command owns.
 */
#include "layout/objects/ImageObject.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/PageObjects.h"
#include "layout/objects/TextObjects.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/layout/TemplateView.h"
#include "windows/layout/ToolPalette.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "support/WindowTestKit.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using vorn::test::CWindowKit;

TEST_F(LayoutViewTest, ShowsThePageAtItsSizeWithTheKindInTheTitle) {
    EXPECT_EQ(fView->ViewSize(), QSize(612, 792));
    EXPECT_EQ(fKit->window().GetTitle(), "Template Definition: Untitled [100%]");
    // The title is built from a kind code, a name and a zoom factor: 0.5 gives 50% and 1.25 gives
    // 125%.
    EXPECT_EQ(layoutWindowTitle(fourCC("ordx"), "Class", 0.5), "Node Definition: Class [50%]");
    EXPECT_EQ(layoutWindowTitle(fourCC("tmp2"), "Green", 1.25), "CK Template Definition: Green [125%]");
    // From here on the steps only set the scene for the screenshot; nothing after them is
    // asserted.
    fView->SelectObject(fPhoto, true);
    fView->DoMenuCommand(cShowGuides);
    fView->DoMenuCommand(cZoomToFit);
    fKit->screenshot("layout-designer");
}

TEST_F(LayoutViewTest, ClicksSelectTheTopmostObjectAndShiftTogglesIt) {
    clickAt(middleOf(fPhoto));
    EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{fPhoto});
    // Shift adds an object that is not selected and takes away one that is, leaving the others
    // alone.
    clickAt(middleOf(fSecond), Qt::ShiftModifier);
    EXPECT_EQ(fView->GetSelection(), (std::vector<TLayoutObject*>{fPhoto, fSecond}));
    clickAt(middleOf(fPhoto), Qt::ShiftModifier);
    EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{fSecond});
    // A plain click on a selected object keeps the selection; one on the bare page clears it.
    clickAt(middleOf(fSecond));
    EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{fSecond});
    // On a page 612 wide, x = 600 lies 12 pixels from the right edge, clear of the objects.
    clickAt({600, 20});
    EXPECT_FALSE(fView->IsAnyObjectSelected());
    EXPECT_FALSE(gApplication->GetLastCommand()) << "clicks without a move are no command";

    // An object on top of another takes the click.
    TLayoutObject* over = fView->AddObject(TImageObject::New(points(100, 100, 200, 200)));
    clickAt(middleOf(over));
    EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{over});
}

TEST_F(LayoutViewTest, ADragMovesTheSelectionAndUndoAfterAZoomPutsItBackExactly) {
    zoomTo(4); // 200 %
    const CLongRect_AC before = fPhoto->Bounds();
    fKit->dragWithin(kLayoutViewID, middleOf(fPhoto), middleOf(fPhoto) + QPoint(41, 21));
    // 41 and 21 view pixels at 200 % are 20.5 and 10.5 points.
    const CLongRect_AC moved = fPhoto->Bounds();
    EXPECT_EQ(moved.left - before.left, fx(20.5));
    EXPECT_EQ(moved.top - before.top, fx(10.5));
    EXPECT_TRUE(fView->IsChanged());

    // The zoom changes between the drag and its undo. Undo must work in page points: replaying the
    // 41 by 21 pixels at this zoom would give a different distance and miss the old bounds.
    zoomTo(-3);
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(fPhoto->Bounds(), before);
    ASSERT_TRUE(gApplication->MenuChoice(cRedo));
    EXPECT_EQ(fPhoto->Bounds(), moved);
}

TEST_F(LayoutViewTest, ADragStopsAtThePageEdge) {
    const QPoint from = middleOf(fSecond);
    // The drag asks for 300 points to the left but the object stops at 0. Checking the right edge
    // as well shows that it keeps its width of 216 points and is moved, not squeezed.
    fKit->dragWithin(kLayoutViewID, from, from + QPoint(-300, 0));
    EXPECT_EQ(fSecond->Bounds().left, 0);
    EXPECT_EQ(fSecond->Bounds().right, fx(216));
}

// One view pixel is 1 / zoom points, so a nudge is 1 point at 100 %, 0.5 at 200 %, 2 at 50 % and
// 0.25 at 400 %. The move in each case is written vertical first, then horizontal.
TEST_F(LayoutViewTest, ArrowsNudgeByOneViewPixelWithinThePage) {
    struct Case {
        const char* name;
        short level;
        int qtKey;
        CLongPoint_AC move;
    } const cases[] = {
        {"right at 100 %", 0, Qt::Key_Right, {0, fx(1)}},
        {"down at 200 %", 4, Qt::Key_Down, {fx(0.5), 0}},
        {"left at 50 %", -5, Qt::Key_Left, {0, -fx(2)}},
        {"up at 400 %", 12, Qt::Key_Up, {-fx(0.25), 0}},
    };
    for (const Case& c : cases) {
        zoomTo(c.level);
        fView->SelectAll(false);
        fView->SelectObject(fPhoto, true);
        const CLongRect_AC before = fPhoto->Bounds();
        // The key goes to the widget that has the focus, so the view must take it before each
        // arrow is sent.
        fKit->widget(kLayoutViewID).setFocus();
        fKit->key(c.qtKey);
        vorn::test::runPostedCommands();
        EXPECT_EQ(fPhoto->Bounds().left - before.left, c.move.h) << c.name;
        EXPECT_EQ(fPhoto->Bounds().top - before.top, c.move.v) << c.name;
        // Undoing inside the loop checks the undo at this zoom and returns the photo to its
        // starting place for the next case.
        ASSERT_TRUE(gApplication->MenuChoice(cUndo)) << c.name;
        EXPECT_EQ(fPhoto->Bounds(), before) << c.name;
    }
    // An object at the page's left edge goes no further left.
    zoomTo(0);
    // Top 10, left 0: at 100 % a nudge of one pixel to the left would put the left edge at -1
    // point.
    TLayoutObject* edge = fView->AddObject(TImageObject::New(points(10, 0, 20, 10)));
    fView->SelectAll(false);
    fView->SelectObject(edge, true);
    fView->NudgeSelection(-1, 0);
    vorn::test::runPostedCommands();
    EXPECT_EQ(edge->Bounds().left, 0);
}

TEST_F(LayoutViewTest, ClearTakesTheSelectionAndUndoPutsItBackAtItsDepth) {
    // The bottom and the top object are chosen, with fSecond between them. Putting them back at
    // one end of the list would give the wrong order, so undo has to restore each at its own
    // depth.
    fView->SelectObject(fPhoto, true);
    fView->SelectObject(fCaption, true);
    fKit->widget(kLayoutViewID).setFocus();
    fKit->key(Qt::Key_Delete);
    vorn::test::runPostedCommands();
    EXPECT_EQ(fView->ObjectOrder(), std::vector<TLayoutObject*>{fSecond});
    EXPECT_FALSE(fView->IsAnyObjectSelected());

    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(fView->ObjectOrder(), (std::vector<TLayoutObject*>{fPhoto, fSecond, fCaption}));
    EXPECT_EQ(fView->GetSelection(), (std::vector<TLayoutObject*>{fPhoto, fCaption}));
    ASSERT_TRUE(gApplication->MenuChoice(cRedo));
    EXPECT_EQ(fView->ObjectOrder(), std::vector<TLayoutObject*>{fSecond});
    // The cleared objects belong to the command now; a new command frees them with it.
    fView->SelectObject(fSecond, true);
    fView->DoMenuCommand(cLayoutClear);
    vorn::test::runPostedCommands();
    EXPECT_TRUE(fView->GetLayoutObjects().empty());
}

TEST_F(LayoutViewTest, ACommandOutlivingItsWindowDoesNothing) {
    fView->SelectObject(fSecond, true);
    fView->ClearSelection();
    vorn::test::runPostedCommands();
    ASSERT_NE(gApplication->GetLastCommand(), nullptr);
    // Destroys the window while gApplication still holds the clear command. fView and the object
    // pointers must not be used after this; the test passes if undo and redo return without
    // reaching for the view that is gone.
    fKit.reset();
    gApplication->MenuChoice(cUndo);
    gApplication->MenuChoice(cRedo);
}

// The table checks the reordering on plain lists, which leaves the view's own order alone; one
// command is then sent through the view. Objects moved together keep their order among themselves:
// a and b forward in {a, b, c, d} pass c as a block, giving {c, a, b, d}.
TEST_F(LayoutViewTest, StackingOrderCommands) {
    TLayoutObject* a = fPhoto;
    TLayoutObject* b = fSecond;
    TLayoutObject* c = fCaption;
    TLayoutObject* d = fView->AddObject(TImageObject::New(points(0, 0, 10, 10)));
    struct Case {
        const char* name;
        CommandNumber command;
        std::vector<TLayoutObject*> moved, order;
    } const cases[] = {
        {"forward", cBringForward, {a}, {b, a, c, d}},
        {"forward, at the top already", cBringForward, {d}, {a, b, c, d}},
        {"two forward together", cBringForward, {a, b}, {c, a, b, d}},
        {"to the front", cBringToFront, {a, c}, {b, d, a, c}},
        {"backward", cSendBackward, {c}, {a, c, b, d}},
        {"to the back", cSendToBack, {b, d}, {b, d, a, c}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(reorderedObjects(k.command, {a, b, c, d}, k.moved), k.order) << k.name;

    fView->SelectObject(c, true);
    fView->DoMenuCommand(cSendToBack);
    vorn::test::runPostedCommands();
    EXPECT_EQ(fView->ObjectOrder(), (std::vector<TLayoutObject*>{c, a, b, d}));
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(fView->ObjectOrder(), (std::vector<TLayoutObject*>{a, b, c, d}));
}

// The copy is set off by 12 points down and to the right, and each axis turns round by itself when
// that would leave the page. At the right edge 612 + 12 passes the width of 612, so the copy goes
// left, while a top of 0 still leaves room to go down.
TEST_F(LayoutViewTest, DuplicateStepsAwayFromThePageEdges) {
    struct Case {
        const char* name;
        CLongRect_AC bounds;
        CLongPoint_AC offset;
    } const cases[] = {
        {"in the page", points(100, 100, 200, 200), {fx(12), fx(12)}},
        {"at the bottom right corner", points(692, 512, 792, 612), {-fx(12), -fx(12)}},
        {"at the right edge, top at 0", points(0, 512, 100, 612), {fx(12), -fx(12)}},
    };
    for (const Case& c : cases) {
        TLayoutObject* object = fView->AddObject(TImageObject::New(c.bounds));
        fView->SelectAll(false);
        fView->SelectObject(object, true);
        fView->DoMenuCommand(cDuplicateObject);
        // The copy goes on top of the stack and is there as soon as the menu command returns, with
        // no posted command to run. If nothing had been added, back() would be the original, which
        // the next line catches.
        TLayoutObject* copy = fView->GetLayoutObjects().back().get();
        ASSERT_NE(copy, object) << c.name;
        EXPECT_EQ(copy->Bounds().left - c.bounds.left, c.offset.h) << c.name;
        EXPECT_EQ(copy->Bounds().top - c.bounds.top, c.offset.v) << c.name;
        EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{copy}) << c.name;
    }
    // A page's attribute object is never duplicated.
    TLayoutObject* attribute = fView->AddObject(TAttributeObject::New(points(0, 0, 10, 10)));
    const size_t count = fView->GetLayoutObjects().size();
    fView->SelectAll(false);
    fView->SelectObject(attribute, true);
    fView->DoMenuCommand(cDuplicateObject);
    EXPECT_EQ(fView->GetLayoutObjects().size(), count);
}

TEST_F(LayoutViewTest, MenuSetupFollowsTheSelectionUnitsAndGuides) {
    gApplication->HandleSetupMenus();
    fView->HandleSetupMenus();
    EXPECT_FALSE(IsCommandEnabled(cLayoutClear));
    EXPECT_TRUE(IsCommandChecked(cUnitsInches));
    EXPECT_TRUE(IsCommandEnabled(cNodePage));
    fView->SelectObject(fPhoto, true);
    fView->DoMenuCommand(cUnitsCentimetres);
    fView->DoMenuCommand(cShowGuides);
    // Checks and enabling are worked out when the menus are set up, so the setup runs again after
    // the selection, units and guides have changed.
    fView->HandleSetupMenus();
    EXPECT_TRUE(IsCommandEnabled(cLayoutClear));
    EXPECT_TRUE(IsCommandEnabled(cFillPage));
    EXPECT_TRUE(IsCommandChecked(cUnitsCentimetres));
    EXPECT_FALSE(IsCommandChecked(cUnitsInches));
    EXPECT_TRUE(IsCommandChecked(cShowGuides));
    EXPECT_EQ(fView->GetUnits(), kUnitsCentimetres);

    // Fill the Page after a move, undone: the move stays, the fill goes; undone again, the move.
    const CLongRect_AC placed = fPhoto->Bounds();
    // Moves the photo first so that the bounds before the fill differ from where it was placed.
    // Undoing the fill must then return to the moved bounds, not the first ones.
    fView->NudgeSelection(1, 0);
    vorn::test::runPostedCommands();
    const CLongRect_AC moved = fPhoto->Bounds();
    ASSERT_NE(moved, placed);
    fView->DoMenuCommand(cFillPage);
    vorn::test::runPostedCommands();
    EXPECT_EQ(fPhoto->Bounds(), points(0, 0, 792, 612));
    ASSERT_TRUE(gApplication->MenuChoice(cUndo));
    EXPECT_EQ(fPhoto->Bounds(), moved);
    ASSERT_TRUE(gApplication->MenuChoice(cRedo));
    EXPECT_EQ(fPhoto->Bounds(), points(0, 0, 792, 612));
}

TEST_F(LayoutViewTest, TheZoomToolZoomsAtOnceAndItsOutlinesFollowOnATimer) {
    // The tool is picked in the palette's own window, and the view reports it as its current tool.
    CWindowKit palette(kToolPaletteViewID);
    palette.click(fourCC("zoom"));
    EXPECT_EQ(fView->GetCurrentTool(), kZoomTool);
    QElapsedTimer clock;
    // Started before the click, so the reading covers the whole click. A total shorter than all
    // the frames together means that the outlines cannot have run out yet.
    clock.start();
    clickAt({300, 400});
    // The zoom is done when the click returns; its outlines follow on the timer. On a busy
    // machine the click itself can outlast the outlines, so only a quick click sees them running.
    const bool quickClick = clock.elapsed() < TScalableView::kZoomFrames * TScalableView::kZoomFrameMilliseconds;
    EXPECT_EQ(fView->Zoom().Level(), 1);
    // 612 x 1.25 = 765 and 792 x 1.25 = 990.
    EXPECT_EQ(fView->ViewSize(), QSize(765, 990));
    EXPECT_EQ(fKit->window().GetTitle(), "Template Definition: Untitled [125%]");
    if (quickClick)
        EXPECT_TRUE(fView->IsAnimatingZoom()) << "the zoom does not wait for its outlines";
    // The limit of 5 seconds makes outlines that never end fail the next check instead of hanging
    // the test.
    while (fView->IsAnimatingZoom() && clock.elapsed() < 5000)
        vorn::test::processEvents();
    EXPECT_FALSE(fView->IsAnimatingZoom());

    // With Alt the zoom tool zooms out, so two clicks go from level 1 through 0 to -1, which is
    // 90%.
    clickAt({300, 400}, Qt::AltModifier);
    clickAt({300, 400}, Qt::AltModifier);
    EXPECT_EQ(fView->Zoom().Level(), -1);
    EXPECT_EQ(fKit->window().GetTitle(), "Template Definition: Untitled [90%]");
}

TEST_F(LayoutViewTest, GuidesAreDraggedAtTheZoomAndLeaveTheObjectsBelow) {
    fView->DoMenuCommand(cShowGuides);
    zoomTo(4); // 200 %: the horizontal strip 18 to 22 points lies at 36 to 44 pixels
    // At 200 % this object covers 600 by 200 pixels from the corner, so it lies under the point
    // where the horizontal guide is grabbed. The guide has to take the press before the object
    // does.
    TLayoutObject* under = fView->AddObject(TImageObject::New(points(0, 0, 100, 300)));
    const CLongRect_AC before = under->Bounds();
    // 60 pixels down at 200 % are 30 points, so the strip's top goes from 18 to 48. The vertical
    // guide below moves 20 pixels left, which is 10 points, from 18 to 8.
    fKit->dragWithin(kLayoutViewID, {200, 40}, {200, 100});
    EXPECT_EQ(fView->HorizontalGuide().top(), 18 + 30);
    EXPECT_EQ(under->Bounds(), before);
    EXPECT_FALSE(fView->IsObjectSelected(under));
    fKit->dragWithin(kLayoutViewID, {40, 300}, {20, 300});
    EXPECT_EQ(fView->VerticalGuide().left(), 18 - 10);

    // Hidden guides take no clicks.
    fView->DoMenuCommand(cShowGuides);
    // The guide's top at 48 points is pixel 96, so this press would grab the strip if it were
    // still shown.
    fKit->dragWithin(kLayoutViewID, {200, 96}, {200, 150});
    EXPECT_EQ(fView->HorizontalGuide().top(), 48);
}

TEST_F(LayoutViewTest, ZoomOutAtTheLastLevelBeeps) {
    zoomTo(kMinZoomLevel);
    // The count is reset after zoomTo so that only the refused zoom is counted.
    resetSysBeepCount();
    EXPECT_FALSE(fView->DoZoom(true, {0, 0}));
    EXPECT_EQ(sysBeepCount(), 1);
    EXPECT_EQ(fView->Zoom().Level(), kMinZoomLevel);
}

// A node of 190 x 190 points on a page of 600 x 400: the page tests of the template view.
class NodePageTest : public LayoutViewTest {
protected:
    // The base class has to run first, since it makes fView. SetLayout then replaces the page with
    // an empty one, so the base fixture's photo, second object and caption are no longer in the
    // view, and tests of this class must not use them.
    void SetUp() override {
        LayoutViewTest::SetUp();
        tTemplateLayout layout;
        layout.pageWidth = 600;
        layout.pageHeight = 400;
        fView->SetLayout(std::move(layout));
    }
    // A square node with an empty file spec. The caller owns it until it is handed to the view.
    static std::unique_ptr<TNodeViewObject> node(double side) {
        return TNodeViewObject::New(points(0, 0, side, side), FSSpec{});
    }
};

TEST_F(NodePageTest, TheGridPlacesEveryCopyWithTheImageNumber) {
    // Two rows and three columns on 600 x 400 make cells of 200 x 200, so a node of 190 is centred
    // with 5 points on each side. With the flag true the copies run down each column first: the
    // second lies at top 205, left 5, and the third at top 5, left 205.
    EXPECT_EQ(fView->CreateN_UP_Page(node(190), {2, 3, true}, 4), tNodePageOutcome::grid);
    const auto& objects = fView->GetLayoutObjects();
    ASSERT_EQ(objects.size(), 6u);
    const CLongRect_AC expected[] = {points(5, 5, 195, 195),     points(205, 5, 395, 195), points(5, 205, 195, 395),
                                     points(205, 205, 395, 395), points(5, 405, 195, 595), points(205, 405, 395, 595)};
    for (size_t index = 0; index < objects.size(); ++index) {
        EXPECT_EQ(objects[index]->Bounds(), expected[index]) << index;
        EXPECT_EQ(static_cast<TNodeViewObject&>(*objects[index]).fImagePosition, 4) << index;
    }
    fKit->screenshot("layout-designer-node-page");
}

TEST_F(NodePageTest, RefusedGridsAndNodesAddNothing) {
    EXPECT_EQ(fView->CreateN_UP_Page(node(190), {0, 3, false}, 1), tNodePageOutcome::invalidGrid);
    // A side of 700 is longer than both sides of the page, so even a grid of one cell is refused.
    EXPECT_EQ(fView->CreateN_UP_Page(node(700), {1, 1, false}, 1), tNodePageOutcome::doesNotFit);
    EXPECT_TRUE(fView->GetLayoutObjects().empty());
    // The cells of this grid are 300 x 200, too small for a node of 550 by 350 either way round.
    // It is not refused, though: one copy is placed instead of four.
    EXPECT_EQ(fView->CreateN_UP_Page(TNodeViewObject::New(points(0, 0, 550, 350), FSSpec{}), {2, 2, false}, 1),
              tNodePageOutcome::placedOnce);
    EXPECT_EQ(fView->GetLayoutObjects().size(), 1u);
}

TEST_F(NodePageTest, TheGridWindowAsksRowsColumnsAndOrder) {
    // Queued before the call below, which does not return until the grid window is answered; the
    // timer fires while that window is in front. An ASSERT in here leaves only the lambda, not the
    // test.
    QTimer::singleShot(0, [] {
        TWindow* posed = frontWindow();
        ASSERT_NE(posed, nullptr);
        findSubViewAs<TEditText>(*posed, fourCC("rows"))->SetText("1");
        findSubViewAs<TEditText>(*posed, fourCC("cols"))->SetText("3");
        findSubViewAs<TButton>(*posed, fourCC("ok  "))->Press();
    });
    fView->CreateNodeLayoutPage(node(190));
    // One row of three gives cells 200 wide and 400 high, so the node of 190 fits and three copies
    // are made.
    EXPECT_EQ(fView->GetLayoutObjects().size(), 3u);
}

} // namespace
