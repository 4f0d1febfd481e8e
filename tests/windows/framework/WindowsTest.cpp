/*
 * Builds windows from Qt Designer XML and checks the views, events, modal answers and failures
 * that come out of it. The fixture registers the sample window class once and gives each of its
 * tests a fresh window inside a kit. Clicks and keys made through the kit travel from the Qt
 * widgets to their views and up to the window, which logs them for comparison; a modal pose
 * instead runs an act while it is open and returns the identifier of the view that ended it. The
 * application must exist, and the window class be registered, before a window is built. The class
 * registry, the refusal of modal poses and Qt's message handler outlast a single test, so tests
 * that touch them use a new name or put the old state back.
 */
#include "platform/framework/Application.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/resources/EmbeddedResources.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUiLoader>
#include <QWidget>

#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// A small task window with one control of each kind; 'note' is layout-only inside a frame.
constexpr const char* kSampleWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="samp">
  <property name="windowTitle"><string>Sample</string></property>
  <property name="vornClass" stdset="0"><string>TSampleWindow</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QLabel" name="capt"><property name="text"><string>Name:</string></property></widget></item>
   <item><widget class="QLineEdit" name="name"><property name="eventNumber" stdset="0"><number>500</number></property></widget></item>
   <item><widget class="QFrame" name="plainFrame">
     <layout class="QHBoxLayout" name="frameRow">
      <item><widget class="QCheckBox" name="chek"><property name="text"><string>Keep</string></property></widget></item>
      <item><widget class="QLabel" name="layoutOnlyLabel"><property name="text"><string>not a view</string></property></widget></item>
     </layout>
   </widget></item>
   <item><widget class="QGroupBox" name="size">
     <property name="title"><string>Size</string></property>
     <layout class="QHBoxLayout" name="sizeRow">
      <item><widget class="QRadioButton" name="smal"><property name="text"><string>Small</string></property><property name="checked"><bool>true</bool></property></widget></item>
      <item><widget class="QRadioButton" name="larg"><property name="text"><string>Large</string></property></widget></item>
     </layout>
   </widget></item>
   <item><widget class="QComboBox" name="kind">
     <item><property name="text"><string>Portrait</string></property></item>
     <item><property name="text"><string>Group</string></property></item>
   </widget></item>
   <item><widget class="QPushButton" name="menu">
     <property name="text"><string>More</string></property>
     <property name="vornClass" stdset="0"><string>TPopup</string></property>
     <property name="menuItems" stdset="0"><stringlist><string>More</string><string>-</string><string>Print</string></stringlist></property>
   </widget></item>
   <item><widget class="QProgressBar" name="prog"/></item>
   <item><widget class="QLabel" name="pict"><property name="vornClass" stdset="0"><string>TPicture</string></property></widget></item>
   <item><widget class="QListWidget" name="list"/></item>
   <item><widget class="QPushButton" name="help"><property name="text"><string>Help</string></property><property name="eventNumber" stdset="0"><number>20</number></property></widget></item>
   <item><widget class="QPushButton" name="redo"><property name="text"><string>Again</string></property><property name="dismisses" stdset="0"><bool>true</bool></property></widget></item>
   <item><widget class="QPushButton" name="canc"><property name="text"><string>Cancel</string></property></widget></item>
   <item><widget class="QPushButton" name="ok  "><property name="text"><string>OK</string></property><property name="default"><bool>true</bool></property></widget></item>
  </layout>
 </widget>
</ui>
)";

// The window's identifier is the four-character object name of the resource's top widget.
constexpr OSType kSample = fourCC("samp");

// One event as the window received it, with the identifier of its source as text. The defaulted
// equality lets a test compare a whole log, order included, in one expectation.
struct tSeen {
    EventNumber event;
    std::string source;
    bool operator==(const tSeen&) const = default;
};

