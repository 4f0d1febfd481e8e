/*
 * Drives the layout view with simulated mouse gestures and checks what comes of them: resizing by
 * the corner handles, the rubber band, drawing with the object tools, choosing in the tool palette
 * and the marching ants of a selection. Gestures and expected bounds are thought of in points and
 * multiplied by the zoom's factor to get view pixels. Changes to the page are undone and redone
 * through the application's menu commands, in two tests at another zoom than the gesture's. The
 * cases of a loop share one page, so a round has to undo or reset what it changed before the next
 * one starts.
 */
#include "windows/layout/LayoutTrackers.h"
#include "layout/design/MarchingAnts.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutViewFixture.h"
#include "windows/layout/SettingsWindow.h"
#include "windows/layout/ToolPalette.h"
#include "platform/framework/Application.h"
#include "platform/framework/FileDialogs.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vorn::test::CWindowKit;

// The zoom levels every gesture is tried at: 100 % and 200 %.
struct tZoomCase {
    short level;
    // View pixels to a point at this level: a move of 30 points is dragged 30 pixels at level 0
    // and 60 at level 4.
    int factor;
};
constexpr tZoomCase kZooms[] = {{0, 1}, {4, 2}};

class LayoutTrackersTest : public LayoutViewTest {
protected:
    // Keeps the event loop turning for this much real time, since timers fire only while events
    // are processed; a plain sleep would let no ants march.
    void processFor(int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            vorn::test::processEvents();
    }
};

// Every case starts from the slot's first bounds because the one before ended with an undo. With
// Shift the width sets the height at 468 : 360, or 1.3: dragging the bottom right corner 39 points
// out gives 507 wide, so 507 / 1.3 = 390 high, and the bottom lands at 72 + 390 = 462.
TEST_F(LayoutTrackersTest, CornerHandlesResizeAndUndoRestoresTheExactBoundsAfterAZoom) {
    // The photo slot is 468 x 360 points at (72, 72); the moves are in points, dragged at the zoom.
    struct Case {
        const char* name;
        short handle;
        // In points, right and down positive. In the Shift cases only the horizontal part counts:
        // the top left corner moved by (39, -50) leaves 540 - 111 = 429 wide and so 330 high,
        // which puts the top at 432 - 330 = 102, lower than before although the pointer went up.
        QPoint move;
        // Handed to the press alone; the move and the release after it carry none.
        int modifiers;
        CLongRect_AC after; // top, left, bottom, right
    } const cases[] = {
        {"bottom right, free", kBottomRightHandle, {30, 20}, 0, points(72, 72, 452, 570)},
        {"bottom right, Shift keeps the proportions",
         kBottomRightHandle,
         {39, 5},
         Qt::ShiftModifier,
         points(72, 72, 462, 579)},
        {"top left, Shift: narrower and lower",
         kTopLeftHandle,
         {39, -50},
         Qt::ShiftModifier,
         points(102, 111, 432, 540)},
        {"bottom left, Shift: narrower and shorter",
         kBottomLeftHandle,
         {39, 0},
         Qt::ShiftModifier,
         points(72, 111, 402, 540)},
        {"top right, free", kTopRightHandle, {-40, 10}, 0, points(82, 72, 432, 500)},
        {"past the page's right edge: cut at it", kBottomRightHandle, {200, 0}, 0, points(72, 72, 432, 612)},
        {"across the opposite corner: turned the right way",
         kBottomRightHandle,
         {-478, -370},
         0,
         points(62, 62, 72, 72)},
    };
    const CLongRect_AC before = fPhoto->Bounds();
    for (const tZoomCase& zoom : kZooms) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + " at zoom level " + std::to_string(zoom.level);
            zoomTo(zoom.level);
            fView->SelectAll(false);
            fView->SelectObject(fPhoto, true);
            // Taken after the zoom is set, as the handles lie at view pixels of the current level.
            const QRect rect = fView->ViewRect(fPhoto->Bounds());
            const QPoint corner = c.handle == kTopLeftHandle      ? rect.topLeft()
                                  : c.handle == kBottomLeftHandle ? rect.bottomLeft()
                                  : c.handle == kTopRightHandle   ? rect.topRight()
                                                                  : rect.bottomRight();
            // A press beside the handle would start another gesture, so the test stops here rather
            // than report wrong bounds.
            ASSERT_EQ(handleAt(rect, corner), c.handle) << name;
            fKit->press(kLayoutViewID, corner, c.modifiers);
            // A stop halfway, which must not add to the release: a 30 point move passes 15 and
            // ends at 30, not at 45.
            fKit->moveMouse(kLayoutViewID, corner + c.move * zoom.factor / 2);
            fKit->release(kLayoutViewID, corner + c.move * zoom.factor);
            // In the case across the opposite corner the right edge comes to 540 - 478 = 62 and
            // the bottom to 432 - 370 = 62, both beyond the fixed corner at 72; the edges swap,
            // leaving 62 to 72 each way.
            EXPECT_EQ(fPhoto->Bounds(), c.after) << name;
            EXPECT_EQ(fView->ObjectOrder(), (std::vector<TLayoutObject*>{fPhoto, fSecond, fCaption})) << name;

            // Undo and redo run at a level the gesture did not use, so bounds worked out again
            // from view pixels would show up as a difference.
            zoomTo(zoom.level == 0 ? -3 : 7);
            ASSERT_TRUE(gApplication->MenuChoice(cUndo)) << name;
            EXPECT_EQ(fPhoto->Bounds(), before) << name;
            ASSERT_TRUE(gApplication->MenuChoice(cRedo)) << name;
            EXPECT_EQ(fPhoto->Bounds(), c.after) << name;
            // Puts the first bounds back for the next case.
            ASSERT_TRUE(gApplication->MenuChoice(cUndo)) << name;
        }
    }
}

