/*
 * Tests the step arrows, the name field and the printer popup in a small window built from the
 * designer description below. The fixture registers the view classes the description names and
 * gives the application a tick source of its own, so time moves only when a test calls pass. Steps
 * from the arrows arrive as events at TStepLogWindow, which keeps them in order for comparison.
 * The popup tests type a name first, then try to open or step the popup and look at the recorded
 * alerts.
 */
#include "windows/preferences/PreferenceControls.h"

#include "platform/framework/Application.h"
#include "windows/framework/TickPulse.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/PreferencesView.h"
#include "support/RecordingAlerts.h"
#include "support/WindowTestKit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// A number field with its arrows, and a canvas name beside its printer popup.
constexpr const char* kControlsWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="ctls">
  <property name="windowTitle"><string>Preference controls</string></property>
  <property name="vornClass" stdset="0"><string>TStepLogWindow</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><layout class="QHBoxLayout" name="number">
    <item><widget class="QLabel" name="valu"><property name="text"><string>0</string></property></widget></item>
    <item><widget class="QWidget" name="arro">
      <property name="vornClass" stdset="0"><string>TArrowsControl</string></property>
      <property name="minimumSize"><size><width>20</width><height>41</height></size></property>
      <property name="maximumSize"><size><width>20</width><height>41</height></size></property></widget></item>
   </layout></item>
   <item><widget class="QWidget" name="canv">
    <layout class="QHBoxLayout" name="canvas">
     <item><widget class="QLineEdit" name="name">
       <property name="vornClass" stdset="0"><string>TPopupEditText</string></property></widget></item>
     <item><widget class="QComboBox" name="prtr">
       <property name="vornClass" stdset="0"><string>TPrinterPopup</string></property>
       <item><property name="text"><string>Sony</string></property></item>
       <item><property name="text"><string>Kodak</string></property></item>
       <item><property name="text"><string>Fuji</string></property></item></widget></item>
    </layout>
   </widget></item>
  </layout>
 </widget>
</ui>
)";

// These must match the widget names in the description above, by which the kit finds the views.
constexpr OSType kArrows = fourCC("arro");
constexpr OSType kName = fourCC("name");
constexpr OSType kPrinter = fourCC("prtr");

// Steps its label as a panel steps the field paired with its arrows.
class TStepLogWindow : public TWindow {
public:
    // Step events are logged and go no further. Other events pass to TWindow, so the window
    // otherwise behaves as usual.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        if (eventNumber == mArrowsStepUp || eventNumber == mArrowsStepDown) {
            fSteps.push_back(eventNumber);
            return;
        }
        TWindow::DoEvent(eventNumber, source);
    }
    long Count(EventNumber step) const { return std::count(fSteps.begin(), fSteps.end(), step); }
    std::vector<EventNumber> fSteps;
};

class PreferenceControlsTest : public testing::Test {
protected:
    // Has to run before a fixture is constructed, since building the window looks up these class
    // names. The parameterized suites inherit it, so it runs once for each suite and the same
    // names are registered again within one run.
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerPreferenceViewClasses();
        registerViewClass<TStepLogWindow>("TStepLogWindow");
    }
    PreferenceControlsTest() {
        // The lambda reads the fixture's own counter through this, so it must not be called after
        // the fixture is gone.
        application.SetTickSource([this] { return fTicks; });
    }

    // Advances one tick at a time with a pulse after each. A single jump of 60 ticks would give
    // the timers one pulse instead of 60, and the repeats in between could not be counted.
    void pass(UInt32 ticks) {
        for (UInt32 tick = 0; tick < ticks; ++tick) {
            ++fTicks;
            pulseTickTimers();
        }
    }
    // The cast relies on the description naming TStepLogWindow as the class of the top widget.
    TStepLogWindow& window() { return static_cast<TStepLogWindow&>(kit.window()); }
    QComboBox& printers() { return static_cast<QComboBox&>(kit.widget(kPrinter)); }

    // The order of these members counts: the kit comes last, so the window is built when the
    // application and the alerts exist, and is destroyed before them.
    UInt32 fTicks = 9000;
    TApplication application;
    CRecordingAlerts fAlerts;
    CWindowKit kit{NewWindowFromDesigner(kControlsWindow)};
};

struct tHalfCase {
    const char* name;
    int y; // in a control 41 high: the middle line is 20
    EventNumber step;
};

class ArrowsHalfTest : public PreferenceControlsTest, public testing::WithParamInterface<tHalfCase> {};

TEST_P(ArrowsHalfTest, APressStepsByTheHalfItLandsIn) {
    // The points of the cases are worked out for this height: rows 0 to 40, with 20 rows on either
    // side of row 20. At another height they would no longer mark the edge between the halves, so
    // the test stops here.
    ASSERT_EQ(kit.widget(kArrows).height(), 41);
    kit.press(kArrows, {10, GetParam().y});
    kit.release(kArrows, {10, GetParam().y});
    // Compares the whole log, so a second step caused by the release would fail too.
    EXPECT_EQ(window().fSteps, std::vector<EventNumber>{GetParam().step});
}