// Records the events and keys that reach the window.
class TSampleWindow : public TWindow {
public:
    // Logs the event before the base class acts on it, so the entry is there whatever that
    // handling does. A source that is null or not a TView is logged as "?".
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override {
        auto* view = dynamic_cast<TView*>(source);
        fSeen.push_back({eventNumber, view ? fourCCToString(view->GetIdentifier()) : "?"});
        TWindow::DoEvent(eventNumber, source);
    }
    // The key stops here, since the base class is not called. Escape still cancels a posed window
    // of this class, so that answer does not depend on this method passing the key on.
    void DoKeyEvent(const tKeyEvent& event) override { fKeys.push_back(event.character); }
    // Looks for the last widget of the resource: the flag becomes true only if the subviews were
    // already attached when this hook ran.
    void DoPostCreate() override { fSubViewsReadyAtPostCreate = FindSubView(fourCC("ok  ")) != nullptr; }

    std::vector<tSeen> fSeen;
    std::vector<int> fKeys;
    bool fSubViewsReadyAtPostCreate = false;
};

// Each test has its own instance, hence its own window with empty logs.
class WindowsTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is constructed. The kit member builds its window during
    // construction, so doing this in SetUp would be too late: there would be no application yet,
    // and "TSampleWindow" would be an unknown class.
    static void SetUpTestSuite() {
        vorn::test::ensureWidgetApplication();
        registerViewClass<TSampleWindow>("TSampleWindow");
    }
    CWindowKit kit{NewWindowFromDesigner(kSampleWindow)};
    // The reference cast throws std::bad_cast if the loader made some other window class, so a
    // test cannot go on with logs that do not exist.
    TSampleWindow& sample() { return dynamic_cast<TSampleWindow&>(kit.window()); }
};

TEST_F(WindowsTest, BuildsViewsByIdentifierWithTheirClassesAndFields) {
    EXPECT_EQ(kit.window().GetIdentifier(), kSample);
    EXPECT_EQ(kit.window().GetTitle(), "Sample");
    EXPECT_TRUE(sample().fSubViewsReadyAtPostCreate);
    // This label names no class of its own, so its view class follows from the widget's kind;
    // "pict" is also a QLabel, but its vornClass makes it a picture view.
    EXPECT_NE(dynamic_cast<TStaticText*>(&kit.view(fourCC("capt"))), nullptr);
    EXPECT_NE(dynamic_cast<TCheckBox*>(&kit.view(fourCC("chek"))), nullptr);
    EXPECT_NE(dynamic_cast<TPopup*>(&kit.view(fourCC("menu"))), nullptr); // named by vornClass
    EXPECT_NE(dynamic_cast<TPictureView*>(&kit.view(fourCC("pict"))), nullptr);
    // The number comes from the eventNumber property in the resource. The OK button below has no
    // such property and falls back to the button's default event.
    EXPECT_EQ(kit.viewAs<TEditText>(fourCC("name")).GetEventNumber(), 500);
    EXPECT_EQ(kit.viewAs<TButton>(fourCC("ok  ")).GetEventNumber(), mButtonHit);
    // A widget without a four-character name is layout: its views hang on the view above it.
    EXPECT_EQ(kit.view(fourCC("chek")).GetSuperView(), &kit.window());
    // The radios are subviews of their cluster.
    EXPECT_EQ(kit.view(fourCC("larg")).GetSuperView(), &kit.view(fourCC("size")));
    // A lookup that finds nothing answers null. The typed lookup does so too when the view exists
    // but has another class: "capt" is a static text, not a button.
    EXPECT_EQ(kit.window().FindSubView(fourCC("zzzz")), nullptr);
    EXPECT_EQ(findSubViewAs<TButton>(kit.window(), fourCC("capt")), nullptr);
}

