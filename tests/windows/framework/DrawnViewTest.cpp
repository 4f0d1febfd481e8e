/*
 * Checks how a self-drawn view paints, tracks the mouse, takes keys and supports undo, by sending
 * simulated input to a sketch view in a real window. A single press makes the view post a line
 * tracker; the tracker is then called for the press, each movement and the release, and is done at
 * the end unless it stopped itself. The view and its trackers record what reached them in logs
 * that the tests compare with the input. Since a tracker is a posted command, it runs only once
 * posted commands are processed.
 */
#include "windows/framework/DrawnView.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// The view's name has four characters including the trailing space, as kPad does. The takesKeys
// property asks for keyboard input, which the key tests need.
constexpr const char* kSketchWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="skch">
  <property name="windowTitle"><string>Sketch</string></property>
  <property name="geometry"><rect><x>0</x><y>0</y><width>240</width><height>200</height></rect></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QWidget" name="pad ">
     <property name="vornClass" stdset="0"><string>TSketchView</string></property>
     <property name="takesKeys" stdset="0"><bool>true</bool></property>
     <property name="minimumSize"><size><width>200</width><height>150</height></size></property>
   </widget></item>
  </layout>
 </widget>
</ui>
)";

constexpr OSType kPad = fourCC("pad ");

// One call of TrackMouse, with the arguments the tests check; the defaulted comparison lets whole
// sequences be compared at once.
struct tTrack {
    TrackPhase phase;
    QPoint next;
    bool moved;
    bool operator==(const tTrack&) const = default;
};

struct CSketchLog {
    std::vector<tTrack> tracked;
    std::vector<QPoint> done; // where each line ended, in the order they were done
    int undone = 0;
    int redone = 0;
};

// Draws a line from the anchor to the mouse while tracking; the line is kept when done.
class TLineTracker : public TTracker {
public:
    // The stop flag is copied here, so a test has to set it on the view before the press.
    TLineTracker(TView* view, QPoint anchor, CSketchLog& log, bool stopOnMove)
        : TTracker(1302, nullptr, true, true, view, anchor), fLog(log), fStopOnMove(stopOnMove) {}

    // Returning this keeps the tracking going, while null ends it at once. A tracker that stops on
    // a move therefore never gets to its release.
    TTracker* TrackMouse(TrackPhase phase, QPoint, QPoint, QPoint next, bool moved) override {
        fLog.tracked.push_back({phase, next, moved});
        // Remembered for DoIt(), which is given no point of its own.
        fEnd = next;
        return (fStopOnMove && phase == trackMove) ? nullptr : this;
    }
    void TrackFeedback(QPainter& painter, TrackPhase, QPoint anchor, QPoint, QPoint next, bool) override {
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(anchor, next);
    }
    void DoIt() override { fLog.done.push_back(fEnd); }
    void UndoIt() override { ++fLog.undone; }
    void RedoIt() override { ++fLog.redone; }

private:
    CSketchLog& fLog;
    bool fStopOnMove;
    QPoint fEnd;
};

class TSketchView : public TDrawnView {
public:
    void Draw(QPainter& painter, const QRect&) override { painter.fillRect(GetExtent(), Qt::white); }
    void DoMouseCommand(const tMouseDown& mouse) override {
        fPresses.push_back(mouse);
        // Each press is recorded, but the second press of a double click starts no second tracker.
        if (mouse.clickCount == 1)
            gApplication->PostCommand(new TLineTracker(this, mouse.where, fLog, fStopOnMove));
    }
    void DoKeyEvent(const tKeyEvent& event) override { fKeys.push_back(event.character); }
    void DoCommandKeyEvent(const tKeyEvent& event) override { fCommandKeys.push_back(event.character); }
    void DoKeyUp(const tKeyEvent& event) override { fKeyUps.push_back(event.character); }

