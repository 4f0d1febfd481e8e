/*
 * Checks the buttons, labels and controls that open a popup menu when the mouse is held on them,
 * and that otherwise act as ordinary clicks. The window is built from designer text, and its
 * class, TPopupLogWindow, logs the events that reach it. Time is mostly simulated: the application
 * reads its ticks from the fixture, and pass() advances them, pulses the timers and then runs the
 * posted commands, after which a due menu is open. A typical test presses, passes ticks, chooses
 * or closes, releases, and compares the whole log. The release must come after the choice, as it
 * does for a hand holding the button.
 */
#include "windows/framework/PopupControls.h"
#include "platform/framework/Application.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/TickPulse.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

using vorn::test::chooseInOpenMenu;
using vorn::test::closeOpenMenu;
using vorn::test::CWindowKit;
using vorn::test::openMenuTexts;

namespace {

// Items "<name> 1" … "<name> <count>" for a popup's `menuItems`.
std::string items(const std::string& name, int count) {
    std::string list;
    for (int item = 1; item <= count; ++item)
        list += "<string>" + name + " " + std::to_string(item) + "</string>";
    return "<property name=\"menuItems\" stdset=\"0\"><stringlist>" + list + "</stringlist></property>";
}

// The `items` parameter is the finished property text that the function of the same name returns,
// and it goes in as it stands. The popup is made invisible so that it takes no room in the layout;
// the controls find it by its identifier.
std::string hiddenPopup(const std::string& id, const std::string& items, const std::string& className = "TPopup") {
    return "<item><widget class=\"QPushButton\" name=\"" + id + "\"><property name=\"visible\"><bool>false</bool>" +
           "</property><property name=\"vornClass\" stdset=\"0\"><string>" + className + "</string></property>" +
           items + "</widget></item>";
}

// The text goes into the XML unescaped, so callers write "&amp;" for the ampersand that marks a
// shortcut letter. Event number 50 is given to the controls made here, and is therefore what a
// plain click reports in the tests.
std::string control(const std::string& qtClass, const std::string& id, const std::string& className,
                    const std::string& text) {
    return "<item><widget class=\"" + qtClass + "\" name=\"" + id + "\"><property name=\"text\"><string>" + text +
           "</string></property>" + "<property name=\"vornClass\" stdset=\"0\"><string>" + className +
           "</string></property>" +
           "<property name=\"eventNumber\" stdset=\"0\"><number>50</number></property></widget></item>";
}

// Without popups the buttons, labels and controls remain but have nothing to open; "flot" and
// "bigf" keep the menus they carry themselves. 'pop7' is a combo box, so that this kind of popup
// is covered along with the button kind.
std::string popupWindow(bool withPopups) {
    const std::string popups = !withPopups
                                   ? std::string()
                                   : hiddenPopup("pop4", items("Print", 15)) + hiddenPopup("pop5", items("View", 3)) +
                                         hiddenPopup("pop6", items("Define", 2)) +
                                         R"(<item><widget class="QComboBox" name="pop7">
     <property name="visible"><bool>false</bool></property>
     <item><property name="text"><string>Node 1</string></property></item>
     <item><property name="text"><string>Node 2</string></property></item>
     <item><property name="text"><string>Node 3</string></property></item></widget></item>)" +
                                         hiddenPopup("path", items("Old", 2));
    // The label's own popup comes after it here, so that the kit finds the label by the identifier.
    const std::string labelPopup = withPopups ? hiddenPopup("clic", items("Label", 3)) : std::string();
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="popw">
  <property name="windowTitle"><string>Popup controls</string></property>
  <property name="vornClass" stdset="0"><string>TPopupLogWindow</string></property>
  <layout class="QVBoxLayout" name="column">)" +
           popups + control("QPushButton", "prnt", "TPopupButton", "&amp;Print") +
           control("QPushButton", "prnp", "TPopupButton", "Print p&amp;age") +
           control("QPushButton", "xtra", "TPopupButton", "E&amp;xtra") +
           control("QPushButton", "node", "TPopupButton", "&amp;Node") +
           control("QFrame", "prvw", "TPopupControl", "") +
           control("QLabel", "prvp", "TPopupTargetControl", "Target, held for the view menu") +
           control("QLabel", "defn", "TPopupStaysTargetControl", "Stays target") +
           control("QLabel", "clic", "TClickStaticText", "Click label") + labelPopup +
           control("QLabel", "plbl", "TPathClickStaticText", "/photos/2026/ann.jpg") +
           R"(<item><widget class="QPushButton" name="flot">
     <property name="text"><string>&amp;Floating</string></property>
     <property name="vornClass" stdset="0"><string>TFloatingPopup</string></property>)" +
           items("Float", 2) + R"(</widget></item>
   <item><widget class="QPushButton" name="bigf">
     <property name="text"><string>&amp;Big menu</string></property>
     <property name="vornClass" stdset="0"><string>TIncreaseFontSizePopup</string></property>)" +
           items("Big", 2) + R"(</widget></item>
  </layout>
 </widget>
