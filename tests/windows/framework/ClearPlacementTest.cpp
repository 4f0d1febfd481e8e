#include "windows/framework/ClearPlacement.h"

#include "platform/framework/Displays.h"
#include "platform/framework/FloatWindows.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "support/FakeDisplays.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

const tGlobalRect kLaptop{0, 0, 768, 1366};
// The strip along the top and the toolbar under it at the left, as the review window has them.
const tGlobalRect kStrip{0, 0, 140, 1366};
const tGlobalRect kToolbar{172, 0, 360, 735};
// The review window's menu bar across the display, just below the toolbar.
const tGlobalRect kMenuBar{360, 0, 380, 1366};

TEST(ClearPlacement, AFloatingWindowGoesTheLeastWayOntoTheDisplayAndOffTheControls) {
    const struct {
        const char* name;
        tGlobalRect frame;
        tPlacementRoom room;
        tGlobalRect expected;
        tLeastSize least{}; // none: the window keeps its size
    } cases[] = {
        {"clear where it is: stays", {400, 900, 600, 1200}, {kLaptop, {kStrip, kToolbar}, {}}, {400, 900, 600, 1200}},
        {"past the right edge: in", {400, 1300, 500, 1500}, {kLaptop, {}, {}}, {400, 1166, 500, 1366}},
        {"a corner on screen only: all of it in", {745, 1344, 1045, 1744}, {kLaptop, {}, {}}, {468, 966, 768, 1366}},
        {"wider than the display: cut to it", {600, -210, 700, 1500}, {kLaptop, {}, {}}, {600, 0, 700, 1366}},
        {"over the strip: just below it", {100, 1000, 300, 1300}, {kLaptop, {kStrip, kToolbar}, {}},
         {140, 1000, 340, 1300}},
        {"over the toolbar's controls: beside them", {200, 600, 330, 900}, {kLaptop, {kStrip, kToolbar}, {}},
         {200, 735, 330, 1035}},
        {"a clear place next to another window is taken over one as near on it",
         {100, 1000, 300, 1300},
         {kLaptop, {kStrip}, {{140, 1000, 340, 1366}}},
         {340, 1000, 540, 1300}},
        {"no clear place at all: the one covering least", {0, 0, 768, 1366},
         {kLaptop, {{0, 0, 20, 1366}}, {}}, {0, 0, 768, 1366}},
        {"too tall for the room below the menu bar: cut to that room, as its least size allows",
         {248, 606, 768, 1366},
         {kLaptop, {kStrip, kToolbar, kMenuBar}, {}},
         {380, 606, 768, 1366},
         {760, 360}},
        {"no place off another window at its size, one at its least: cut to the largest that is off it",
         {140, 866, 640, 1366},
         {kLaptop, {kStrip}, {{140, 0, 768, 1000}}},
         {140, 1000, 640, 1366},
         {300, 300}},
        {"no place off another window: over its lower part rather than its top rows",
         {0, 0, 200, 600},
         {{0, 0, 400, 600}, {}, {{100, 0, 300, 600}}},
         {200, 0, 400, 600}},
        {"too tall even at its least size: whole, covering least", {248, 606, 768, 1366},
         {kLaptop, {kStrip, kToolbar, kMenuBar}, {}}, {248, 606, 768, 1366}, {760, 500}},
        {"over the picture being worked on: the least way off it", {400, 500, 600, 800},
         {kLaptop, {kStrip}, {}, {}, {{380, 300, 768, 1000}}}, {180, 500, 380, 800}},
        {"no place off both the picture and another window: over the picture rather than the window",
         {0, 100, 200, 300},
         {{0, 0, 400, 600}, {}, {{0, 0, 400, 300}}, {}, {{0, 300, 400, 600}}},
         {0, 300, 200, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const tGlobalRect placed = clearPlace(c.frame, c.room, c.least);
        EXPECT_EQ(placed, c.expected) << "top " << placed.top << " left " << placed.left << " bottom "
                                      << placed.bottom << " right " << placed.right;
        if (placed.width() <= c.room.display.width() && placed.height() <= c.room.display.height() &&
            std::string(c.name).find("covering least") == std::string::npos &&
            std::string(c.name).find("over the picture rather") == std::string::npos)
            EXPECT_TRUE(standsClear(placed, c.room));
    }
}

constexpr const char* kPalette = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="cplt">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <property name="windowTitle"><string>Palette</string></property>
  <property name="vornClass" stdset="0"><string>TAlignWindow</string></property>
  <property name="alignment" stdset="0"><number>4</number></property>
 </widget>
</ui>)";

constexpr const char* kBar = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="cbar">
  <property name="geometry"><rect><x>0</x><y>0</y><width>1366</width><height>100</height></rect></property>
  <property name="windowTitle"><string>Bar</string></property>
  <property name="vornClass" stdset="0"><string>TWindow</string></property>
  <widget class="QPushButton" name="butn">
   <property name="geometry"><rect><x>1000</x><y>0</y><width>366</width><height>60</height></rect></property>
   <property name="keepClear" stdset="0"><bool>true</bool></property>
   <property name="text"><string>Working</string></property>
  </widget>
 </widget>
</ui>)";

