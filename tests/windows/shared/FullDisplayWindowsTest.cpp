// The full-display questions: a base window covers its display and its buttons clear the number
// and the folder; an idle window's folder button follows the Option key and, with it held, chooses
// the folder and acts as Return.

#include "windows/shared/FullDisplayWindows.h"

#include "platform/framework/Application.h"
#include "platform/framework/Displays.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/shared/OptionKey.h"
#include "windows/shared/SharedWindows.h"
#include "support/Eventually.h"
#include "support/FakeDisplays.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using vorn::test::CWindowKit;

// The rectangle is given as top, left, bottom, right, so this display is 800 wide and 600 high.
const tDisplayDevice kDisplay{{0, 0, 600, 800}, "main"};

// A window of the class with the base views placed by hand (no layout).
std::string baseWindow(const std::string& className, const std::string& views = "") {
    // The class name goes into the vornClass property, which decides what window class is built,
    // and extra views go in just before the closing tag. The window is 300 by 200, smaller than
    // the display, so covering it is a visible change. The fields start as 117 and Smith so that
    // clearing either one shows.
    return R"(<ui version="4.0"><widget class="QWidget" name="base">
  <property name="geometry"><rect><x>10</x><y>10</y><width>300</width><height>200</height></rect></property>
  <property name="windowTitle"><string>Base</string></property>
  <property name="vornClass" stdset="0"><string>)" +
           className + R"(</string></property>
  <widget class="QPushButton" name="but1"><property name="geometry"><rect><x>0</x><y>0</y><width>60</width><height>24</height></rect></property><property name="text"><string>&amp;Clear</string></property></widget>
  <widget class="QPushButton" name="but2"><property name="geometry"><rect><x>60</x><y>0</y><width>60</width><height>24</height></rect></property><property name="text"><string>&amp;Two</string></property></widget>
  <widget class="QPushButton" name="but3"><property name="geometry"><rect><x>120</x><y>0</y><width>60</width><height>24</height></rect></property><property name="text"><string>T&amp;hree</string></property></widget>
  <widget class="QPushButton" name="but4"><property name="geometry"><rect><x>180</x><y>0</y><width>60</width><height>24</height></rect></property><property name="text"><string>C&amp;lear</string></property></widget>
  <widget class="QLineEdit" name="imag"><property name="geometry"><rect><x>0</x><y>30</y><width>80</width><height>24</height></rect></property><property name="text"><string>117</string></property></widget>
  <widget class="QLineEdit" name="fldr"><property name="geometry"><rect><x>90</x><y>30</y><width>120</width><height>24</height></rect></property><property name="text"><string>Smith</string></property></widget>
  <widget class="QLabel" name="xxxx"><property name="geometry"><rect><x>0</x><y>60</y><width>200</width><height>100</height></rect></property><property name="text"><string>Type your image number</string></property></widget>
  <widget class="QLabel" name="text"><property name="geometry"><rect><x>40</x><y>170</y><width>100</width><height>20</height></rect></property><property name="text"><string>Welcome</string></property></widget>
  <widget class="QPushButton" name="ok  "><property name="geometry"><rect><x>240</x><y>0</y><width>60</width><height>24</height></rect></property><property name="text"><string>&amp;OK</string></property><property name="default"><bool>true</bool></property></widget>
)" + views +
           R"(</widget></ui>)";
}

class FullDisplayWindowsTest : public ::testing::Test {
public:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSharedWindowClasses();
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
        // The plus sign turns the lambda into a plain function pointer. Such a lambda can capture
        // nothing, which is why the flag it reads is a static member and not one of the fixture
        // object.
        fInstallations.Install(
            gOptionKeySource, +[] { return gOptionHeld; });
        // Being static, the flag keeps its value from one test to the next, so each test starts
        // with the key up.
        gOptionHeld = false;
    }
    // The sources are put back while the fake displays they point to still exist.
    void TearDown() override { fInstallations.Restore(); }

    static inline bool gOptionHeld = false;