</ui>
)";
}

// One logged event. The defaulted comparison lets tests compare whole logs, so an extra, missing
// or misplaced event fails as surely as a wrong one.
struct tReport {
    EventNumber eventNumber;
    OSType source;
    short chosenItem; // for a popup's choice
    bool operator==(const tReport&) const = default;
};

class TPopupLogWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        const auto* view = dynamic_cast<TView*>(source);
        const auto* popup = dynamic_cast<TPopup*>(source);
        // A source that is no view is logged as 0 and one that is no popup gets item 0, so a
        // button's click reads {50, its identifier, 0}. Identifier and item are copied now because
        // a popup gets its own identifier and its first item back once its menu has closed.
        fReports.push_back({eventNumber, view ? view->GetIdentifier() : 0, popup ? popup->GetChosenItem() : short(0)});
        TWindow::DoEvent(eventNumber, source);
    }
    std::vector<tReport> fReports;
};

constexpr OSType kPrint = fourCC("prnt");
constexpr OSType kPrintPage = fourCC("prnp");
constexpr OSType kExtra = fourCC("xtra");
constexpr OSType kViewControl = fourCC("prvw");
constexpr OSType kTargetControl = fourCC("prvp");
constexpr OSType kStaysControl = fourCC("defn");
constexpr OSType kClickLabel = fourCC("clic");
constexpr OSType kPathLabel = fourCC("plbl");

TEST(PopupChoice, EachButtonOpensItsPopupUnderItsIdentifier) {
    struct tCase {
        const char* button;
        bool sittingStarted;
        const char* popup;
        OSType reported; // 0: the popup's own
    };
    // 'adfl' stands here twice because its popup depends on the situation: 'pop3' once a sitting
    // has started, 'pop4' before.
    const tCase cases[] = {
        {"drdr", false, "pop1", 0},
        {"file", false, "pop1", 0},
        {"frst", false, "pop1", 0},
        {"prim", false, "pop1", 0},
        {"last", false, "pop2", 0},
        {"stsi", false, "pop2", 0},
        {"setu", false, "pop3", 0},
        {"adfl", true, "pop3", 0},
        {"adfl", false, "pop4", 0},
        {"prnp", false, "pop4", 0},
        {"prnt", false, "pop4", 0},
        {"prvp", false, "pop5", 0},
        {"prvw", false, "pop5", 0},
        {"big ", false, "pop6", 0},
        {"defn", false, "pop6", 0},
        {"cscc", false, "pop7", 0},
        {"edpr", false, "pop7", 0},
        {"node", false, "pop7", 0},
        {"clst", false, "pop8", 0},
        {"tmpl", false, "pop8", 0},
        {"chtp", false, "pop9", 0},
        {"cpic", false, "pop9", 0},
        {"pvim", false, "pop9", 0},
        // Any other: 'pop5', told apart by the button's identifier plus 100.
        {"xtra", false, "pop5", fourCCFromString("xtra") + 100},
        {"\xff\xff\xff\xff", false, "pop5", 99}, // the sum wraps at 32 bits
    };
    for (const tCase& test : cases) {
        const OSType button = fourCCFromString(test.button);
        const OSType popup = fourCCFromString(test.popup);
        const tPopupChoice choice = choosePopupFor(button, tPopupSituation{test.sittingStarted, 0, false});
        // A 0 in the table is replaced by the popup's identifier, so the "file" row expects
        // {'pop1', 'pop1'} while "xtra" expects 'pop5' under another identifier.
        EXPECT_EQ(choice, (tPopupChoice{popup, test.reported ? test.reported : popup}))
            << test.button << (test.sittingStarted ? " in a sitting" : "");
    }
}

