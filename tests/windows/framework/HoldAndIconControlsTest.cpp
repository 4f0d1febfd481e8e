/*
 * Presses, drags and types on a window of hold buttons, icons and a draggable image, and checks
 * the events and state that result. Time is a counter owned by the fixture: it moves when a test
 * lets ticks pass, and each tick is followed by one pulse, so repeat counts are exact and need no
 * waiting. The window logs event numbers before handing them to its base class, while the image
 * logs what its dragger tells it. Tests compare these logs with the controls' own state, so both
 * missing and surplus events show up.
 */
#include "platform/framework/Application.h"
#include "windows/framework/Draggers.h"
#include "windows/framework/HoldButtons.h"
#include "windows/framework/IconCluster.h"
#include "windows/framework/TickPulse.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// Names shorter than four characters are padded with spaces, as in "ic1 ", because they must match
// the four-character identifiers below. Of the three choices just "ic2 " is marked selected, which
// is the state the cluster test starts from.
constexpr const char* kControlsWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="ctls">
  <property name="windowTitle"><string>Buttons and icons</string></property>
  <property name="vornClass" stdset="0"><string>THoldLogWindow</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><layout class="QHBoxLayout" name="buttons">
    <item><widget class="QWidget" name="down">
      <property name="vornClass" stdset="0"><string>THoldMouseDownButton</string></property>
      <property name="arrow" stdset="0"><string>down</string></property>
      <property name="minimumSize"><size><width>32</width><height>32</height></size></property></widget></item>
    <item><widget class="QWidget" name="up  ">
      <property name="vornClass" stdset="0"><string>THoldMouseDownButton</string></property>
      <property name="arrow" stdset="0"><string>up</string></property>
      <property name="minimumSize"><size><width>32</width><height>32</height></size></property></widget></item>
    <item><widget class="QWidget" name="pict">
      <property name="vornClass" stdset="0"><string>TPictureButton</string></property>
      <property name="iconID" stdset="0"><number>130</number></property>
      <property name="minimumSize"><size><width>40</width><height>40</height></size></property></widget></item>
    <item><widget class="QWidget" name="fold">
      <property name="vornClass" stdset="0"><string>TFolderIcon</string></property>
      <property name="minimumSize"><size><width>32</width><height>32</height></size></property></widget></item>
   </layout></item>
   <item><widget class="QWidget" name="clus">
     <property name="vornClass" stdset="0"><string>TNoBoxCluster</string></property>
     <layout class="QHBoxLayout" name="choices">
      <item><widget class="QWidget" name="ic1 ">
        <property name="vornClass" stdset="0"><string>TIconSelect</string></property>
        <property name="iconID" stdset="0"><number>130</number></property>
        <property name="minimumSize"><size><width>40</width><height>40</height></size></property></widget></item>
      <item><widget class="QWidget" name="ic2 ">
        <property name="vornClass" stdset="0"><string>TIconSelect</string></property>
        <property name="iconID" stdset="0"><number>130</number></property>
        <property name="selected" stdset="0"><bool>true</bool></property>
        <property name="minimumSize"><size><width>40</width><height>40</height></size></property></widget></item>
      <item><widget class="QWidget" name="ic3 ">
        <property name="vornClass" stdset="0"><string>TIconSelect</string></property>
        <property name="iconID" stdset="0"><number>130</number></property>
        <property name="minimumSize"><size><width>40</width><height>40</height></size></property></widget></item>
     </layout>
   </widget></item>
   <item><widget class="QWidget" name="imag">
     <property name="vornClass" stdset="0"><string>TShiftedImageView</string></property>
     <property name="minimumSize"><size><width>160</width><height>90</height></size></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// Each constant must equal a widget name in the description above, trailing spaces included.
constexpr OSType kDown = fourCC("down");
constexpr OSType kPicture = fourCC("pict");
constexpr OSType kFolder = fourCC("fold");
constexpr OSType kCluster = fourCC("clus");
constexpr OSType kImage = fourCC("imag");
constexpr OSType kChoice1 = fourCC("ic1 ");
constexpr OSType kChoice2 = fourCC("ic2 ");
constexpr OSType kChoice3 = fourCC("ic3 ");

class THoldLogWindow : public TWindow {
public:
    // Logs first and then passes the event on, so the window still handles it as any TWindow
    // would.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        fEvents.push_back(eventNumber);
        TWindow::DoEvent(eventNumber, source);
    }
    long Count(EventNumber eventNumber) const { return std::count(fEvents.begin(), fEvents.end(), eventNumber); }
    std::vector<EventNumber> fEvents;
};