TEST_F(LayoutTrackersTest, AResizeTooSmallOrAClickOnAHandleChangesNothing) {
    fView->SelectObject(fSecond, true);
    const CLongRect_AC before = fSecond->Bounds();
    const QRect rect = fView->ViewRect(before);
    clickAt(rect.bottomRight());
    // 216 points wide: to 2 points wide and 40 high.
    fKit->dragWithin(kLayoutViewID, rect.bottomRight(), rect.bottomRight() - QPoint(214, 176));
    EXPECT_EQ(fSecond->Bounds(), before);
    // A command left here would offer the operator an Undo with no effect.
    EXPECT_FALSE(gApplication->GetLastCommand());
    EXPECT_FALSE(fView->IsChanged());
}

TEST_F(LayoutTrackersTest, AnObjectThatKeepsItsProportionsResizesSoWithoutShift) {
    TLayoutObject* overlay = fView->AddObject(TOverlayObject::New(points(100, 300, 200, 500)));
    fView->SelectAll(false);
    fView->SelectObject(overlay, true);
    const QPoint corner = fView->ViewRect(overlay->Bounds()).bottomRight();
    // No modifier is passed, yet the height follows: the overlay is 200 by 100, 30 more makes it
    // 230 wide and so 115 high, with its bottom at 215.
    fKit->dragWithin(kLayoutViewID, corner, corner + QPoint(30, 0));
    EXPECT_EQ(overlay->Bounds(), points(100, 300, 215, 530));
}