TEST_F(WindowsTest, ControlsSendTheirEventsUpTheChainWithTheirSource) {
    kit.click(fourCC("help"));
    kit.click(fourCC("chek"));
    kit.click(fourCC("larg"));
    // Items count from one, so 2 is "Group". In the menu below the separator counts as well, which
    // makes "Print" item 3.
    kit.choose(fourCC("kind"), 2);
    kit.choose(fourCC("menu"), 3);
    kit.type(fourCC("name"), "Ann");
    kit.key(Qt::Key_Return);
    // The whole log is compared, so extra events fail the test too. Choosing a radio gives a
    // single event whose source is the cluster and whose number is the radio's own identifier;
    // "smal", which loses its mark, sends none. The three letters and Return together give one
    // event 500, and Return adds none from the default button.
    EXPECT_EQ(sample().fSeen, (std::vector<tSeen>{{20, "help"},
                                                  {mCheckBoxHit, "chek"},
                                                  {EventNumber(fourCC("larg")), "size"},
                                                  {mPopupHit, "kind"},
                                                  {mPopupHit, "menu"},
                                                  {500, "name"}}));
    EXPECT_TRUE(kit.viewAs<TCheckBox>(fourCC("chek")).IsOn());
    EXPECT_EQ(kit.viewAs<TCluster>(fourCC("size")).GetChosen(), fourCC("larg"));
    // Zero stands for no radio at all, so the cluster can be emptied although one radio was marked
    // before.
    kit.viewAs<TCluster>(fourCC("size")).SetChosen(0);
    EXPECT_EQ(kit.viewAs<TCluster>(fourCC("size")).GetChosen(), 0u) << "none chosen";
    kit.viewAs<TCluster>(fourCC("size")).SetChosen(fourCC("larg"));
    EXPECT_EQ(kit.viewAs<TCluster>(fourCC("size")).GetChosen(), fourCC("larg"));
    // Still the six events from above: neither emptying the cluster nor choosing "larg" again by
    // code was logged.
    EXPECT_EQ(sample().fSeen.size(), 6u) << "choosing by code sends nothing";
    EXPECT_EQ(kit.viewAs<TPopup>(fourCC("kind")).GetChosenItem(), 2);
    EXPECT_EQ(kit.viewAs<TPopup>(fourCC("menu")).GetChosenItem(), 3);
    EXPECT_EQ(kit.textOf(fourCC("name")), "Ann");
}

TEST_F(WindowsTest, ADisabledControlSendsNothing) {
    kit.viewAs<TButton>(fourCC("help")).SetEnabled(false);
    kit.click(fourCC("help"));
    EXPECT_TRUE(sample().fSeen.empty());
    EXPECT_FALSE(kit.isEnabled(fourCC("help")));
}

TEST_F(WindowsTest, KeysNoControlTookReachTheWindow) {
    kit.key(Qt::Key_Escape);
    kit.key(Qt::Key_Up);
    // Each press arrives as one character code, in the order pressed: 27 for Escape, 30 for the up
    // arrow. This window is not posing, so Escape is an ordinary key here and cancels nothing.
    EXPECT_EQ(sample().fKeys, (std::vector<int>{27, 30}));
}

// The same window is posed once for each case, so this also checks that a window can pose again
// after it has been dismissed.
TEST_F(WindowsTest, PosingModallyAnswersTheDismissingView) {
    struct tCase {
        const char* name;
        std::function<void(CWindowKit&)> act;
        OSType answer;
    };
    // Each act should end the pose by a different route. Return and the close box press no button
    // directly, yet they must answer with the identifier of the OK or Cancel button.
    const std::vector<tCase> cases = {
        {"OK pressed", [](CWindowKit& k) { k.click(fourCC("ok  ")); }, fourCC("ok  ")},
        {"Cancel pressed", [](CWindowKit& k) { k.click(fourCC("canc")); }, fourCC("canc")},
        {"a button marked as dismissing", [](CWindowKit& k) { k.click(fourCC("redo")); }, fourCC("redo")},
        {"Return presses the default button", [](CWindowKit& k) { k.key(Qt::Key_Return); }, fourCC("ok  ")},
        {"Escape cancels", [](CWindowKit& k) { k.key(Qt::Key_Escape); }, fourCC("canc")},
        {"the close box cancels", [](CWindowKit& k) { widgetOf(k.window())->close(); }, fourCC("canc")},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The act runs while the pose is open. Clicking "help" first sends event 20 to the window,
        // and if that ended the pose the answer would not match the case.
        EXPECT_EQ(kit.poseModally([&](CWindowKit& k) {
            // Other controls do not end the pose.
            k.click(fourCC("help"));
            EXPECT_TRUE(isPosingModally(k.window()));
            c.act(k);
        }),
                  c.answer);
        // Dismissal hides the window but does not destroy it; the next case depends on that.
        EXPECT_FALSE(isPosingModally(kit.window()));
        EXPECT_FALSE(kit.window().IsShown());
    }
}