// An image inside its frame that a press drags about.
class TShiftedImageView : public TDrawnView, public MFrameDraggable {
public:
    // The white block turns yellow during a drag. It starts at (20, 20), and after the test's drag
    // to (60, 40) it ends at (120, 80), still inside the minimum size of 160 by 90.
    void Draw(QPainter& painter, const QRect&) override {
        painter.fillRect(GetExtent(), Qt::darkGray);
        painter.fillRect(QRect(fOffset, QSize(60, 40)), fDragging ? Qt::yellow : Qt::white);
    }
    // The press only posts a command. The dragger gets the starting point and this view, and
    // reports back through SetDragging and OffsetRect.
    void DoMouseCommand(const tMouseDown& mouse) override {
        gApplication->PostCommand(new TFrameDragger(mouse.where, this));
    }
    void SetDragging(bool dragging) override {
        fDraggingLog.push_back(dragging);
        fDragging = dragging;
    }
    // Each delta is relative to the previous call, not to the start of the drag, so they are
    // summed into fOffset. Zero deltas are logged too, which lets the test see them. Without
    // Invalidate the block would not be redrawn in its new place.
    void OffsetRect(QPoint delta) override {
        fDeltas.push_back(delta);
        fOffset += delta;
        Invalidate();
    }
    QPoint fOffset{20, 20};
    bool fDragging = false;
    std::vector<bool> fDraggingLog;
    std::vector<QPoint> fDeltas;
};

class HoldAndIconControlsTest : public ::testing::Test {
protected:
    // Runs before any fixture builds its window, which needs both class names to be registered.
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerViewClass<THoldLogWindow>("THoldLogWindow");
        registerViewClass<TShiftedImageView>("TShiftedImageView");
    }
    HoldAndIconControlsTest() {
        // From here on the application reads its time from fTicks, so time stands still unless
        // pass is called.
        application.SetTickSource([this] { return fTicks; });
    }

    // Lets `ticks` ticks pass, one pulse a tick, as the timer would give them.
    void pass(UInt32 ticks) {
        // The counter goes up before the pulse, so whatever the pulse wakes already sees the new
        // time. Adding all the ticks at once and pulsing once would not give the timers a turn at
        // each tick.
        for (UInt32 tick = 0; tick < ticks; ++tick) {
            ++fTicks;
            pulseTickTimers();
        }
    }
    // The point is in the widget's own coordinates, as the kit's mouse calls take it; a 32 by 32
    // widget gives (15, 15).
    QPoint middle(OSType id) { return kit.widget(id).rect().center(); }
    // This cast is unchecked, so the window's vornClass in the description has to stay
    // THoldLogWindow.
    THoldLogWindow& window() { return static_cast<THoldLogWindow&>(kit.window()); }
    // Asks every icon for its own state instead of asking the cluster for its current choice. Two
    // icons left on, or none, would therefore show in the result.
    std::vector<OSType> selected() {
        std::vector<OSType> on;
        for (TIconSelect* icon : kit.viewAs<TNoBoxCluster>(kCluster).GetChoices())
            if (icon->IsSelected())
                on.push_back(icon->GetIdentifier());
        return on;
    }

    // Members are built in this order and destroyed in reverse: the counter outlives the
    // application whose tick source reads it, and the application outlives the window.
    UInt32 fTicks = 5000;
    TApplication application;
    CWindowKit kit{NewWindowFromDesigner(kControlsWindow)};
};

TEST_F(HoldAndIconControlsTest, AHeldButtonRepeatsEveryThreeTicksWhileTheMouseIsOverIt) {
    kit.press(kDown, middle(kDown));
    // The whole log is compared: the press sends one event, and no repeat comes before time has
    // passed.
    EXPECT_EQ(window().fEvents, std::vector<EventNumber>{mHoldPressed});
    EXPECT_TRUE(kit.viewAs<THoldMouseDownButton>(kDown).IsPressed());
    kit.screenshot("hold-button-pressed");

    pass(60); // one second
    // One repeat every 3 ticks makes 60 / 3 = 20.
    EXPECT_EQ(window().Count(mHoldRepeat), 20);

    // Off the button the press goes on without repeats; back over it they resume.
    kit.moveMouse(kDown, QPoint(-30, -30));
    pass(30);
    // The 30 ticks spent off the button would have added ten repeats.
    EXPECT_EQ(window().Count(mHoldRepeat), 20);
    EXPECT_FALSE(kit.viewAs<THoldMouseDownButton>(kDown).IsPressed());
    kit.moveMouse(kDown, middle(kDown));
    pass(6);
    // Asks for at least one more repeat and not an exact number, so the test does not depend on
    // where in the three-tick rhythm the mouse came back.
    EXPECT_GE(window().Count(mHoldRepeat), 21);

    kit.release(kDown, middle(kDown));
    // Taken after the release, so that the comparison below covers only the ticks that follow it.
    const long repeats = window().Count(mHoldRepeat);
    pass(30);
    EXPECT_EQ(window().Count(mHoldRepeat), repeats);
    EXPECT_EQ(window().fEvents.back(), mHoldReleased);
    EXPECT_EQ(window().Count(mHoldReleased), 1);
    EXPECT_EQ(window().Count(mHoldPressed), 1);
}