TEST_F(LayoutTrackersTest, TheRubberBandTogglesTheObjectsWhollyInsideIt) {
    struct Case {
        const char* name;
        std::vector<TLayoutObject*> selectedBefore;
        int modifiers;
        // In page order, which is how the selection is listed. With Shift the photo slot goes out,
        // the second slot comes in, and the caption, reaching down to 740 while the band ends at
        // 720, stays selected.
        std::vector<TLayoutObject*> selectedAfter;
    } const cases[] = {
        {"nothing selected", {}, 0, {fPhoto, fSecond}},
        {"without Shift the page click drops the selection first", {fPhoto, fCaption}, 0, {fPhoto, fSecond}},
        {"with Shift each object inside changes", {fPhoto, fCaption}, Qt::ShiftModifier, {fSecond, fCaption}},
    };
    for (const tZoomCase& zoom : kZooms) {
        zoomTo(zoom.level);
        for (const Case& c : cases) {
            fView->SelectAll(false);
            for (TLayoutObject* object : c.selectedBefore)
                fView->SelectObject(object, true);
            // Around both slots and over half the caption, which stays as it was.
            fKit->press(kLayoutViewID, QPoint(60, 60) * zoom.factor, c.modifiers);
            // The second slot, with its right edge at 288, is already inside the band here and
            // still is at the release; it must count as toggled once, not twice.
            fKit->moveMouse(kLayoutViewID, QPoint(300, 720) * zoom.factor);
            fKit->release(kLayoutViewID, QPoint(560, 720) * zoom.factor);
            EXPECT_EQ(fView->GetSelection(), c.selectedAfter) << c.name << " at zoom level " << zoom.level;
        }
    }
    EXPECT_FALSE(gApplication->GetLastCommand()) << "a selection is nothing to undo";
    EXPECT_FALSE(fView->IsChanged());
}

TEST_F(LayoutTrackersTest, EachObjectToolDrawsItsKindAsOneUndoableCommand) {
    for (const tZoomCase& zoom : kZooms) {
        zoomTo(zoom.level);
        for (OSType tool : designTools()) {
            // The node and the background colour follow rules of their own (the test after).
            if (!isObjectTool(tool) || tool == fourCC("node") || tool == fourCC("bkco"))
                continue;
            const std::string name = toolName(tool) + " at zoom level " + std::to_string(zoom.level);
            // Picked anew each round, because a finished drawing puts the arrow back.
            fView->SetCurrentTool(tool);
            const auto order = fView->ObjectOrder();
            // Over the photo slot, which no object tool but the image tool takes clicks on; the
            // image tool starts on the bare page.
            const QPoint from = tool == fourCC("imag") ? QPoint(560, 20) : QPoint(100, 450);
            fKit->dragWithin(kLayoutViewID, from * zoom.factor, (from + QPoint(40, 30)) * zoom.factor);
            if (tool == fourCC("fovl")) {
                // A file overlay asks for its graphic at once; the headless dialog cancels, and
                // the drawing leaves nothing (OverlayFileSettingsWindowsTest chooses one).
                EXPECT_EQ(fView->ObjectOrder(), order) << name;
                continue;
            }
            ASSERT_EQ(fView->GetLayoutObjects().size(), order.size() + 1) << name;
            // A plain pointer that is used again after the undo and redo below; it stays good
            // because the undone object is kept for the redo and not made afresh.
            TLayoutObject* drawn = fView->GetLayoutObjects().back().get();
            EXPECT_EQ(drawn->GetTypeCode(), tool) << name;
            // From (100, 450) the 40 by 30 drag gives top 450, left 100, bottom 480, right 140,
            // the same at both zooms.
            EXPECT_EQ(drawn->Bounds(), points(from.y(), from.x(), from.y() + 30, from.x() + 40)) << name;
            EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{drawn}) << name;
            EXPECT_EQ(fView->GetCurrentTool(), kArrowTool) << name << ": one object per pick of the tool";
            // What was just drawn is set up at once: its kind's settings window opens on it.
            auto* settings = dynamic_cast<TSettingsWindow*>(fView->GetObjectSettingsWindow());
            // Checked both ways: a kind with a settings view must open its window, and a kind
            // without one must open none.
            ASSERT_EQ(settings != nullptr, objectSettingsViewID(tool) != 0) << name;
            if (settings) {
                EXPECT_EQ(settings->GetObject(), drawn) << name;
                EXPECT_TRUE(settings->IsShown()) << name;
            }

            zoomTo(zoom.level == 0 ? 4 : 0);
            ASSERT_TRUE(gApplication->MenuChoice(cUndo)) << name;
            EXPECT_EQ(fView->ObjectOrder(), order) << name;
            ASSERT_TRUE(gApplication->MenuChoice(cRedo)) << name;
            auto redone = order;
            redone.push_back(drawn);
            EXPECT_EQ(fView->ObjectOrder(), redone) << name << ": the same object, in front";
            EXPECT_EQ(drawn->Bounds(), points(from.y(), from.x(), from.y() + 30, from.x() + 40)) << name;
            // Takes the drawing off again, so the next tool starts from the same objects; the zoom
            // must return too, as the next drag is scaled by this round's factor.
            ASSERT_TRUE(gApplication->MenuChoice(cUndo)) << name;
            zoomTo(zoom.level);
        }
    }
}

