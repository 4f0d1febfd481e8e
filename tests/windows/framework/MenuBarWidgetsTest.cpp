/*
 * Checks that a designer window's Qt menu bar mirrors the toolbox menus and sends its choices back
 * as commands. The fixture loads the menus afresh before a test and disposes of them afterwards,
 * because they are reached through free functions and not through an object of the test's own. A
 * test then makes a window from kBarWindow, finds the Qt menus by object name and drives them by
 * signal, trigger or key. TMenuApplication stands at both ends: its DoSetupMenus decides what is
 * enabled, and its DoMenuCommand records what was chosen. A choice arrives through the event loop,
 * so events have to be processed before fChosen is read.
 */
#include "windows/framework/MenuBarWidgets.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/WindowTargets.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/PascalString.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

constexpr const char* kBarWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="barw">
  <property name="windowTitle"><string>With a menu bar</string></property>
  <property name="hasMenuBar" stdset="0"><bool>true</bool></property>
  <property name="geometry"><rect><x>0</x><y>0</y><width>420</width><height>160</height></rect></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QLabel" name="note"><property name="text"><string>The program's menus above.</string></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// Takes the edit commands: Undo is enabled and checked, Preferences stays disabled.
class TMenuApplication : public TApplication {
public:
    void DoSetupMenus() override {
        TApplication::DoSetupMenus();
        EnableCheck(cUndo, true, true);
        // 36 is the command that Ctrl+Q sends in the shortcut test. Preferences is left
        // unmentioned here, which gives the tests a disabled item to compare with.
        Enable(36, true);
    }
    // The base class is not called, so a chosen command is recorded and goes no further; choosing
    // 36 doesn't set off a real quit in the middle of a test.
    void DoMenuCommand(CommandNumber command) override { fChosen.push_back(command); }
    std::vector<CommandNumber> fChosen;
};

class MenuBarWidgetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn::test::ensureWidgetApplication(); }
    // Runs after the fixture's application has been constructed. Menus are emptied before loading,
    // so that leftovers can't double the ones looked up by ID.
    void SetUp() override {
        DisposeAllMenus();
        LoadMenuBar();
        ShowMenuBar();
    }
    // A test may hide the bar or take a menu off it; both are undone here so that the next test
    // doesn't inherit them.
    void TearDown() override {
        ShowMenuBar();
        DisposeAllMenus();
    }

    // Returns a reference, so a missing bar can't be passed back as null; the exception ends the
    // test and gtest reports it as a failure.
    QMenuBar& menuBar(CWindowKit& kit) {
        auto* bar = widgetOf(kit.window())->findChild<QMenuBar*>();
        if (!bar)
            throw std::runtime_error("no menu bar");
        return *bar;
    }
    // Goes by object name, so menu 129 is found as "menu129" whatever its title or place on the
    // bar.
    static QMenu& menu(QMenuBar& bar, SInt16 menuID) {
        auto* found = bar.findChild<QMenu*>(QStringLiteral("menu%1").arg(menuID));
        if (!found)
            throw std::runtime_error("no menu " + std::to_string(menuID));
        return *found;
    }
    // The text must match exactly. Null means no such item, and callers assert on it before using
    // the action.
    static QAction* item(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    TMenuApplication application;
};

// The menus follow the window in front by the rule a program's wiring installs, never because a
// window was made: without the rule they start at the target as it stands, a window gone too.
TEST_F(MenuBarWidgetsTest, TheMenusFollowTheFrontWindowByTheRuleTheWiringInstalls) {
    vorn::CInstallations wiring;
    // Installing null makes the hook read as not installed, so the check below shows whether
    // making a window put a rule there.
    wiring.Install(gMenuTargetRule, nullptr);
    CWindowKit front(NewWindowFromDesigner(kBarWindow));
    // Held without a kit, so that nothing shows it: the later checks need a window that exists but
    // is not in front.
    const std::unique_ptr<TWindow> hidden = NewWindowFromDesigner(kBarWindow);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(gMenuTargetRule.isInstalled()) << "making and showing windows installed a menu rule";
    EXPECT_EQ(menuTargetOf(hidden.get()), hidden.get());

    wiring.Install(gMenuTargetRule, &frontWindowTarget);
    EXPECT_EQ(menuTargetOf(hidden.get()), &front.window()) << "the menus stayed with a window not shown";
    EXPECT_EQ(menuTargetOf(&front.window()), &front.window());
}