TEST(PopupChoice, ThePathMenuListsTheFileThenItsFolders) {
    // The file comes first, then its folders from the innermost outwards.
    EXPECT_EQ(pathMenuItems("/photos/2026/ann.jpg"), (std::vector<std::string>{"ann.jpg", "2026", "photos"}));
    // The doubled slash and the "." must leave no entries, so the list is the same as for the tidy
    // path.
    EXPECT_EQ(pathMenuItems("/photos//2026/./ann.jpg"), (std::vector<std::string>{"ann.jpg", "2026", "photos"}));
    // The root alone has no name to list, so the menu is empty.
    EXPECT_TRUE(pathMenuItems("/").empty());
}

class PopupControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        // The designer text names the window's class by string, so it must be known before the
        // constructor below makes the first window.
        registerViewClass<TPopupLogWindow>("TPopupLogWindow");
    }
    // The window is made in the initializer list, when the application already exists, as members
    // are constructed in the order they are declared. The tick source reads fTicks anew whenever
    // it is asked, so raising the field is enough to move the application's clock.
    explicit PopupControlsTest(bool withPopups = true) : kit(NewWindowFromDesigner(popupWindow(withPopups))) {
        application.SetTickSource([this] { return fTicks; });
    }
    // A failed ASSERT leaves its test at once, perhaps with a menu open. It is closed here, while
    // the window and application are still alive, since members are destroyed after this body.
    ~PopupControlsTest() override { closeOpenMenu(); }

    // Advances one tick at a time with a pulse after each, so a timer sees the clock move as it
    // would in use and not in one jump. Posted commands run once, after the last tick.
    void pass(UInt32 ticks) {
        for (UInt32 tick = 0; tick < ticks; ++tick) {
            ++fTicks;
            pulseTickTimers();
        }
        vorn::test::runPostedCommands();
    }
    QPoint middle(OSType id) { return kit.widget(id).rect().center(); }
    // A reference to the window's own log, so clearing it here empties the log for the next step.
    std::vector<tReport>& reports() { return static_cast<TPopupLogWindow&>(kit.window()).fReports; }
    // For identifiers known to be in the window. Where the popup may be absent, a test asks
    // findPopupIn and checks for null.
    TPopup& popup(OSType id) { return *findPopupIn(kit.window(), id); }
    // Judged by the texts of the open menu, so a menu without items would count as closed.
    bool menuOpen() { return !openMenuTexts().empty(); }

    UInt32 fTicks = 100;
    TApplication application;
    CWindowKit kit;
    vorn::CInstallations installations;
};

// The hold each control needs before its menu opens, and what a quick click of it reports.
struct tHoldCase {
    const char* name;
    OSType control;
    UInt32 holdTicks;
    bool clicks; // a quick click reports the control's event
    OSType popup;
    // The identifier the choice is logged under. It differs from the popup's own only for the
    // button outside the table, which adds 100 to its own identifier.
    OSType reported;
    bool clickWhenHeld; // the click is reported even when held
};

// Buttons need a hold of 33 ticks and the other controls 43. The popup control is the one case
// whose quick click reports nothing, and the stays-target control the one that reports its click
// even after a hold.
const tHoldCase kHoldCases[] = {
    {"button", kPrint, 33, true, fourCC("pop4"), fourCC("pop4"), false},
    {"button outside the table", kExtra, 33, true, fourCC("pop5"), fourCC("xtra") + 100, false},
    {"button of a combo box's popup", fourCC("node"), 33, true, fourCC("pop7"), fourCC("pop7"), false},
    {"popup control", kViewControl, 43, false, fourCC("pop5"), fourCC("pop5"), false},
    {"target control", kTargetControl, 43, true, fourCC("pop5"), fourCC("pop5"), false},
    {"stays-target control", kStaysControl, 43, true, fourCC("pop6"), fourCC("pop6"), true},
};