class ClearPlacementOnScreen : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerAlignWindowClasses();
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
    }
    static tGlobalRect frameOf(TWindow& window) { return globalRectOf(widgetOf(window)->frameGeometry()); }

    CFakeDisplays fDisplays{{{kLaptop, "laptop"}}};
    vorn::CInstallations fInstallations;
};

// The palette's upper-right place lies over a working button of a window on screen: shown, it
// goes just below the button; the button's window moved away, it is left where it is.
TEST_F(ClearPlacementOnScreen, APaletteShownOverAWorkingButtonGoesBelowIt) {
    const std::unique_ptr<TWindow> bar = NewWindowFromDesigner(kBar);
    ASSERT_NE(bar, nullptr);
    widgetOf(*bar)->setGeometry(0, 0, 1366, 100);
    bar->Show(true);
    vorn::test::processEvents();
    const std::unique_ptr<TWindow> palette = NewWindowFromDesigner(kPalette);
    ASSERT_NE(palette, nullptr);
    palette->Show(true);
    vorn::test::processEvents();
    const tGlobalRect placed = frameOf(*palette);
    // The window system's border (2 pixels offscreen) lies between the frame and the inside.
    EXPECT_NEAR(placed.top, 60, 4) << "just below the button";
    EXPECT_NEAR(placed.right, 1366, 4) << "still at its edge";

    // A bar shown later over a palette sends the palette clear of it too.
    palette->Show(false);
    bar->Show(false);
    palette->Show(true);
    vorn::test::processEvents();
    dynamic_cast<TAlignWindow&>(*palette).SetFrame({0, 1066, 200, 1366});
    bar->Show(true);
    vorn::test::processEvents();
    EXPECT_GE(frameOf(*palette).top, 60);
}

// Every place (of its inside) a window was seen moving to.
class CMoveLog final : public QObject {
public:
    explicit CMoveLog(QWidget& watched) { watched.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move)
            places.push_back(static_cast<QWidget*>(watched)->geometry().topLeft());
        return false;
    }
    std::vector<QPoint> places;
};

// The palette stands over what it edits, and its upper-right place lies over the working button:
// that place is only tried, never shown, as a window manager would report a window moved there
// back, and the window would be caught standing there.
TEST_F(ClearPlacementOnScreen, AnAlignmentOverAControlIsNeverShown) {
    const std::unique_ptr<TWindow> bar = NewWindowFromDesigner(kBar);
    ASSERT_NE(bar, nullptr);
    widgetOf(*bar)->setGeometry(0, 0, 1366, 100);
    bar->Show(true);
    const std::unique_ptr<TWindow> palette = NewWindowFromDesigner(kPalette);
    ASSERT_NE(palette, nullptr);
    palette->Show(true);
    vorn::test::processEvents();
    QWidget& widget = *widgetOf(*palette);
    dynamic_cast<TAlignWindow&>(*palette).SetFrame({400, 300, 600, 600});
    vorn::test::processEvents();
    widget.setProperty(kKeepOffProperty, QRect(300, 400, 300, 200));
    const std::optional<tGlobalRect> alignment = alignedFrame(kAlignUpperRight, kLaptop, 300, 200);
    ASSERT_TRUE(alignment);
    ASSERT_LT(alignment->top, 60) << "the alignment lies over the button";

    const CMoveLog moves(widget);
    placeFloatingWindowClear(*palette);
    vorn::test::processEvents();
    EXPECT_GE(frameOf(*palette).top, 60) << "the palette stayed over the button";
    EXPECT_NEAR(frameOf(*palette).right, 1366, 4) << "placed from its alignment, at its edge";
    for (const QPoint& place : moves.places)
        EXPECT_NE(place, QPoint(alignment->left, alignment->top)) << "moved to its alignment, over the button";
}