// A window that poses takes the keys at once: in its first field (a check box before it takes
// none), or where its own set-up put them; what is typed lands there without a click.
TEST(ModalPoseFocus, APosedWindowOpensWithTheKeysInItsFirstFieldOrWhereItsSetUpPutThem) {
    // This test has no fixture, so it has to make sure of the application itself before it builds
    // a window.
    vorn::test::ensureWidgetApplication();
    // The check box stands before both fields, so giving the keys simply to the first widget would
    // be noticed.
    constexpr const char* kFieldsWindow = R"(<ui version="4.0"><widget class="QWidget" name="flds">
      <layout class="QVBoxLayout" name="column">
       <item><widget class="QCheckBox" name="chek"><property name="text"><string>Keep</string></property></widget></item>
       <item><widget class="QLineEdit" name="frst"/></item>
       <item><widget class="QLineEdit" name="secd"/></item>
       <item><widget class="QPushButton" name="ok  "><property name="text"><string>OK</string></property></widget></item>
      </layout></widget></ui>)";
    // Zero means that the set-up chooses nothing, and "frst" is then expected; the second round
    // expects the chosen "secd".
    for (const OSType chosen : {OSType(0), fourCC("secd")}) {
        SCOPED_TRACE(chosen ? "the set-up chose the second field" : "nothing chosen");
        const OSType expected = chosen ? chosen : fourCC("frst");
        std::unique_ptr<TWindow> window = NewWindowFromDesigner(kFieldsWindow);
        // The window is not shown yet. Qt remembers the request and gives the widget the focus
        // once its window is shown and active.
        if (chosen)
            widgetOf(*window->FindSubView(chosen))->setFocus();
        // The act must be registered before the pose, because PoseModally returns only when the
        // pose has ended.
        vorn::test::whilePosed(fourCC("flds"), [&](TWindow& posed) {
            EXPECT_TRUE(widgetOf(posed)->isActiveWindow());
            QWidget* field = widgetOf(*posed.FindSubView(expected));
            // A failed assertion leaves just this lambda, which keeps the typing below from going
            // to a null or wrong widget.
            ASSERT_EQ(QApplication::focusWidget(), field);
            // Types into whatever has the focus instead of naming the field, since the focus is
            // what is being tested.
            QTest::keyClicks(QApplication::focusWidget(), "Ann");
            EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text(), "Ann");
            findSubViewAs<TButton>(posed, kOKIdentifier)->Press();
        });
        EXPECT_EQ(PoseModally(*window), kOKIdentifier);
    }
}

// A quit from outside (a signal) must reach the command queue, which no modal window may hold up.
TEST_F(WindowsTest, RefusedPosesEndAndLaterOnesAnswerCancelAtOnce) {
    // Refusing poses from inside an open one ends it with the cancel answer, without a button
    // being pressed.
    EXPECT_EQ(kit.poseModally([](CWindowKit&) { refuseModalPoses(); }), fourCC("canc"));
    EXPECT_FALSE(isPosingModally(kit.window()));
    // No act is registered for this pose: it must come back at once with cancel and not wait for
    // an answer.
    EXPECT_EQ(PoseModally(kit.window()), fourCC("canc")) << "no later window poses";
    // The refusal belongs to the program, not to this window. Left on, it would make later poses
    // in the same run answer cancel; the next line checks that poses work again.
    refuseModalPoses(false);
    EXPECT_EQ(kit.poseModally([](CWindowKit& k) { k.click(fourCC("ok  ")); }), fourCC("ok  "));
}