TEST_F(PopupControlsTest, AQuickClickIsTheOrdinaryClick) {
    for (const tHoldCase& test : kHoldCases) {
        SCOPED_TRACE(test.name);
        reports().clear();
        kit.press(test.control, middle(test.control));
        // One tick short of the hold, 32 for a button, which must still count as a click.
        pass(test.holdTicks - 1);
        EXPECT_FALSE(menuOpen());
        kit.release(test.control, middle(test.control));
        // Lets a full hold go by after the release. Had the release left the timer running, the
        // menu would open now.
        pass(test.holdTicks);
        EXPECT_FALSE(menuOpen());
        const std::vector<tReport> expected =
            test.clicks ? std::vector<tReport>{{50, test.control, 0}} : std::vector<tReport>{};
        EXPECT_EQ(reports(), expected);
    }
}

TEST_F(PopupControlsTest, AHeldPressOpensThePopupUnderItsIdentifierInsteadOfTheClick) {
    for (const tHoldCase& test : kHoldCases) {
        SCOPED_TRACE(test.name);
        reports().clear();
        kit.press(test.control, middle(test.control));
        pass(test.holdTicks);
        ASSERT_TRUE(menuOpen());
        // Saves a picture of the menu for the eye; no check depends on it.
        if (test.control == kPrint)
            QApplication::activePopupWidget()->grab().save(
                QString::fromStdString((vorn::test::screenshotFolder() / "popup-button-held-menu.png").string()));
        // While its menu is open the popup goes by the reported identifier.
        EXPECT_EQ(kit.window().FindSubView(test.popup), test.popup == test.reported ? &popup(test.popup) : nullptr);

        // The choice closes the menu while the mouse is still down. The release that follows must
        // not add a click, except for the stays-target control.
        ASSERT_TRUE(chooseInOpenMenu(2));
        kit.release(test.control, middle(test.control));
        std::vector<tReport> expected;
        // The order counts, as the logs are compared whole: the click stands before the popup's
        // choice.
        if (test.clickWhenHeld)
            expected.push_back({50, test.control, 0});
        expected.push_back({mPopupHit, test.reported, 2});
        EXPECT_EQ(reports(), expected);
        // Closed, it has its own identifier and item 1 back.
        EXPECT_FALSE(menuOpen());
        ASSERT_NE(findPopupIn(kit.window(), test.popup), nullptr);
        EXPECT_EQ(popup(test.popup).GetChosenItem(), 1);
        EXPECT_FALSE(kit.isShown(test.popup)); // still hidden: the layout never moved
    }
}

TEST_F(PopupControlsTest, TheMouseStrayingFromThePressOpensNoMenu) {
    kit.press(kPrint, middle(kPrint));
    // Four pixels is one more than a hold allows.
    kit.moveMouse(kPrint, middle(kPrint) + QPoint(4, 0));
    // Well past the 33 ticks of this button. The menu stays shut, but the release is still on the
    // button and so remains an ordinary click.
    pass(40);
    EXPECT_FALSE(menuOpen());
    kit.release(kPrint, middle(kPrint) + QPoint(4, 0));
    EXPECT_EQ(reports(), (std::vector<tReport>{{50, kPrint, 0}}));

    // Within three pixels it still counts as held.
    reports().clear();
    kit.press(kPrint, middle(kPrint));
    // Each direction is measured by itself: 3 across and 3 up pass, though the straight distance
    // is about 4.2.
    kit.moveMouse(kPrint, middle(kPrint) + QPoint(3, -3));
    pass(33);
    EXPECT_TRUE(menuOpen());
}