TEST_F(HoldAndIconControlsTest, ASecondClickOfADoubleClickSendsOnlyTheRelease) {
    kit.press(kDown, middle(kDown));
    kit.release(kDown, middle(kDown));
    kit.doubleClick(kDown, middle(kDown));
    // Ten ticks are enough for three repeats, so the zero count below shows that the second click
    // does not hold the button.
    pass(10);
    // The first click pressed and released; the second only released.
    EXPECT_EQ(window().Count(mHoldPressed), 1);
    EXPECT_EQ(window().Count(mHoldReleased), 2);
    EXPECT_EQ(window().Count(mHoldRepeat), 0);
}

TEST_F(HoldAndIconControlsTest, SpaceHoldsTheButtonFromTheKeyboard) {
    // The button needs the focus first, as it would have after being reached with Tab.
    kit.widget(kDown).setFocus(Qt::TabFocusReason);
    QWidget& button = kit.widget(kDown);
    QTest::keyPress(&button, Qt::Key_Space);
    // The key's own repeat: a release and a press, each marked as a repeat.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(&button, &repeatUp);
    QApplication::sendEvent(&button, &repeatDown);
    QTest::keyRelease(&button, Qt::Key_Space);
    vorn::test::processEvents();
    // The repeated release and press must not count as a new press. The counter stands still in
    // this test, so the two repeats come from the key events and not from passing ticks.
    EXPECT_EQ(window().Count(mHoldPressed), 1);
    EXPECT_EQ(window().Count(mHoldRepeat), 2);
    EXPECT_EQ(window().fEvents.back(), mHoldReleased);
}

TEST_F(HoldAndIconControlsTest, APictureButtonReportsEveryPassOfItsPress) {
    kit.press(kPicture, middle(kPicture));
    // The passes add up as 1 for the press, 5 for the ticks, 1 for the movement and 1 for the
    // release, 8 in all. Ticks after the release add none.
    EXPECT_EQ(window().Count(mPictureButtonPass), 1);
    pass(5);
    EXPECT_EQ(window().Count(mPictureButtonPass), 6);
    kit.moveMouse(kPicture, middle(kPicture) + QPoint(3, 0));
    EXPECT_EQ(window().Count(mPictureButtonPass), 7);
    kit.release(kPicture, middle(kPicture));
    EXPECT_EQ(window().Count(mPictureButtonPass), 8);
    pass(5);
    EXPECT_EQ(window().Count(mPictureButtonPass), 8);
}

TEST_F(HoldAndIconControlsTest, TheFrameDraggerHandsTheViewEveryMovement) {
    auto& image = kit.viewAs<TShiftedImageView>(kImage);
    kit.press(kImage, {30, 30});
    kit.moveMouse(kImage, {40, 35});
    EXPECT_TRUE(image.fDragging);
    kit.screenshot("frame-dragger-dragging");
    kit.moveMouse(kImage, {40, 35}); // no movement, no offset
    kit.moveMouse(kImage, {70, 50});
    kit.release(kImage, {70, 50});
    EXPECT_EQ(image.fDraggingLog, (std::vector<bool>{true, false}));
    // The log opens with a zero offset, then holds the steps between positions: (40, 35) - (30,
    // 30) = (10, 5) and (70, 50) - (40, 35) = (30, 15). The repeated position and the release at
    // the last one add nothing.
    EXPECT_EQ(image.fDeltas, (std::vector<QPoint>{{0, 0}, {10, 5}, {30, 15}}));
    // The start (20, 20) plus the summed steps (40, 20).
    EXPECT_EQ(image.fOffset, QPoint(60, 40));
}