TEST_F(WindowsTest, TheCloseBoxOfAnOrdinaryWindowHidesIt) {
    widgetOf(kit.window())->close();
    // Lets pending events be delivered before the window's state is read.
    vorn::test::processEvents();
    // Closing hides the window without freeing it, so it can still be asked. The framework's own
    // state and Qt's must agree.
    EXPECT_FALSE(kit.window().IsShown());
    EXPECT_FALSE(widgetOf(kit.window())->isVisible());
}

TEST_F(WindowsTest, ControlsShowWhatTheyAreGiven) {
    kit.viewAs<TStaticText>(fourCC("capt")).SetText("Größe:");
    kit.viewAs<TButton>(fourCC("ok  ")).SetTitle("Print");
    auto& list = kit.viewAs<TListView>(fourCC("list"));
    list.SetItems({"one", "two"});
    // Rows count from one: 2 is "two", the last row.
    list.SelectRow(2);
    auto& bar = kit.viewAs<TProgressBar>(fourCC("prog"));
    bar.SetMaximum(10);
    bar.SetValue(4);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    kit.viewAs<TPictureView>(fourCC("pict")).SetPicture(picture);
    EXPECT_EQ(kit.textOf(fourCC("capt")), "Größe:");
    EXPECT_EQ(kit.textOf(fourCC("ok  ")), "Print");
    EXPECT_EQ(list.GetItems(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(list.GetSelectedRow(), 2);
    EXPECT_EQ(bar.GetValue(), 4);
    EXPECT_TRUE(kit.viewAs<TPictureView>(fourCC("pict")).HasPicture());
    // Selecting a row by code does send an event, unlike choosing a radio in a cluster by code.
    // The other setters called here must leave no entry.
    EXPECT_EQ(sample().fSeen, (std::vector<tSeen>{{mListSelection, "list"}}));
    EXPECT_TRUE(std::filesystem::exists(kit.screenshot("framework-sample-window")));
}

TEST_F(WindowsTest, ViewsFreedWithTheirWindowTakeTheirWidgetsAlong) {
    // A QPointer turns null when its widget is deleted, so it can be asked afterwards without
    // touching freed memory. This one watches a button that stays in the window.
    QPointer<QWidget> button = &kit.widget(fourCC("ok  "));
    // Removing a view hands its ownership to the caller; the widget still exists until that view
    // is freed.
    std::unique_ptr<TView> removed = kit.window().RemoveSubView(&kit.view(fourCC("canc")));
    ASSERT_NE(removed, nullptr);
    QPointer<QWidget> cancel = widgetOf(*removed);
    removed.reset();
    EXPECT_TRUE(cancel.isNull());
    EXPECT_FALSE(button.isNull());
}

TEST(ViewResourceTest, WhatCannotBeMadeFailsAndMakesNoWindow) {
    vorn::test::ensureWidgetApplication();
    // Compared again after each case: a window that failed halfway must not remain in the
    // framework's list.
    const size_t windowsBefore = windowsFrontToBack().size();
    struct tCase {
        const char* name;
        std::function<std::unique_ptr<TWindow>()> make;
    };
    // The cases fail at different stages: finding the resource, reading it, making a subview's
    // class, and making the top view, where TButton is a known class but no window. They must all
    // report the same error.
    const std::vector<tCase> cases = {
        {"no such resource", [] { return NewTemplateWindow(32000); }},
        {"not a Designer file", [] { return NewWindowFromDesigner("<nothing/>"); }},
        {"a class nobody registered",
         [] {
             return NewWindowFromDesigner(R"(<ui version="4.0"><widget class="QWidget" name="wind">
                 <widget class="QPushButton" name="butt"><property name="vornClass" stdset="0"><string>TNoSuchButton</string></property></widget>
                 </widget></ui>)");
         }},
        {"a top-level view that is no window",
         [] {
             return NewWindowFromDesigner(R"(<ui version="4.0"><widget class="QWidget" name="wind">
                 <property name="vornClass" stdset="0"><string>TButton</string></property></widget></ui>)");
         }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.make();
            // Reached only if nothing was thrown. The window made by mistake is a temporary and is
            // already gone by then.
            ADD_FAILURE() << "made a window";
        } catch (const TFailure& failure) {
            EXPECT_EQ(failure.GetError(), resNotFound);
        }
        EXPECT_EQ(windowsFrontToBack().size(), windowsBefore);
    }
}

// Qt's loader says what it cannot set (a property a widget does not have, a value it cannot read)
// only as a warning and goes on without it: every view resource must load without one.
std::vector<std::string> gLoaderWarnings;

// Qt takes a plain function as its message handler, so the texts go into a global list. Debug and
// info messages are dropped; warnings and anything graver are kept.
void noteLoaderWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        gLoaderWarnings.push_back(text.toStdString());
}

TEST(ViewResourceTest, EveryViewResourceLoadsWithoutAWarning) {
    vorn::test::ensureWidgetApplication();
    int loaded = 0;
    for (const vorn::EmbeddedFile& file : vorn::embeddedFiles()) {
        if (!file.path.starts_with("views/") || !file.path.ends_with(".ui"))
            continue;
        SCOPED_TRACE(std::string(file.path));
        // The buffer reads from this array without copying it, so the array is declared first and
        // outlives it.
        QByteArray bytes(file.bytes.data(), qsizetype(file.bytes.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        gLoaderWarnings.clear();
        // The handler is swapped just for the load and put back before the expectations, so that
        // messages from elsewhere are neither collected nor swallowed.
        const QtMessageHandler previous = qInstallMessageHandler(noteLoaderWarning);
        std::unique_ptr<QWidget> top(QUiLoader().load(&buffer));
        qInstallMessageHandler(previous);
        EXPECT_NE(top, nullptr);
        EXPECT_EQ(gLoaderWarnings, std::vector<std::string>{});
        ++loaded;
    }
    // Without this the test would pass when the filter matched no file, since the loop would then
    // check nothing.
    EXPECT_GT(loaded, 0) << "the program's view resources are embedded";
}

TEST(ViewClassesTest, RegisteringANameTwiceKeepsTheFirstFactory) {
    // The registry lives as long as the program: each run of the test takes a new name.
    static int run = 0;
    // With repeated runs in one process the names become "TOnceOnly1", "TOnceOnly2" and so on. A
    // fixed name would already be taken in the second run, and the first registration would fail.
    const std::string name = "TOnceOnly" + std::to_string(++run);
    EXPECT_TRUE(registerViewClass(name, [] { return std::make_unique<TView>(fourCC("frst")); }));
    EXPECT_FALSE(registerViewClass(name, [] { return std::make_unique<TView>(fourCC("scnd")); }));
    // The identifier shows which factory ran: "frst" means that the refused second registration
    // did not replace the first.
    EXPECT_EQ(newViewOfClass(name)->GetIdentifier(), fourCC("frst"));
    EXPECT_EQ(newViewOfClass("TNeverRegistered"), nullptr);
    // The flag decides between a view and a window for the same widget class. A widget class
    // without a view class of its own, such as QSlider, falls back to the plain TView.
    EXPECT_EQ(defaultViewClassFor("QPushButton", false), "TButton");
    EXPECT_EQ(defaultViewClassFor("QPushButton", true), "TWindow");
    EXPECT_EQ(defaultViewClassFor("QSlider", false), "TView");
}

} // namespace