TEST_F(MenuBarWidgetsTest, AWindowWithAMenuBarShowsTheProgramsMenus) {
    CWindowKit kit(NewWindowFromDesigner(kBarWindow));
    QMenuBar& bar = menuBar(kit);
    std::vector<std::string> titles;
    for (QAction* action : bar.actions())
        titles.push_back(action->text().toStdString());
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[0], "File");
    EXPECT_EQ(titles[1], "Edit");
    kit.screenshot("menu-bar");
}

TEST_F(MenuBarWidgetsTest, OpeningAMenuShowsWhatTheSetUpPassEnabledAndChecked) {
    CWindowKit kit(NewWindowFromDesigner(kBarWindow));
    QMenu& edit = menu(menuBar(kit), 129);
    // Qt sends this signal just before a menu shows. Sending it by hand runs the set-up pass
    // without opening a menu that would take over the input.
    Q_EMIT edit.aboutToShow();
    QAction* undo = item(edit, "Undo");
    QAction* preferences = item(edit, QString::fromUtf8("Preferences…"));
    ASSERT_TRUE(undo && preferences);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->isChecked());
    EXPECT_FALSE(preferences->isEnabled());
    undo->trigger();
    EXPECT_TRUE(application.fChosen.empty()) << "a choice runs once the menu's own event is over";
    vorn::test::processEvents();
    EXPECT_EQ(application.fChosen, std::vector<CommandNumber>{cUndo});
}

TEST_F(MenuBarWidgetsTest, AShortcutMakesTheChoiceOnlyWhenItsCommandIsEnabled) {
    CWindowKit kit(NewWindowFromDesigner(kBarWindow));
    QWidget* top = widgetOf(kit.window());
    // Qt fires window shortcuts only in the active window, so the activation has to be processed
    // before the keys are sent.
    top->activateWindow();
    vorn::test::processEvents();
    QTest::keyClick(top, Qt::Key_Q, Qt::ControlModifier);     // Quit: enabled
    QTest::keyClick(top, Qt::Key_Comma, Qt::ControlModifier); // Preferences: not enabled
    vorn::test::processEvents();
    // One entry proves two things: Quit worked although no menu had been opened, and the disabled
    // Preferences left nothing behind.
    EXPECT_EQ(application.fChosen, std::vector<CommandNumber>{36});
}

TEST_F(MenuBarWidgetsTest, TheBarFollowsTheModelAndMenusCodeFills) {
    CWindowKit kit(NewWindowFromDesigner(kBarWindow));
    QMenuBar& bar = menuBar(kit);
    HideMenuBar();
    EXPECT_FALSE(bar.isVisible());
    ShowMenuBar();
    EXPECT_TRUE(bar.isVisible());
    RemoveMenuFromBar(134);
    // Asks the bar directly, since menu() would throw for the very absence that is expected here.
    EXPECT_EQ(bar.findChild<QMenu*>(QStringLiteral("menu134")), nullptr);
    // An item code adds shows the next time the menu opens.
    AppendMenuItemText(GetMenuHandle(133), Str255("Added by code"));
    QMenu& tools = menu(bar, 133);
    Q_EMIT tools.aboutToShow();
    ASSERT_NE(item(tools, "Added by code"), nullptr);
    EXPECT_FALSE(item(tools, "Added by code")->isEnabled()); // it sends no command
}

} // namespace