TEST_F(PopupControlsTest, EscapeClosesTheMenuWithoutAChoice) {
    kit.press(kExtra, middle(kExtra));
    pass(33);
    closeOpenMenu();
    // A hold that ended without a choice must not turn into a click when the button comes up.
    kit.release(kExtra, middle(kExtra));
    EXPECT_TRUE(reports().empty());
    // While the menu was open the popup went by 'xtra' plus 100. Closing without a choice must
    // restore its identifier too, or the next press would not find it.
    EXPECT_EQ(popup(fourCC("pop5")).GetIdentifier(), fourCC("pop5"));
}

TEST_F(PopupControlsTest, ThePrintButtonsSetThePrintMenuBeforeItShows) {
    // The last field set to true is what renames item 3 and disables items 14 and 15 in the checks
    // below.
    installations.Install(gPopupSituation, [] { return tPopupSituation{false, 0, true}; });
    kit.press(kPrint, middle(kPrint));
    pass(33);
    std::vector<std::string> texts = openMenuTexts();
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[2], "Print to Spooler…");
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Qt counts actions from 0, so at(13) is item 14. chooseInOpenMenu counts from 1, and its 14
    // is this same disabled item.
    EXPECT_FALSE(menu->actions().at(13)->isEnabled());
    EXPECT_FALSE(menu->actions().at(14)->isEnabled());
    EXPECT_FALSE(chooseInOpenMenu(14));
    closeOpenMenu();
    kit.release(kPrint, middle(kPrint));

    // The other print button opens the same 'pop4', so this also shows that the earlier text and
    // disabled items are set anew and don't linger: item 3 reads differently and item 15 can be
    // chosen.
    installations.Install(gPopupSituation, [] { return tPopupSituation{}; });
    kit.press(kPrintPage, middle(kPrintPage));
    pass(33);
    texts = openMenuTexts();
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[2], "Print Now…");
    ASSERT_TRUE(chooseInOpenMenu(15));
    kit.release(kPrintPage, middle(kPrintPage));
    EXPECT_EQ(reports(), (std::vector<tReport>{{mPopupHit, fourCC("pop4"), 15}}));
}

TEST_F(PopupControlsTest, ALabelOpensThePopupOfItsOwnIdentifier) {
    kit.press(kClickLabel, middle(kClickLabel));
    // A label's hold is 30 ticks: at 29 the menu is still shut, and one more opens it.
    pass(29);
    EXPECT_FALSE(menuOpen());
    pass(1);
    EXPECT_EQ(openMenuTexts(), (std::vector<std::string>{"Label 1", "Label 2", "Label 3"}));
    ASSERT_TRUE(chooseInOpenMenu(3));
    kit.release(kClickLabel, middle(kClickLabel));
    // Label and popup share the identifier 'clic', so the choice is logged under it. Item 3 rather
    // than 0 shows that it came from the popup.
    EXPECT_EQ(reports(), (std::vector<tReport>{{mPopupHit, kClickLabel, 3}}));
    // 'clic' goes back to its first item.
    EXPECT_EQ(popup(kClickLabel).GetChosenItem(), 1);
}

TEST_F(PopupControlsTest, APathLabelListsItsFile) {
    auto& label = kit.viewAs<TPathClickStaticText>(kPathLabel);
    // Without a file the menu keeps what it listed.
    kit.press(kPathLabel, middle(kPathLabel));
    pass(30);
    EXPECT_EQ(openMenuTexts(), (std::vector<std::string>{"Old 1", "Old 2"}));
    closeOpenMenu();
    kit.release(kPathLabel, middle(kPathLabel));

    // The file replaces the items the popup was built with, "Old 1" and "Old 2", by the time the
    // menu next opens.
    label.SetFile("/photos/2026/ann.jpg");
    kit.press(kPathLabel, middle(kPathLabel));
    pass(30);
    EXPECT_EQ(openMenuTexts(), (std::vector<std::string>{"ann.jpg", "2026", "photos"}));
    ASSERT_TRUE(chooseInOpenMenu(2));
    kit.release(kPathLabel, middle(kPathLabel));
    // The choice goes out under the path popup's identifier and not under the label's.
    EXPECT_EQ(reports(), (std::vector<tReport>{{mPopupHit, kPathPopupID, 2}}));

    // "---" stands for no file: no menu.
    label.SetText("---");
    kit.press(kPathLabel, middle(kPathLabel));
    // Ten ticks beyond the label's hold of 30, so a menu would have opened by now if one were
    // coming.
    pass(40);
    EXPECT_FALSE(menuOpen());
    kit.release(kPathLabel, middle(kPathLabel));
}

