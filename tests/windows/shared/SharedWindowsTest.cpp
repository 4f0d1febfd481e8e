// The windows several subsystems derive from: full-display placement, the no-touch window, the top
// bar's frame and the review window's bar.

#include "windows/shared/SharedWindows.h"

#include "platform/framework/Displays.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <optional>
#include <string>

namespace {

using vorn::test::CWindowKit;

class CSharedWindowsDisplays final : public MDisplaySource {
public:
    // The rectangle runs top, left, bottom, right, so {0, 0, 600, 800} is a display 800 wide and
    // 600 high; the size expected of the no-touch window comes from it.
    std::vector<tDisplayDevice> displays() const override { return {{{0, 0, 600, 800}, "main"}}; }
};

class SharedWindowsTest : public ::testing::Test {
public:
    void SetUp() override {
        // The widget application has to exist before a test builds its first QWidget, and the
        // window classes have to be registered before a designer form names one of them.
        vorn::test::ensureWidgetApplication();
        registerSharedWindowClasses();
        // gDisplaySource receives a pointer to a member of this fixture, so TearDown has to undo
        // it before the fixture and its fDisplays go away.
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
    }
    void TearDown() override { fInstallations.Restore(); }

protected:
    CSharedWindowsDisplays fDisplays;
    vorn::CInstallations fInstallations;
};

TEST(FullDisplayPlacement, CentresAnItemAndNeverPlacesItAboveOrLeftOfTheDisplay) {
    struct tCase {
        const char* name;
        QSize item;
        QPoint expected;
    };
    // Each coordinate is half of display minus item, cut to a whole number and held at 0 or above.
    // An item of 201 by 101 gives 599 / 2 = 299 and 499 / 2 = 249; one 900 wide gives -50 across,
    // which becomes 0, while its height of 100 is still centred at 250.
    const tCase cases[] = {
        {"fits", {200, 100}, {300, 250}},
        {"odd differences truncate", {201, 101}, {299, 249}},
        {"wider than the display", {900, 100}, {0, 250}},
        {"larger than the display", {900, 700}, {0, 0}},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(centredOnDisplay({800, 600}, c.item), c.expected) << c.name;
}

// Three states follow one another: asked to come forward, put in front without an owner, and in
// front with one. The ownerless click has to come before SetOwner.
TEST_F(SharedWindowsTest, ANoTouchWindowNeverTakesTheFocusAndAClickSelectsOnlyItsOwner) {
    CWindowKit owner(NewWindowFromDesigner(R"(<ui version="4.0"><widget class="QWidget" name="ownr">
        <property name="windowTitle"><string>Owner</string></property></widget></ui>)"));
    // The form asks for 300 by 200 and a patn of 10 by 10 at 5, 5, values unlike the display's, so
    // the later size checks pass only if the window class replaced them. The vornClass property
    // names the class the window is built as.
    CWindowKit kit(NewWindowFromDesigner(R"(<ui version="4.0"><widget class="QWidget" name="noto">
  <property name="geometry"><rect><x>10</x><y>10</y><width>300</width><height>200</height></rect></property>
  <property name="windowTitle"><string>Backdrop</string></property>
  <property name="vornClass" stdset="0"><string>TNoTouchWindow</string></property>
  <widget class="QLabel" name="patn"><property name="geometry"><rect><x>5</x><y>5</y><width>10</width><height>10</height></rect></property></widget>
  <widget class="QLineEdit" name="imag"><property name="geometry"><rect><x>0</x><y>30</y><width>80</width><height>24</height></rect></property><property name="text"><string>117</string></property></widget>
  <widget class="QPushButton" name="but1"><property name="geometry"><rect><x>0</x><y>0</y><width>60</width><height>24</height></rect></property><property name="text"><string>&amp;Clear</string></property></widget>
</widget></ui>)"));
    QWidget* widget = widgetOf(kit.window());
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(kit.widget(fourCC("imag")).focusPolicy(), Qt::NoFocus) << "not even its fields take the keys";
    EXPECT_EQ(widget->size(), QSize(800, 600));
    EXPECT_EQ(kit.widget(fourCC("patn")).geometry(), QRect(0, 0, 800, 600));

    // The cast to a reference throws std::bad_cast when the form did not yield a TNoTouchWindow,
    // which ends the test here.
    auto& window = dynamic_cast<TNoTouchWindow&>(kit.window());
    owner.window().Select();
    window.Select();
    EXPECT_EQ(frontWindow(), &owner.window()) << "asked to come forward, it stays behind";
    // The window system put it in front all the same.
    widget->raise();
    // The activation is delivered by hand, so the test does not depend on when the platform would
    // send it. The clicks below mean something only once frontWindow() reports the backdrop.
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(widget, &activated);
    ASSERT_EQ(frontWindow(), &window);
    kit.press(fourCC("patn"), {3, 3});
    EXPECT_EQ(frontWindow(), &window) << "without an owner a click selects nothing";
    kit.click(fourCC("but1"));
    EXPECT_EQ(kit.textOf(fourCC("imag")), "117") << "its buttons take no click either";

    window.SetOwner(&owner.window());
    kit.press(fourCC("patn"), {3, 3});
    EXPECT_EQ(frontWindow(), &owner.window()) << "a click selects the owner";
}

TEST(TopBarFrame, SpansTheDisplayOrTheReviewWindowTwoBelowTheTop) {
    // Rectangles run top, left, bottom, right. Of the kept frame only the height of 70 - 30 = 40
    // shows in the result: the bar goes from 10 + 2 = 12 to 12 + 40 = 52, and the frame's own top,
    // left and right are gone.
    const tGlobalRect display{10, 0, 900, 1600};
    const tGlobalRect frame{30, 100, 70, 500}; // a place kept from an earlier opening
    const tGlobalRect review{20, 50, 880, 1400};
    struct tCase {
        const char* name;
        std::optional<tGlobalRect> review;
        bool inside;
        bool two;
        SInt32 right;
    };
    // The right edge follows the review window only if there is one and the bar is inside it, so
    // the first two cases end at the display's 1600 although two images are shown. Inside, the
    // edge is the review window's 1400, less 282 with two images, which gives 1118.
    const tCase cases[] = {
        {"no review window", std::nullopt, true, true, 1600},
        {"thumbnails outside the review window", review, false, true, 1600},
        {"inside the review window", review, true, false, 1400},
        {"inside the review window showing two images", review, true, true, 1400 - 282},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tGlobalRect bar = topBarFrame(display, frame, c.review, c.inside, c.two);
        EXPECT_EQ(bar.left, 1);
        EXPECT_EQ(bar.right, c.right);
        EXPECT_EQ(bar.top, 12) << "2 below the display's top, however often it opens";
        EXPECT_EQ(bar.bottom, 52);
    }
}

// The bar's items; `holder` puts the bar into a laid-out holder 300 wide beside a 200 wide button.
std::string reviewBarWindow(int slideShowWidth, bool holder) {
    // The items start at positions that alignment is expected to change. The 11, 12 of ssss
    // differs from its aligned place, so a test can tell whether it was moved or left alone.
    const std::string items =
        R"(<widget class="QWidget" name="wbar"><property name="vornClass" stdset="0"><string>TTestWindowBarView</string></property>
   <property name="geometry"><rect><x>7</x><y>9</y><width>400</width><height>30</height></rect></property>
   <widget class="QFrame" name="shad"><property name="geometry"><rect><x>3</x><y>0</y><width>100</width><height>30</height></rect></property></widget>
   <widget class="QPushButton" name="rset"><property name="geometry"><rect><x>0</x><y>0</y><width>60</width><height>20</height></rect></property><property name="text"><string>&amp;Reset</string></property></widget>
   <widget class="QPushButton" name="fold"><property name="geometry"><rect><x>0</x><y>0</y><width>50</width><height>20</height></rect></property><property name="text"><string>&amp;Folder</string></property></widget>
   <widget class="QPushButton" name="ssss"><property name="geometry"><rect><x>11</x><y>12</y><width>)" +
        std::to_string(slideShowWidth) +
        R"(</width><height>20</height></rect></property><property name="text"><string>&amp;Slides</string></property></widget>
  </widget>)";
    const std::string window = R"(<ui version="4.0"><widget class="QWidget" name="prev">
  <property name="geometry"><rect><x>0</x><y>0</y><width>500</width><height>80</height></rect></property>
  <property name="windowTitle"><string>Review</string></property>)";
    if (!holder)
        return window + items + "</widget></ui>";
    // Spacing and margins are 0 so that the holder's 300 and the button's 200 add up to the
    // window's 500. Equal minimum and maximum sizes pin the holder, so the layout cannot stretch
    // it.
    return window + R"(<layout class="QHBoxLayout" name="row"><property name="spacing"><number>0</number></property>
   <property name="leftMargin"><number>0</number></property><property name="topMargin"><number>0</number></property>
   <property name="rightMargin"><number>0</number></property><property name="bottomMargin"><number>0</number></property>
   <item><widget class="QWidget" name="bhld"><property name="minimumSize"><size><width>300</width><height>30</height></size></property>
    <property name="maximumSize"><size><width>300</width><height>30</height></size></property>
    <layout class="QVBoxLayout" name="holderColumn"><property name="leftMargin"><number>0</number></property><property name="topMargin"><number>0</number></property>
     <property name="rightMargin"><number>0</number></property><property name="bottomMargin"><number>0</number></property>
     <item>)" + items + R"(</item></layout></widget></item>
   <item><widget class="QPushButton" name="othr"><property name="minimumSize"><size><width>200</width><height>30</height></size></property><property name="text"><string>&amp;Other</string></property></widget></item>
  </layout></widget></ui>)";
}