constexpr const char* kTallPalette = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="tall">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>400</height></rect></property>
  <property name="minimumSize"><size><width>300</width><height>400</height></size></property>
  <property name="windowTitle"><string>Tall</string></property>
  <property name="vornClass" stdset="0"><string>TAlignWindow</string></property>
  <property name="alignment" stdset="0"><number>4</number></property>
 </widget>
</ui>)";

// As tall, but laid out to be cut to half its height, its working button at its foot.
constexpr const char* kShrinkingPalette = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="shrk">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>400</height></rect></property>
  <property name="minimumSize"><size><width>300</width><height>200</height></size></property>
  <property name="windowTitle"><string>Shrinking</string></property>
  <property name="vornClass" stdset="0"><string>TAlignWindow</string></property>
  <property name="alignment" stdset="0"><number>4</number></property>
  <layout class="QVBoxLayout" name="rows">
   <item><spacer name="room"><property name="orientation"><enum>Qt::Vertical</enum></property></spacer></item>
   <item>
    <widget class="QPushButton" name="work">
     <property name="keepClear" stdset="0"><bool>true</bool></property>
     <property name="text"><string>Working</string></property>
    </widget>
   </item>
  </layout>
 </widget>
</ui>)";

// Every place and size (of its inside) a window was given.
class CGeometryLog final : public QObject {
public:
    explicit CGeometryLog(QWidget& watched) { watched.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            if (const QRect now = static_cast<QWidget*>(watched)->geometry(); given.empty() || given.back() != now)
                given.push_back(now);
        return false;
    }
    std::vector<QRect> given;
};

// More palettes than the display holds clear of one another are placed again all together: of the
// arrangements tried, only the one kept is shown, each palette moved and sized once at most, to
// its place. A size only tried (palettes cut towards their least sizes) is never given: a window
// manager would apply each and report it back late, after the size kept.
TEST_F(ClearPlacementOnScreen, OfTheArrangementsTriedOnlyTheOneKeptIsShown) {
    // A picture under the lower half: whatever stands there covers the work, so every arrangement
    // is tried, cut ones too.
    QWidget picture;
    picture.setGeometry(0, 0, 1366, 768);
    picture.show();
    keepFloatingWindowsOff(picture, QRect(0, 384, 1366, 384));
    for (const char* resource : {kTallPalette, kShrinkingPalette}) {
        SCOPED_TRACE(resource == kTallPalette ? "tall palettes" : "palettes that shrink");
        std::vector<std::unique_ptr<TWindow>> palettes;
        for (int made = 0; made < 5; ++made) {
            palettes.push_back(NewWindowFromDesigner(resource));
            ASSERT_NE(palettes.back(), nullptr);
            palettes.back()->Show(true);
            vorn::test::processEvents();
        }
        std::vector<std::unique_ptr<CGeometryLog>> logs;
        for (const std::unique_ptr<TWindow>& palette : palettes)
            logs.push_back(std::make_unique<CGeometryLog>(*widgetOf(*palette)));
        placeShownFloatingWindowsAsShown();
        vorn::test::processEvents();
        for (std::size_t index = 0; index < palettes.size(); ++index) {
            SCOPED_TRACE("palette " + std::to_string(index));
            const QWidget& widget = *widgetOf(*palettes[index]);
            EXPECT_LE(logs[index]->given.size(), 1u) << "given places or sizes only tried";
            for (const QRect& given : logs[index]->given)
                EXPECT_EQ(given, widget.geometry());
            // Its working button lies where its layout puts it at the size it stands at.
            if (const QWidget* work = widget.findChild<QWidget*>("work"))
                EXPECT_EQ(work->geometry().bottom(), widget.height() - 1 - widget.layout()->contentsMargins().bottom());
        }
    }
}

constexpr const char* kQuestion = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="cqst">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <property name="windowTitle"><string>Question</string></property>
  <property name="vornClass" stdset="0"><string>TWindow</string></property>
  <property name="placeClear" stdset="0"><bool>true</bool></property>
 </widget>
</ui>)";