TEST_F(HoldAndIconControlsTest, TheFolderIconOpensAndClosesOnEachClick) {
    auto& folder = kit.viewAs<TFolderIcon>(kFolder);
    EXPECT_EQ(folder.GetIconID(), kClosedFolderIcon);
    kit.click(kFolder);
    EXPECT_EQ(folder.GetIconID(), kOpenFolderIcon);
    kit.screenshot("folder-icon-open");
    kit.click(kFolder);
    EXPECT_EQ(folder.GetIconID(), kClosedFolderIcon);
    kit.widget(kFolder).setFocus(Qt::TabFocusReason);
    // The key goes to the folder icon because it was given the focus just before, and it toggles
    // the icon as a click does.
    kit.key(Qt::Key_Space);
    EXPECT_EQ(folder.GetIconID(), kOpenFolderIcon);
    EXPECT_TRUE(window().fEvents.empty()); // it reports nothing
}

TEST_F(HoldAndIconControlsTest, TheClusterKeepsExactlyOneChoiceOn) {
    auto& cluster = kit.viewAs<TNoBoxCluster>(kCluster);
    EXPECT_EQ(selected(), std::vector<OSType>{kChoice2}); // as the resource chose
    EXPECT_EQ(cluster.GetCurrentChoice(), kChoice2);

    kit.press(kChoice3, middle(kChoice3));
    EXPECT_TRUE(kit.viewAs<TIconSelect>(kChoice3).IsSelected() == false); // chosen at the release
    kit.release(kChoice3, middle(kChoice3));
    EXPECT_EQ(selected(), std::vector<OSType>{kChoice3});
    // The event number is the identifier of the chosen icon itself, so a window can tell the
    // choices apart by event number.
    EXPECT_EQ(window().fEvents.back(), EventNumber(kChoice3)); // the window hears the choice
    // The focus goes to the cluster and not to the icon clicked, which is what lets the arrow keys
    // below work.
    EXPECT_TRUE(kit.widget(kCluster).hasFocus());
    kit.screenshot("icon-cluster-third-chosen");

    // A press released off the icon chooses nothing.
    kit.press(kChoice1, middle(kChoice1));
    kit.release(kChoice1, QPoint(-50, -50));
    EXPECT_EQ(selected(), std::vector<OSType>{kChoice3});

    // The arrows move the choice and stop at the ends.
    kit.key(Qt::Key_Left);
    EXPECT_EQ(selected(), std::vector<OSType>{kChoice2});
    EXPECT_EQ(window().fEvents.back(), EventNumber(kChoice2));
    // Up moves back like Left, from the second choice to the first. The Left that follows finds no
    // earlier choice and leaves the first one on instead of wrapping to the third.
    kit.key(Qt::Key_Up);
    kit.key(Qt::Key_Left);
    EXPECT_EQ(selected(), std::vector<OSType>{kChoice1});
    kit.key(Qt::Key_Down);
    EXPECT_EQ(selected(), std::vector<OSType>{kChoice2});

    // Set by the program: no event, still one on; an identifier not in the cluster changes nothing.
    const size_t events = window().fEvents.size();
    cluster.SetCurrentChoice(kChoice3);
    EXPECT_EQ(selected(), std::vector<OSType>{kChoice3});
    cluster.SetCurrentChoice(fourCC("none"));
    EXPECT_EQ(selected(), std::vector<OSType>{kChoice3});
    EXPECT_EQ(cluster.GetCurrentChoice(), kChoice3);
    EXPECT_EQ(window().fEvents.size(), events);
}

// Keyboard users reach the cluster as a single stop and then move between its choices with the
// arrows, so the icons themselves must not take Tab.
TEST_F(HoldAndIconControlsTest, TabReachesTheClusterOnce) {
    QWidget& top = *widgetOf(kit.window());
    std::vector<QWidget*> stops;
    // Qt's focus chain is a ring that also holds widgets which take no focus. The walk therefore
    // ends on coming back to the window, and the policy test picks out the real Tab stops.
    for (QWidget* at = top.nextInFocusChain(); at && at != &top; at = at->nextInFocusChain())
        if (at->focusPolicy() & Qt::TabFocus)
            stops.push_back(at);
    EXPECT_EQ(std::count(stops.begin(), stops.end(), &kit.widget(kCluster)), 1);
    for (OSType choice : {kChoice1, kChoice2, kChoice3})
        EXPECT_EQ(std::count(stops.begin(), stops.end(), &kit.widget(choice)), 0);
    // An ordinary button is counted as well, which shows that the walk does find stops outside the
    // cluster.
    EXPECT_EQ(std::count(stops.begin(), stops.end(), &kit.widget(kDown)), 1);
}

} // namespace