TEST_F(PopupControlsTest, TheKeyboardOpensTheSamePopup) {
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        reports().clear();
        // Key events go to the widget with the focus, so the button must have it before the key is
        // sent.
        kit.widget(kPrint).setFocus(Qt::TabFocusReason);
        kit.key(key, modifiers);
        // The key only posts the opening, so the menu isn't there until the posted commands have
        // run.
        vorn::test::runPostedCommands();
        ASSERT_EQ(openMenuTexts().size(), 15u);
        // The keys walk the menu too.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        vorn::test::processEvents();
        // One report shows that the keyboard route, like a held press, gives the choice without
        // the button's click.
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports().front().source, fourCC("pop4"));
        EXPECT_EQ(reports().front().eventNumber, mPopupHit);
    }
}

TEST_F(PopupControlsTest, TheHoldIsTimedByTheEventLoopNotAWait) {
    // The application's own clock and the pulse's Qt timer: the loop runs while the button is held.
    application.SetTickSource(systemTickSource());
    kit.press(kExtra, middle(kExtra));
    int turns = 0;
    // The macro evaluates this again and again for up to 5 seconds and lets the event loop run in
    // between. The comma expression counts the turn, runs the posted commands and yields whether
    // the menu is open.
    QTRY_VERIFY_WITH_TIMEOUT((++turns, vorn::test::runPostedCommands(), menuOpen()), 5000);
    // More than one turn means the press returned before the menu opened, so the hold didn't block
    // the loop.
    EXPECT_GT(turns, 1);
    closeOpenMenu();
    kit.release(kExtra, middle(kExtra));
}

TEST_F(PopupControlsTest, AFloatingPopupGoesOutOfSightOnlyAfterAChoice) {
    auto* button = static_cast<QPushButton*>(&kit.widget(fourCC("flot")));
    ASSERT_TRUE(button->menu());
    // Opens the menu just below the button and then dismisses it: without a choice the button must
    // stay in sight.
    button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
    closeOpenMenu();
    EXPECT_TRUE(kit.isShown(fourCC("flot")));
    kit.choose(fourCC("flot"), 2);
    EXPECT_FALSE(kit.isShown(fourCC("flot")));
    EXPECT_EQ(reports().back(), (tReport{mPopupHit, fourCC("flot"), 2}));
}

TEST_F(PopupControlsTest, TheLargerFontIsTheMenusOnly) {
    auto* button = static_cast<QPushButton*>(&kit.widget(fourCC("bigf")));
    ASSERT_TRUE(button->menu());
    EXPECT_EQ(button->menu()->font().pointSize(), 12);
    // Compared with a plain button's font, to show that the 12 points were set on the menu and did
    // not spread to the button that owns it.
    EXPECT_EQ(button->font(), static_cast<QPushButton&>(kit.widget(kPrint)).font());
    button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
    vorn::test::processEvents();
    kit.screenshot("popup-window");
    closeOpenMenu();
}

class PopupControlsWithoutPopupsTest : public PopupControlsTest {
protected:
    // Passing false builds the same window without the popups, so the controls look for
    // identifiers that aren't there.
    PopupControlsWithoutPopupsTest() : PopupControlsTest(false) {}
};

TEST_F(PopupControlsWithoutPopupsTest, AWindowWithoutThePopupShowsNoMenuAndNoClick) {
    kit.press(kPrint, middle(kPrint));
    // Longer than the button's 33 ticks, so the press counts as held. With nothing to open, the
    // release still reports no click: the hold has used the press up.
    pass(40);
    EXPECT_FALSE(menuOpen());
    kit.release(kPrint, middle(kPrint));
    EXPECT_TRUE(reports().empty());
}

} // namespace
