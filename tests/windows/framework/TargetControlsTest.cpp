/*
 * Checks how controls take and give up the application's target, and how the enabling helpers
 * change views, using one window built from an inline form. Presses, releases, keys and focus
 * changes are sent through the kit. The outcome is read from three places: the target held by the
 * application object, the frame adorners on the view, and the events logged by the window. Several
 * tests compare the whole log, so an additional event fails them as surely as a missing one.
 */
#include "windows/framework/TargetControls.h"
#include "platform/framework/Application.h"
#include "windows/framework/Adorners.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <utility>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// The event numbers identify the senders in the log: 3 for the edit field, 40 for the plain target
// control and 41 for the one that keeps the target.
constexpr const char* kTargetWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="targ">
  <property name="windowTitle"><string>Target controls</string></property>
  <property name="vornClass" stdset="0"><string>TEventLogWindow</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QLineEdit" name="name">
     <property name="eventNumber" stdset="0"><number>3</number></property></widget></item>
   <item><widget class="QLabel" name="tgt1">
     <property name="text"><string>Takes the target while pressed</string></property>
     <property name="vornClass" stdset="0"><string>TTargetControl</string></property>
     <property name="eventNumber" stdset="0"><number>40</number></property></widget></item>
   <item><widget class="QLabel" name="stay">
     <property name="text"><string>Keeps the target</string></property>
     <property name="vornClass" stdset="0"><string>TStaysTargetControl</string></property>
     <property name="eventNumber" stdset="0"><number>41</number></property></widget></item>
   <item><widget class="QWidget" name="grup">
     <layout class="QHBoxLayout" name="row">
      <item><widget class="QPushButton" name="one "><property name="text"><string>&amp;One</string></property></widget></item>
      <item><widget class="QPushButton" name="two "><property name="text"><string>&amp;Two</string></property></widget></item>
     </layout>
   </widget></item>
  </layout>
 </widget>
</ui>
)";

constexpr OSType kName = fourCC("name");
constexpr OSType kTarget = fourCC("tgt1");
constexpr OSType kStays = fourCC("stay");

// Records the events that reach the window: number and source identifier.
class TEventLogWindow : public TWindow {
public:
    // A source that is not a view is logged with identifier 0 instead of being dropped, so the log
    // shows every event that arrives here, in order.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        const auto* view = dynamic_cast<TView*>(source);
        fEvents.emplace_back(eventNumber, view ? view->GetIdentifier() : 0);
        TWindow::DoEvent(eventNumber, source);
    }
    std::vector<std::pair<EventNumber, OSType>> fEvents;
};

// Shows the sunken frame: one 'frme' adorner.
bool isSunken(TView& view) {
    const std::vector<TAdorner*> adorners = GetAdorners(view);
    // Exactly one frame is required. A second frame added by a repeated press would make this
    // false, just as a missing one does.
    return std::count_if(adorners.begin(), adorners.end(),
                         [](TAdorner* adorner) { return adorner->GetIdentifier() == fourCC("frme"); }) == 1;
}

class TargetControlsTest : public ::testing::Test {
protected:
    // The form names this window class as text, so it has to be registered before the fixture
    // builds its kit.
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerViewClass<TEventLogWindow>("TEventLogWindow");
    }
    // Declared before the kit, so it exists while the window is built and is destroyed after it.
    TApplication application;
    CWindowKit kit{NewWindowFromDesigner(kTargetWindow)};
    // The unchecked cast relies on the form naming TEventLogWindow as the window's class.
    TEventLogWindow& window() { return static_cast<TEventLogWindow&>(kit.window()); }
    QPoint middle(OSType id) { return kit.widget(id).rect().center(); }
    // Puts the keyboard focus in the field with text typed, so that leaving it triggers its check.
    // A failed assertion leaves only this helper, and the calling test carries on.
    void editName() {
        kit.type(kName, "Ann");
        ASSERT_TRUE(kit.widget(kName).hasFocus());
    }
};

TEST_F(TargetControlsTest, APressLeavesTheFieldAndTheReleaseGivesTheTargetToTheWindow) {
    editName();
    kit.press(kTarget, middle(kTarget));
    // The field was left (its check ran) and the control took the target, sunken.
    EXPECT_FALSE(kit.widget(kName).hasFocus());
    // The field's event is the first in the log, so the check on leaving it came before anything
    // the control reported.
    EXPECT_EQ(window().fEvents.front(), std::make_pair(EventNumber(3), kName));
    EXPECT_EQ(application.GetTarget(), &kit.view(kTarget));
    EXPECT_TRUE(isSunken(kit.view(kTarget)));
    kit.screenshot("target-control-pressed");

    kit.release(kTarget, middle(kTarget));
    EXPECT_EQ(application.GetTarget(), &kit.window());
    EXPECT_FALSE(isSunken(kit.view(kTarget)));
    // The click is reported on release, as the last event.
    EXPECT_EQ(window().fEvents.back(), std::make_pair(EventNumber(40), kTarget));
}