// A question asked while a working button lies across the middle of the display opens beside it,
// never seen at the middle first.
TEST_F(ClearPlacementOnScreen, AQuestionIsNeverSeenOverAControlAtTheMiddle) {
    const std::unique_ptr<TWindow> bar = NewWindowFromDesigner(kBar);
    ASSERT_NE(bar, nullptr);
    QWidget* barWidget = widgetOf(*bar);
    barWidget->setGeometry(0, 334, 1366, 100);
    QWidget* button = barWidget->findChild<QWidget*>("butn");
    ASSERT_NE(button, nullptr);
    button->setGeometry(433, 0, 500, 60);
    bar->Show(true);
    vorn::test::processEvents();
    const std::unique_ptr<TWindow> question = NewWindowFromDesigner(kQuestion);
    ASSERT_NE(question, nullptr);
    QRect middle(0, 0, 300, 200);
    middle.moveCenter(QRect(0, 0, 1366, 768).center());

    const CMoveLog moves(*widgetOf(*question));
    question->Show(true);
    vorn::test::processEvents();
    const QRect placed = widgetOf(*question)->geometry();
    EXPECT_FALSE(placed.intersects(QRect(433, 334, 500, 60))) << "over the button";
    for (const QPoint& place : moves.places)
        EXPECT_NE(place, middle.topLeft()) << "seen at the middle, over the button";
}

// What places the palette again is a working button that moves, not a repaint of its window:
// repaints come with every image shown and must cost nothing here.
TEST_F(ClearPlacementOnScreen, AWorkingButtonMovedUnderAPaletteSendsItClearAndRepaintsPlaceNothing) {
    const std::unique_ptr<TWindow> bar = NewWindowFromDesigner(kBar);
    ASSERT_NE(bar, nullptr);
    QWidget* barWidget = widgetOf(*bar);
    barWidget->setGeometry(0, 0, 1366, 100);
    bar->Show(true);
    const std::unique_ptr<TWindow> palette = NewWindowFromDesigner(kPalette);
    ASSERT_NE(palette, nullptr);
    palette->Show(true);
    vorn::test::processEvents();
    ASSERT_LT(frameOf(*palette).top, 100) << "the palette starts beside the bar's lower part";

    const unsigned long before = placementPassesSoFar();
    for (int repaint = 0; repaint < 5; ++repaint) {
        barWidget->update();
        barWidget->repaint();
        vorn::test::processEvents();
    }
    EXPECT_EQ(placementPassesSoFar(), before) << "a repaint placed the floating windows again";

    // The button laid out lower, under the palette.
    QWidget* button = barWidget->findChild<QWidget*>("butn");
    ASSERT_NE(button, nullptr);
    button->setGeometry(1000, 40, 366, 60);
    vorn::test::processEvents();
    EXPECT_GT(placementPassesSoFar(), before);
    EXPECT_GE(frameOf(*palette).top, 100) << "the palette stayed over the button";
}

// The strip is a keep-clear top bar: another top bar may share its band, while a palette may not;
// the rest of the controls keep both out.
TEST_F(ClearPlacementOnScreen, OnlyATopBarSharesTheStripsBand) {
    QWidget strip(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    strip.setProperty(kKeepClearProperty, true);
    strip.setProperty(kTopBarProperty, true);
    strip.setGeometry(0, 0, 1366, 140);
    strip.show();
    QWidget menuHolder(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    menuHolder.setProperty(kKeepClearProperty, true);
    menuHolder.setGeometry(0, 300, 1366, 40);
    menuHolder.show();
    vorn::test::processEvents();
    const struct {
        const char* name;
        bool topBar;
        bool stripKeptClear;
    } cases[] = {
        {"a top bar", true, false},
        {"a palette", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget placing(nullptr, Qt::Tool);
        placing.setProperty(kTopBarProperty, c.topBar);
        const tPlacementRoom room = placementRoomFor(placing, kLaptop);
        const tGlobalRect bar{2, 1, 142, 1366};
        EXPECT_EQ(standsClear(bar, room), !c.stripKeptClear) << "along the top, over the strip";
        EXPECT_FALSE(standsClear({290, 1, 430, 1366}, room)) << "over another keep-clear window";
    }
}

// A tool window that edits something on screen keeps off it: the area it names is kept clear as a
// control is, and a window naming none is not kept off it.
TEST_F(ClearPlacementOnScreen, AToolWindowKeepsOffWhatItEdits) {
    const QRect node(600, 380, 240, 360);
    const struct {
        const char* name;
        QVariant keepOff;
        bool keptOff;
    } cases[] = {
        {"naming the node", node, true},
        {"naming nothing", QRect(), false},
        {"without the property", QVariant(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget placing(nullptr, Qt::Tool);
        placing.setProperty(kKeepOffProperty, c.keepOff);
        const tPlacementRoom room = placementRoomFor(placing, kLaptop);
        EXPECT_EQ(standsClear({400, 500, 700, 900}, room), !c.keptOff) << "over the node";
        EXPECT_TRUE(standsClear({400, 100, 700, 500}, room)) << "in the margin beside it";
    }
}

} // namespace