    // Lives in the view, and trackers write to it by reference.
    CSketchLog fLog;
    std::vector<tMouseDown> fPresses;
    std::vector<int> fKeys;
    std::vector<int> fCommandKeys;
    std::vector<int> fKeyUps;
    bool fStopOnMove = false;
};

class DrawnViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerViewClass<TSketchView>("TSketchView");
    }
    TApplication application;
    // Declared after the application, so the window is built later and destroyed earlier.
    CWindowKit kit{NewWindowFromDesigner(kSketchWindow)};
    TSketchView& pad() { return kit.viewAs<TSketchView>(kPad); }
    QImage grabPad() { return kit.widget(kPad).grab().toImage(); }
};

TEST_F(DrawnViewTest, TheViewDrawsItselfIntoItsWidget) {
    const QImage image = grabPad();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
    EXPECT_EQ(pad().GetSize(), kit.widget(kPad).size());
}

TEST_F(DrawnViewTest, ADragIsTrackedFromPressToReleaseAndThenDone) {
    kit.press(kPad, {20, 20});
    kit.moveMouse(kPad, {60, 40});
    kit.moveMouse(kPad, {60, 40}); // no movement: not reported
    ASSERT_NE(currentTracker(), nullptr);
    // The feedback is drawn over the view while the mouse is held.
    const QImage during = grabPad();
    // (40, 30) is the middle of the line from (20, 20) to (60, 40), so the red pen must have
    // passed it.
    EXPECT_EQ(during.pixelColor(40, 30), QColor(Qt::red));
    kit.moveMouse(kPad, {100, 80});
    kit.release(kPad, {100, 80});

    // Four entries for five mouse actions, since the repeated move is missing. The release counts
    // as not moved because the last move had already reached (100, 80).
    EXPECT_EQ(pad().fLog.tracked, (std::vector<tTrack>{{trackPress, {20, 20}, false},
                                                       {trackMove, {60, 40}, true},
                                                       {trackMove, {100, 80}, true},
                                                       {trackRelease, {100, 80}, false}}));
    EXPECT_EQ(pad().fLog.done, std::vector<QPoint>{QPoint(100, 80)});
    EXPECT_EQ(currentTracker(), nullptr);
    EXPECT_EQ(grabPad().pixelColor(40, 30), QColor(Qt::white)); // the feedback is gone
}

TEST_F(DrawnViewTest, AClickOverBeforeTheTrackerRunsIsAPressAndAReleaseAtTheAnchor) {
    // Sent with QTest and not through the kit, so that both events are over before the posted
    // tracker gets its turn in runPostedCommands().
    QTest::mousePress(&kit.widget(kPad), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(&kit.widget(kPad), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    vorn::test::runPostedCommands();
    EXPECT_EQ(pad().fLog.tracked,
              (std::vector<tTrack>{{trackPress, {30, 30}, false}, {trackRelease, {30, 30}, false}}));
    EXPECT_EQ(pad().fLog.done, std::vector<QPoint>{QPoint(30, 30)});
}

TEST_F(DrawnViewTest, ATrackerThatStopsIsNotDoneAndCannotBeUndone) {
    pad().fStopOnMove = true;
    kit.dragWithin(kPad, {10, 10}, {50, 50});
    EXPECT_TRUE(pad().fLog.done.empty());
    EXPECT_EQ(currentTracker(), nullptr);
    // A tracker that gave up must not be kept as the last command either, or Undo would be offered
    // for a line that was never made.
    EXPECT_EQ(gApplication->GetLastCommand(), nullptr);
}

TEST_F(DrawnViewTest, AnUndoableTrackerIsUndoneAndRedoneThroughTheMenuCommands) {
    // Nothing has been done yet, so the command is refused.
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cUndo));
    kit.dragWithin(kPad, {10, 10}, {50, 50});
    // Redo is available only after an Undo.
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cRedo));
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cUndo));
    EXPECT_FALSE(vorn::test::chooseMenuCommand(cUndo)); // one level only
    EXPECT_TRUE(vorn::test::chooseMenuCommand(cRedo));
    EXPECT_EQ(pad().fLog.undone, 1);
    EXPECT_EQ(pad().fLog.redone, 1);
}