TEST_F(TargetControlsTest, AReleaseOutsideReportsNoClick) {
    kit.press(kTarget, middle(kTarget));
    // The point lies up and to the left of the control, so the release counts as abandoning the
    // press: the frame goes, but no event is sent.
    kit.release(kTarget, QPoint(-20, -20));
    EXPECT_TRUE(window().fEvents.empty());
    EXPECT_FALSE(isSunken(kit.view(kTarget)));
}

TEST_F(TargetControlsTest, AStaysTargetControlKeepsItsFrameUntilAnotherFieldTakesTheKeys) {
    kit.press(kStays, middle(kStays));
    kit.release(kStays, middle(kStays));
    EXPECT_EQ(window().fEvents.back(), std::make_pair(EventNumber(41), kStays));
    EXPECT_TRUE(isSunken(kit.view(kStays)));
    // Unlike the plain control, this one is still the target after the release, and its frame
    // shows that.
    EXPECT_EQ(application.GetTarget(), &kit.view(kStays));
    kit.screenshot("stays-target-control-released");

    // Moving the focus to the field takes the keys away from the control. The target then goes to
    // the window, not to the field.
    kit.widget(kName).setFocus(Qt::TabFocusReason);
    vorn::test::processEvents();
    EXPECT_FALSE(isSunken(kit.view(kStays)));
    EXPECT_EQ(application.GetTarget(), &kit.window());
}

TEST_F(TargetControlsTest, SpaceOnAFocusedTargetControlIsAClick) {
    kit.widget(kTarget).setFocus(Qt::TabFocusReason);
    kit.key(Qt::Key_Space);
    // One event in total: the key counts as a single click, and gaining the focus reports nothing.
    EXPECT_EQ(window().fEvents, (std::vector<std::pair<EventNumber, OSType>>{{40, kTarget}}));
    EXPECT_FALSE(isSunken(kit.view(kTarget)));
}

TEST_F(TargetControlsTest, EnableControlEnablesDimsAndShowsInOneCall) {
    TView& one = kit.view(fourCC("one "));
    EnableControl(&one, false, false);
    EXPECT_FALSE(kit.isEnabled(fourCC("one ")));
    EXPECT_FALSE(kit.isShown(fourCC("one ")));
    EnableControl(&one, true, true);
    EXPECT_TRUE(kit.isEnabled(fourCC("one ")));
    EXPECT_TRUE(kit.isShown(fourCC("one ")));

    // Only the views inside the group are disabled. The group itself stays enabled, so one button
    // can be enabled again on its own.
    EnableSubViews(&kit.view(fourCC("grup")), false);
    EXPECT_FALSE(kit.isEnabled(fourCC("one ")));
    EXPECT_FALSE(kit.isEnabled(fourCC("two ")));
    EXPECT_TRUE(kit.isEnabled(fourCC("grup")));
    EnableButton(&kit.viewAs<TButton>(fourCC("two ")), true);
    EXPECT_TRUE(kit.isEnabled(fourCC("two ")));

    // Nothing for no view.
    EnableControl(nullptr, false);
    // These calls have no expectation after them: returning normally is the whole check.
    EnableControl(nullptr, false, false);
    EnableSubViews(nullptr, false);
    EnableText(nullptr, false);
    EnableButton(nullptr, false);
}

TEST_F(TargetControlsTest, DisablingAFieldBeingEditedChecksItFirstAndDoesNotDimIt) {
    editName();
    EnableText(&kit.view(kName), false);
    // The edit was pending, so disabling the field first sends its check event, exactly once.
    EXPECT_EQ(window().fEvents, (std::vector<std::pair<EventNumber, OSType>>{{3, kName}}));
    auto& edit = static_cast<QLineEdit&>(kit.widget(kName));
    EXPECT_TRUE(edit.isEnabled()); // not dimmed
    // The field is locked by making it read-only and refusing the focus, which leaves its normal
    // look. Code that asks the widget whether it is enabled will therefore still get true.
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.focusPolicy(), Qt::NoFocus);

    EnableText(&kit.view(kName), true);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);
    // Typing adds to the end of the text, so "AnnB" shows both that the field accepts keys again
    // and that its old text survived.
    kit.type(kName, "B");
    EXPECT_EQ(kit.textOf(kName), "AnnB");
}

} // namespace