protected:
    CFakeDisplays fDisplays{{kDisplay}};
    vorn::CInstallations fInstallations;
};

TEST_F(FullDisplayWindowsTest, ABaseWindowCoversItsDisplayAndItsButtonsClearTheFields) {
    CWindowKit kit(NewWindowFromDesigner(baseWindow("TBaseWindow")));
    EXPECT_EQ(widgetOf(kit.window())->size(), QSize(800, 600));
    // The view keeps its size of 200 by 100 and is centred: (800 - 200) / 2 = 300 and (600 - 100)
    // / 2 = 250.
    EXPECT_EQ(kit.widget(fourCC("xxxx")).pos(), QPoint(300, 250));
    // QRect::right() gives left + width - 1, so one is added to get the true edge.
    EXPECT_EQ(kit.widget(fourCC("text")).geometry().right() + 1, 800) << "'text' reaches the display's right";

    struct tCase {
        const char* button;
        const char* number;
        const char* folder;
        const char* focused; // null: the focus stays where it was
    };
    // The order matters, as the fields carry over from case to case. The two buttons that change
    // nothing come first, while 117 and Smith are still there; but1 then sets the number to 0,
    // which is what but4 finds when it empties the folder.
    const tCase cases[] = {
        {"but2", "117", "Smith", nullptr},
        {"but3", "117", "Smith", nullptr},
        {"but1", "0", "Smith", "imag"},
        {"but4", "0", "", "fldr"},
    };
    auto& window = dynamic_cast<TBaseWindow&>(kit.window());
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.button);
        const OSType button = fourCCFromString(c.button);
        // The handler returns 0 for a button it acted on and -1 for one it left alone. The click
        // after it runs the same action through the button itself, so a second clearing must give
        // the same result as the first.
        EXPECT_EQ(window.HandleBaseButtons(button), c.focused ? 0 : -1);
        kit.click(button);
        EXPECT_EQ(kit.textOf(fourCC("imag")), c.number);
        EXPECT_EQ(kit.textOf(fourCC("fldr")), c.folder);
        if (c.focused) {
            EXPECT_TRUE(kit.widget(fourCCFromString(c.focused)).hasFocus());
        }
    }
    // The last case left the focus in the folder field, so but1 is pressed once more to bring it
    // back to the number.
    kit.click(fourCC("but1"));
    EXPECT_EQ(static_cast<QLineEdit&>(kit.widget(fourCC("imag"))).selectedText(), "0")
        << "the image number is selected to be typed over";
    kit.screenshot("base-window");
}

TEST_F(FullDisplayWindowsTest, AnIdleWindowRetitlesItsFolderButtonOncePerChangeOfTheOptionKey) {
    CWindowKit kit(NewWindowFromDesigner(baseWindow("TIdleWindow")));
    auto& window = dynamic_cast<TIdleWindow&>(kit.window());
    EXPECT_EQ(window.GetIdleFreq(), 0u) << "it idles on every pass";
    auto& folderButton = kit.viewAs<TButton>(fourCC("but4"));
    struct tStep {
        bool optionHeld;
        const char* title;
    };
    // Each step overwrites the title with "mark" afterwards. With the key held for two passes, the
    // first gives "Select…" and the second leaves "mark"; letting go gives "Clear" once and then
    // "mark" again, and the last step shows that a new press is noticed too.
    const tStep steps[] = {{true, "Select…"}, {true, "mark"}, {false, "Clear"}, {false, "mark"}, {true, "Select…"}};
    for (const tStep& step : steps) {
        gOptionHeld = step.optionHeld;
        // The idle pass is called by hand, so each step is exactly one pass, with no timing
        // involved.
        window.DoIdle(idleContinue);
        EXPECT_EQ(folderButton.GetTitle(), step.title);
        // A title left as it is shows that the next pass of the same key state did not retitle.
        folderButton.SetTitle("mark");
    }
    window.DoIdle(idleBegin);
    EXPECT_EQ(folderButton.GetTitle(), "mark") << "only the continuing phase looks";
}