TEST_F(SharedWindowsTest, TheReviewBarPlacesResetFolderAndSlideShowAcrossTheMastersWidth) {
    struct tCase {
        const char* name;
        bool showReset;
        int slideShowWidth;
        QPoint reset;
        QPoint folder;
        QPoint slideShow;
    };
    // Items are set from the right with gaps of 5: on a bar 500 wide, the 60 wide reset starts at
    // 500 - 5 - 60 = 435 and the 50 wide folder at 435 - 5 - 50 = 380. A hidden reset takes no
    // width, which puts it at 495 and folder at 440; its y of 31 lies below the 30 high bar. The
    // slide show is centred, (500 - 80) / 2 = 210 across and (30 - 20) / 2 = 5 down, unless it is
    // as wide as the bar.
    const tCase cases[] = {
        {"reset shown", true, 80, {435, 4}, {380, 4}, {210, 5}},
        {"reset hidden below the bar", false, 80, {495, 31}, {440, 4}, {210, 5}},
        {"a slide-show item as wide as the bar stays", true, 500, {435, 4}, {380, 4}, {11, 12}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWindowKit kit(NewWindowFromDesigner(reviewBarWindow(c.slideShowWidth, false)));
        auto& barView = kit.viewAs<TTestWindowBarView>(fourCC("wbar"));
        // The bar takes its width from the master window and the place of reset from the flag, so
        // both are set before AlignItems runs.
        barView.SetMasterWindow(&kit.window());
        barView.SetDoShowRSET(c.showReset);
        barView.AlignItems();
        EXPECT_EQ(kit.widget(fourCC("wbar")).geometry(), QRect(0, 0, 500, 30));
        EXPECT_EQ(kit.widget(fourCC("shad")).geometry(), QRect(0, 0, 500, 30));
        EXPECT_EQ(kit.widget(fourCC("rset")).pos(), c.reset);
        EXPECT_EQ(kit.widget(fourCC("fold")).pos(), c.folder);
        EXPECT_EQ(kit.widget(fourCC("ssss")).pos(), c.slideShow);
    }
}

// Inside a holder the window lays out, the bar never reaches under the controls beside it, and
// its items follow the holder's width when the window gives it another.
TEST_F(SharedWindowsTest, AReviewBarInALaidOutHolderKeepsItsItemsInsideTheHolder) {
    CWindowKit kit(NewWindowFromDesigner(reviewBarWindow(80, true)));
    auto& barView = kit.viewAs<TTestWindowBarView>(fourCC("wbar"));
    barView.SetMasterWindow(&kit.window());
    barView.SetDoShowRSET(true);
    barView.AlignItems();
    // The layout does its work in posted events, so sizes are read after those have been handled.
    vorn::test::processEvents();
    EXPECT_EQ(kit.widget(fourCC("wbar")).width(), 300);
    EXPECT_EQ(kit.widget(fourCC("shad")).width(), 300);
    EXPECT_EQ(kit.widget(fourCC("rset")).pos(), QPoint(235, 4)) << "right-aligned inside the holder, not the window";
    EXPECT_EQ(kit.widget(fourCC("fold")).pos(), QPoint(180, 4));

    QWidget& holder = kit.widget(fourCC("bhld"));
    // Lowering both bounds leaves the layout no choice but 260. AlignItems is not called again, so
    // the checks below show that the bar realigns its items by itself when its width changes:
    // reset lands at 260 - 5 - 60 = 195.
    holder.setMinimumWidth(260);
    holder.setMaximumWidth(260);
    vorn::test::processEvents();
    EXPECT_EQ(kit.widget(fourCC("shad")).width(), 260);
    EXPECT_EQ(kit.widget(fourCC("rset")).pos(), QPoint(195, 4)) << "the items follow the holder's new width";
}

} // namespace