TEST_F(LayoutTrackersTest, DrawingsAreKeptOnThePageAndTinyOnesMakeNothing) {
    fView->SetCurrentTool(fourCC("text"));
    fKit->dragWithin(kLayoutViewID, {580, 10}, {700, 40});
    ASSERT_EQ(fView->GetLayoutObjects().size(), 4u);
    // The drag ran on to 700, but the page is 612 points wide, so the right edge is cut there.
    EXPECT_EQ(fView->GetLayoutObjects().back()->Bounds(), points(10, 580, 40, 612));

    fView->SetCurrentTool(fourCC("text"));
    // 60 points high but only 2 wide: one side too short is enough to make nothing.
    fKit->dragWithin(kLayoutViewID, {560, 100}, {562, 160});
    clickAt({560, 300});
    EXPECT_EQ(fView->GetLayoutObjects().size(), 4u);
    EXPECT_EQ(fView->GetCurrentTool(), fourCC("text")) << "nothing drawn: the tool stays";
    // The text tool takes clicks on text objects only: the photo slot under it stays unselected.
    clickAt(middleOf(fPhoto));
    EXPECT_FALSE(fView->IsObjectSelected(fPhoto));
    clickAt(middleOf(fCaption));
    EXPECT_TRUE(fView->IsObjectSelected(fCaption));
}