TEST_F(DrawnViewTest, PressesCarryTheirModifiersAndClickCount) {
    kit.press(kPad, {5, 6}, Qt::ShiftModifier);
    kit.release(kPad, {5, 6});
    kit.doubleClick(kPad, {7, 8});
    // The double click may bring more than one press, so the test asks for at least two and looks
    // at the first and the last.
    ASSERT_GE(pad().fPresses.size(), 2u);
    EXPECT_EQ(pad().fPresses.front().where, QPoint(5, 6));
    EXPECT_EQ(pad().fPresses.front().modifiers, shiftKey);
    EXPECT_EQ(pad().fPresses.back().clickCount, 2);
    EXPECT_EQ(pad().fPresses.back().where, QPoint(7, 8));
}

// The Option key is Alt, and Shift+Alt where a desktop takes Alt-presses for itself: a press
// with Shift+Alt is an Option-press, not a Shift-press.
TEST_F(DrawnViewTest, AShiftAltPressIsAnOptionPress) {
    // Control stands for cmdKey. Shift is dropped only while Alt is held too: Control+Shift+Alt
    // gives cmdKey | optionKey, but Control+Shift keeps both.
    const struct {
        Qt::KeyboardModifiers held;
        UInt16 modifiers;
    } presses[] = {
        {Qt::AltModifier, optionKey},
        {Qt::ShiftModifier | Qt::AltModifier, optionKey},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, UInt16(cmdKey | optionKey)},
        {Qt::ControlModifier | Qt::AltModifier, UInt16(cmdKey | optionKey)},
        {Qt::ShiftModifier, shiftKey},
        {Qt::ControlModifier | Qt::ShiftModifier, UInt16(cmdKey | shiftKey)},
    };
    for (const auto& press : presses) {
        kit.press(kPad, {5, 6}, press.held);
        kit.release(kPad, {5, 6});
        ASSERT_FALSE(pad().fPresses.empty());
        EXPECT_EQ(pad().fPresses.back().modifiers, press.modifiers) << int(press.held);
    }
}

TEST_F(DrawnViewTest, AViewThatTakesKeysGetsThemWithCommandKeysApart) {
    // The click gives the view the keyboard focus; without it the keys below would go elsewhere.
    kit.press(kPad, {5, 5});
    kit.release(kPad, {5, 5});
    ASSERT_TRUE(kit.widget(kPad).hasFocus());
    kit.key(Qt::Key_Left);
    kit.key(Qt::Key_A);
    kit.key(Qt::Key_D, Qt::ControlModifier);
    // The left arrow arrives as character 28 and the letter in lower case, as Shift isn't held.
    // Control+D must appear in the other list only.
    EXPECT_EQ(pad().fKeys, (std::vector<int>{28, 'a'}));
    EXPECT_EQ(pad().fCommandKeys, std::vector<int>{'d'});
}

TEST_F(DrawnViewTest, AKeyHeldDownRepeatsItsPressButComesUpOnce) {
    kit.press(kPad, {5, 5});
    kit.release(kPad, {5, 5});
    kit.holdKey(Qt::Key_Right, 3);
    // Four characters: the first press and its three repeats.
    EXPECT_EQ(pad().fKeys, (std::vector<int>{29, 29, 29, 29}));
    EXPECT_TRUE(pad().fKeyUps.empty()) << "the repeats are no key-ups";
    kit.releaseKey(Qt::Key_Right);
    EXPECT_EQ(pad().fKeyUps, std::vector<int>{29});
    kit.key(Qt::Key_Minus);
    // A plain key stroke adds one key-up after that of the arrow.
    EXPECT_EQ(pad().fKeyUps, (std::vector<int>{29, '-'}));
}

} // namespace