// Rows 20 and 21 pin the boundary: the middle line belongs to the upper half, and stepping down
// starts one row below it.
INSTANTIATE_TEST_SUITE_P(Points, ArrowsHalfTest,
                         testing::Values(tHalfCase{"Top", 0, mArrowsStepUp}, tHalfCase{"MiddleLine", 20, mArrowsStepUp},
                                         tHalfCase{"JustBelowTheMiddle", 21, mArrowsStepDown},
                                         tHalfCase{"Bottom", 40, mArrowsStepDown}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceControlsTest, HeldArrowsRepeatEveryFiveTicksOnlyWhileTheMouseIsOnThem) {
    // Row 35 lies in the lower half. The first step comes with the press itself, before a tick has
    // passed.
    kit.press(kArrows, {10, 35});
    EXPECT_EQ(window().Count(mArrowsStepDown), 1);
    kit.screenshot("arrows-held-down");

    pass(60); // one second: twelve repeats
    // One step from the press and 60 / 5 = 12 repeats make 13.
    EXPECT_EQ(window().Count(mArrowsStepDown), 13);

    // A negative x is left of the control while the button stays down. Thirty ticks would add six
    // steps if the repeats went on.
    kit.moveMouse(kArrows, {-40, 35});
    pass(30);
    EXPECT_EQ(window().Count(mArrowsStepDown), 13);

    // Back on the upper arrow the repeats resume, stepping up.
    kit.moveMouse(kArrows, {10, 5});
    pass(5);
    EXPECT_EQ(window().Count(mArrowsStepUp), 1);

    kit.release(kArrows, {10, 5});
    // The total covers both directions, so after the release neither kind of step may be added.
    const size_t steps = window().fSteps.size();
    pass(30);
    EXPECT_EQ(window().fSteps.size(), steps);
}

TEST_F(PreferenceControlsTest, TheArrowKeysStepOnceEach) {
    // The keys go to the widget with the focus, so the arrows need it first.
    kit.widget(kArrows).setFocus(Qt::TabFocusReason);
    kit.key(Qt::Key_Up);
    kit.key(Qt::Key_Down);
    kit.key(Qt::Key_Down);
    EXPECT_EQ(window().fSteps, (std::vector<EventNumber>{mArrowsStepUp, mArrowsStepDown, mArrowsStepDown}));
}

struct tNameCase {
    const char* name;
    const char* text;
    bool valid;
};

class PopupNameTest : public PreferenceControlsTest, public testing::WithParamInterface<tNameCase> {};

TEST_P(PopupNameTest, RefusesParenthesesAndSlashAnywhere) {
    auto& field = kit.viewAs<TPopupEditText>(kName);
    field.SetText(GetParam().text);
    // A validation error of zero means the name is accepted.
    EXPECT_EQ(field.GetValidationError() == 0, GetParam().valid) << GetParam().text;
}

// The refused characters stand first, inside and last, so a check of one end alone would fail. An
// empty name is accepted.
INSTANTIATE_TEST_SUITE_P(Names, PopupNameTest,
                         testing::Values(tNameCase{"Empty", "", true}, tNameCase{"Plain", "Canvas 4x6 - 2 up", true},
                                         tNameCase{"OpeningFirst", "(Sony", false},
                                         tNameCase{"ClosingInside", "Sony)6x8", false},
                                         tNameCase{"SlashLast", "5x7/", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceControlsTest, APopupNameHoldsAtMost255Characters) {
    // The limit also holds for text set from code: 300 characters go in and 255 come back.
    kit.viewAs<TPopupEditText>(kName).SetText(std::string(300, 'n'));
    EXPECT_EQ(kit.viewAs<TPopupEditText>(kName).GetText().size(), 255u);
}

TEST_F(PreferenceControlsTest, ThePrinterPopupOpensBesideAValidName) {
    kit.type(kName, "Wallets");
    kit.click(kPrinter);
    EXPECT_TRUE(printers().view()->isVisible());
    // The list is closed again so that the Down key below steps the popup itself and not an open
    // list.
    printers().hidePopup();
    EXPECT_TRUE(fAlerts.fMessages.empty());

    QTest::keyClick(&printers(), Qt::Key_Down);
    EXPECT_EQ(printers().currentIndex(), 1);
}

TEST_F(PreferenceControlsTest, ThePrinterPopupStaysClosedAndNamesTheRefusalBesideAnInvalidName) {
    // The name is invalid because of its parentheses, so the click must leave the list closed,
    // raise one alert and put the focus back into the name.
    kit.type(kName, "Wallets (8)");
    kit.click(kPrinter);
    EXPECT_FALSE(printers().view()->isVisible());
    EXPECT_EQ(fAlerts.fMessages, std::vector<std::string>{"A name cannot contain “(”, “)” or “/”."});
    EXPECT_TRUE(kit.widget(kName).hasFocus());

    // Nor does the keyboard step to another printer.
    QTest::keyClick(&printers(), Qt::Key_Down);
    // The popup stays on its first item, and the refused key raises an alert of its own, which
    // takes the count from one to two.
    EXPECT_EQ(printers().currentIndex(), 0);
    EXPECT_EQ(fAlerts.fMessages.size(), 2u);

    // Tab still leaves it.
    printers().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&printers(), Qt::Key_Tab);
    // Still two: leaving with Tab is not refused, or the keyboard would be trapped in the popup
    // while the name is invalid.
    EXPECT_EQ(fAlerts.fMessages.size(), 2u);
}

} // namespace