// Posed modally by a command, the idle window still follows the Option key: the application's
// idle passes wait while the command runs, so the pose gives the window its own.
TEST_F(FullDisplayWindowsTest, PosedModallyByACommandAnIdleWindowStillFollowsTheOptionKey) {
    TApplication application;
    std::unique_ptr<TWindow> window = NewWindowFromDesigner(baseWindow("TIdleWindow"));
    ASSERT_NE(window, nullptr);
    // Keeps processing events until the title matches or the patience runs out, because here the
    // window's idling comes from the running event loop and not from direct calls.
    const auto titleBecomes = [&](const char* title) {
        auto* button = findSubViewAs<TButton>(*window, fourCC("but4"));
        return vorn::test::eventually([&] { return button->GetTitle() == title; }, vorn::test::kPatience,
                                      [] { vorn::test::processEvents(); });
    };
    // Without this flag the test would pass unnoticed if the window never came up, since the
    // checks inside the act would simply not run.
    bool posed = false;
    vorn::test::whilePosed(window->GetIdentifier(), [&](TWindow& shown) {
        posed = true;
        EXPECT_TRUE(application.IsHandlingEvent()) << "posed from within the command";
        gOptionHeld = true;
        EXPECT_TRUE(titleBecomes("Select\u2026"));
        gOptionHeld = false;
        EXPECT_TRUE(titleBecomes("Clear"));
        // Closing the window ends the modal pose; until then PoseModally does not return and
        // neither does the command around it.
        if (QWidget* top = widgetOf(shown))
            top->close();
    });
    // Running the pose through HandleEvent puts it inside a command, the state in which the
    // application holds back its own idle passes.
    application.HandleEvent([&] { (void)PoseModally(*window); });
    EXPECT_TRUE(posed);
    // Zero means that no act was left waiting for a window that never came.
    EXPECT_EQ(vorn::test::forgetPosedActs(), 0u);
}

TEST_F(FullDisplayWindowsTest, TheFolderButtonWithOptionChoosesAFolderAndActsAsReturn) {
    TempDir temp;
    const std::filesystem::path chosen = temp.path() / "Jones Family";
    std::filesystem::create_directories(chosen);
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    // The dialogs object is shared across tests, so its queued answers and recorded requests are
    // cleared here and again at the end.
    dialogs.reset();
    fInstallations.Install(gFileDialogPresenter, static_cast<MFileDialogPresenter*>(&dialogs));
    CWindowKit kit(NewWindowFromDesigner(baseWindow("TIdleWindow")));
    int returns = 0;
    struct CReturnCounter : QObject {
        int& count;
        explicit CReturnCounter(int& c) : count(c) {}
        // Counts Return presses that reach the window. Returning false lets every event go on to
        // its normal handling, so counting does not alter what is tested.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
                ++count;
            return false;
        }
    } counter(returns);
    widgetOf(kit.window())->installEventFilter(&counter);

    gOptionHeld = true;
    // The answer is queued before the click, because the click is what opens the file dialog.
    dialogs.queueCancel();
    kit.click(fourCC("but4"));
    // Lets any posted key event arrive before the count is read; otherwise a Return sent after a
    // cancel could be missed.
    vorn::test::processEvents();
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "Smith") << "a cancelled choice changes nothing";
    EXPECT_EQ(returns, 0);

    dialogs.queueChoice(chosen);
    kit.click(fourCC("but4"));
    vorn::test::processEvents();
    // Just the last part of the chosen path goes into the field, not the whole path.
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "Jones Family");
    EXPECT_EQ(returns, 1) << "Return follows, for the window's default action";
    // One request for the cancelled choice and one for the accepted choice: each click with Option
    // held asked exactly once.
    ASSERT_EQ(dialogs.openRequests().size(), 2u);

    gOptionHeld = false;
    kit.click(fourCC("but4"));
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "") << "without Option it clears";
    dialogs.reset();
}

} // namespace