// Each kind is made by its own rules: one attribute object to a page and one image slot to a
// node, a background colour behind everything at the page's size, a node only from its file.
TEST_F(LayoutTrackersTest, ObjectToolsMakeEachKindByItsRules) {
    struct tRuleCase {
        const char* name;
        OSType layoutType;
        OSType tool;
        std::function<TLayoutObject*(TLayoutView&)> before; // an object already there (may be null)
        bool made;
    };
    const auto nothingThere = [](TLayoutView&) -> TLayoutObject* { return nullptr; };
    // Added straight to the view, which records no command, so the check for nothing to undo still
    // holds.
    const auto anAttribute = [](TLayoutView& view) { return view.AddObject(TAttributeObject::New(points(0, 0, 20, 20))); };
    const auto aSlot = [](TLayoutView& view) { return view.FirstObjectOfKind(fourCC("imag")); };
    const tRuleCase cases[] = {
        {"a first attribute object", kTemplateFileType, fourCC("attr"), nothingThere, true},
        {"a second attribute object selects the first", kTemplateFileType, fourCC("attr"), anAttribute, false},
        {"a second image slot of a node selects the first", kNodeFileType, fourCC("imag"), aSlot, false},
        {"another image slot of a template", kTemplateFileType, fourCC("imag"), aSlot, true},
        {"a background colour", kTemplateFileType, fourCC("bkco"), nothingThere, true},
        {"a node whose file is not chosen", kTemplateFileType, fourCC("node"), nothingThere, false},
    };
    for (const tRuleCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        fView->GetLayout().layoutType = entry.layoutType;
        TLayoutObject* there = entry.before(*fView);
        fView->SelectAll(false);
        const auto order = fView->ObjectOrder();
        // The dialogs are shared and keep their list of requests, so only the growth during this
        // case is compared.
        const size_t asked = THeadlessFileDialogs::shared().openRequests().size();
        fView->SetCurrentTool(entry.tool);
        fKit->dragWithin(kLayoutViewID, {560, 20}, {600, 50});
        EXPECT_EQ(fView->GetCurrentTool(), kArrowTool) << "the arrow is back";
        // The comparison adds 1 for the node tool and 0 for the others.
        EXPECT_EQ(THeadlessFileDialogs::shared().openRequests().size(), asked + (entry.tool == fourCC("node")))
            << "a node's file is asked, and only a node's";
        if (!entry.made) {
            EXPECT_EQ(fView->ObjectOrder(), order) << "nothing made";
            if (there)
                EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{there});
            EXPECT_EQ(gApplication->GetLastCommand(), nullptr) << "and nothing to undo";
        } else {
            ASSERT_EQ(fView->GetLayoutObjects().size(), order.size() + 1);
            const bool behind = entry.tool == fourCC("bkco");
            // The order runs from the back to the front: a background colour comes first, anything
            // else last.
            TLayoutObject* made = behind ? fView->ObjectOrder().front() : fView->ObjectOrder().back();
            EXPECT_EQ(made->GetTypeCode(), entry.tool);
            EXPECT_EQ(fView->GetSelection(), std::vector<TLayoutObject*>{made});
            if (behind)
                EXPECT_EQ(made->Bounds(), points(0, 0, 792, 612)) << "the whole page";
            ASSERT_TRUE(gApplication->MenuChoice(cUndo));
            EXPECT_EQ(fView->ObjectOrder(), order);
        }
        // Only the attribute object was added for its case; the image slots belong to the fixture
        // and later cases need them.
        if (there && there->GetTypeCode() == fourCC("attr"))
            fView->DelObject(there);
        // An undone command is still held for a redo, and the next case may expect none at all.
        gApplication->ForgetLastCommand(gApplication->GetLastCommand());
    }
    for (const auto& object : fView->GetLayoutObjects())
        if (const auto* node = dynamic_cast<const TNodeViewObject*>(object.get()))
            EXPECT_FALSE(node->fNodeFile.name.empty()) << "no node without its file";
}

TEST_F(LayoutTrackersTest, ThePaletteChoosesTheToolOfTheFrontDesigner) {
    CWindowKit palette(kToolPaletteViewID);
    // The palette's controls carry the tool codes as their identifiers, so a code serves both to
    // find and to click one.
    for (OSType tool : designTools())
        EXPECT_TRUE(palette.has(tool)) << toolName(tool) << " has its choice in the palette";
    palette.click(fourCC("imag"));
    EXPECT_EQ(fView->GetCurrentTool(), fourCC("imag"));
    palette.click(fourCC("mous"));
    EXPECT_EQ(fView->GetCurrentTool(), kArrowTool);
    palette.screenshot("layout-designer-tool-palette");
}

TEST_F(LayoutTrackersTest, TheAntsMarchOnATimerWhileSomethingIsSelected) {
    // A copy, so it keeps the pattern of this moment while the shared ants step on.
    const tAntsPattern still = marchingAnts().selection;
    processFor(200);
    EXPECT_EQ(marchingAnts().selection, still) << "no selection, no steps";

    fView->SelectObject(fPhoto, true);
    fView->SelectObject(fCaption, true);
    processFor(300);
    EXPECT_NE(marchingAnts().selection, still);
    fView->DoMenuCommand(cZoomToFit);
    fKit->screenshot("layout-designer-selection");

    fView->SelectAll(false);
    // Lets a step already under way finish, so that both patterns compared below are taken after
    // the ants have stopped.
    processFor(150);
    const tAntsPattern stopped = marchingAnts().selection;
    processFor(200);
    EXPECT_EQ(marchingAnts().selection, stopped);
}

} // namespace
