// The program's operator screens on a whole display: the base buttons, the Option key over an idle
// window, the customer start screen, the logo read from the logos folder, and the menus the review
// window swaps.

#include "app/views/BaseWindows.h"

#include "app/FolderTree.h"
#include "app/views/OptionKey.h"
#include "app/views/StationWindowsOnScreen.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/SettingsPassword.h"
#include "app/views/TypedPassword.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <string>
#include "support/FakeDisplays.h"

namespace {

using vorn::test::CWindowKit;

// Builds windows from designer text, works them by clicks, keys and idle passes, and checks the
// fields, titles and focus that result. The fixture swaps the program's display list and Option
// key for ones the tests control, so a window is made only after SetUp has installed them and is
// gone before TearDown takes them out. The fixture's tests build their windows from baseWindow and
// vary the class named in it. The logo and menu tests stand outside the fixture and work on
// program-wide state directly. The rectangle below reads top, left, bottom, right: 800 wide, 600
// high.
const tDisplayDevice kDisplay{{0, 0, 600, 800}, "main"};


// A window of the class with the base views placed by hand (no layout).
std::string baseWindow(const std::string& className, const std::string& views = "") {
    // The class name goes into the vornClass property, so one description serves base, idle and
    // start-screen windows; extra views are added just before the outer widget closes. Widget
    // names are the four-character identifiers the tests look up, which is why 'ok  ' keeps its
    // two trailing spaces.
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

class BaseWindowsTest : public ::testing::Test {
public:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        // The designer text names its view classes by string, so they are registered before a
        // window is built from it.
        registerStationViewClasses();
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
        fInstallations.Install(
            gOptionKeySource, +[] { return gOptionHeld; });
        gOptionHeld = false;
    }
    // The program's display source is a bare pointer to fDisplays, so it has to be taken out
    // before the fixture is destroyed, or it would point at a dead member.
    void TearDown() override { fInstallations.Restore(); }

    // Static because the key source is a plain function: the lambda in SetUp captures nothing and
    // could not reach an ordinary fixture member. Its value outlives a test, hence the reset in
    // SetUp.
    static inline bool gOptionHeld = false;

protected:
    CFakeDisplays fDisplays{{kDisplay}};
    vorn::CInstallations fInstallations;
};

TEST_F(BaseWindowsTest, ABaseWindowCoversItsDisplayAndItsButtonsClearTheFields) {
    CWindowKit kit(NewWindowFromDesigner(baseWindow("TBaseWindow")));
    EXPECT_EQ(widgetOf(kit.window())->size(), QSize(800, 600));
    // Centred on the display: (800 - 200) / 2 = 300 across and (600 - 100) / 2 = 250 down,
    // although the designer text put it at 0, 60.
    EXPECT_EQ(kit.widget(fourCC("xxxx")).pos(), QPoint(300, 250));
    // QRect::right() gives the last column inside the rectangle, 799 here, so 1 is added to get
    // the edge itself.
    EXPECT_EQ(kit.widget(fourCC("text")).geometry().right() + 1, 800) << "'text' reaches the display's right";

    struct tCase {
        const char* button;
        const char* number;
        const char* folder;
        const char* focused; // null: the focus stays where it was
    };
    // The rows run in order on one window and build on each other: but2 and but3 leave 117 and
    // Smith, but1 turns the number into 0, and that 0 is still there when but4 empties the folder.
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
        // Called directly first for its result, 0 for the two clearing buttons and -1 for the
        // others. The click that follows goes through the button itself; clearing a second time
        // gives the same fields.
        EXPECT_EQ(window.HandleBaseButtons(button), c.focused ? 0 : -1);
        kit.click(button);
        EXPECT_EQ(kit.textOf(fourCC("imag")), c.number);
        EXPECT_EQ(kit.textOf(fourCC("fldr")), c.folder);
        if (c.focused) {
            EXPECT_TRUE(kit.widget(fourCCFromString(c.focused)).hasFocus());
        }
    }
    // The last row left the focus in 'fldr', so but1 is clicked again to return to the number
    // field before its selection is read.
    kit.click(fourCC("but1"));
    EXPECT_EQ(static_cast<QLineEdit&>(kit.widget(fourCC("imag"))).selectedText(), "0")
        << "the image number is selected to be typed over";
    kit.screenshot("base-window");
}

TEST_F(BaseWindowsTest, AnIdleWindowRetitlesItsFolderButtonOncePerChangeOfTheOptionKey) {
    CWindowKit kit(NewWindowFromDesigner(baseWindow("TIdleWindow")));
    auto& window = dynamic_cast<TIdleWindow&>(kit.window());
    EXPECT_EQ(window.GetIdleFreq(), 0u) << "it idles on every pass";
    auto& folderButton = kit.viewAs<TButton>(fourCC("but4"));
    struct tStep {
        bool optionHeld;
        const char* title;
    };
    // The window starts with Option up and the title 'Clear'. The key then goes down, down, up,
    // up, down, so steps one, three and five are changes and set a title, while steps two and four
    // repeat the state before them and must leave 'mark' alone.
    const tStep steps[] = {{true, "Select…"}, {true, "mark"}, {false, "Clear"}, {false, "mark"}, {true, "Select…"}};
    for (const tStep& step : steps) {
        gOptionHeld = step.optionHeld;
        window.DoIdle(idleContinue);
        EXPECT_EQ(folderButton.GetTitle(), step.title);
        // A title left as it is shows that the next pass of the same key state did not retitle.
        folderButton.SetTitle("mark");
    }
    window.DoIdle(idleBegin);
    EXPECT_EQ(folderButton.GetTitle(), "mark") << "only the continuing phase looks";
}

TEST_F(BaseWindowsTest, TheFolderButtonWithOptionChoosesAFolderAndActsAsReturn) {
    TempDir temp;
    const std::filesystem::path chosen = temp.path() / "Jones Family";
    std::filesystem::create_directories(chosen);
    THeadlessFileDialogs& dialogs = THeadlessFileDialogs::shared();
    // The headless presenter is one shared object, so whatever earlier use left in it is dropped
    // first; the count of two requests further down relies on that.
    dialogs.reset();
    fInstallations.Install(gFileDialogPresenter, static_cast<MFileDialogPresenter*>(&dialogs));
    CWindowKit kit(NewWindowFromDesigner(baseWindow("TIdleWindow")));
    int returns = 0;
    // Watches the window's widget for Return presses. The filter returns false so that each event
    // still travels on, and counting does not change what Return does.
    struct CReturnCounter : QObject {
        int& count;
        explicit CReturnCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
                ++count;
            return false;
        }
    } counter(returns);
    widgetOf(kit.window())->installEventFilter(&counter);

    gOptionHeld = true;
    // The answer is queued ahead of the click, because the dialog opens while the click is being
    // handled and finds its answer waiting.
    dialogs.queueCancel();
    kit.click(fourCC("but4"));
    // Delivers events still in the queue, so that a Return posted by the click, rather than sent
    // at once, is counted before the checks.
    vorn::test::processEvents();
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "Smith") << "a cancelled choice changes nothing";
    EXPECT_EQ(returns, 0);

    dialogs.queueChoice(chosen);
    kit.click(fourCC("but4"));
    vorn::test::processEvents();
    // Only the last part of the chosen path reaches the field, not the temporary folder above it.
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "Jones Family");
    EXPECT_EQ(returns, 1) << "Return follows, for the window's default action";
    // The cancelled click and the accepted one each opened a dialog, hence two requests.
    ASSERT_EQ(dialogs.openRequests().size(), 2u);

    gOptionHeld = false;
    kit.click(fourCC("but4"));
    EXPECT_EQ(kit.textOf(fourCC("fldr")), "") << "without Option it clears";
    dialogs.reset();
}

// The customer start screen: keys do nothing but ask for the password, which gives it up.
TEST_F(BaseWindowsTest, TheCustomerStartScreenGivesWayOnlyToThePassword) {
    CTestSettingsPassword settings(fInstallations, "Kiosk-Pass 3");
    // The expected password was fixed on the line above, while `answer` is what the dialog reports
    // as typed; changing it between key presses plays first a wrong entry and then the right one.
    TTypedPassword& password = settings.dialog;
    CWindowKit kit(NewWindowFromDesigner(baseWindow("TEmailStartupWindow", R"(
  <widget class="QLabel" name="pic1"><property name="geometry"><rect><x>0</x><y>0</y><width>10</width><height>10</height></rect></property></widget>)")));
    auto& window = dynamic_cast<TEmailStartupWindow&>(kit.window());
    EXPECT_EQ(widgetOf(kit.view(fourCC("pic1")))->size(), widgetOf(window)->size()) << "'pic1' fills the screen";
    // Hidden beforehand so that the later checks tell something: a wrong password leaves the bar
    // hidden, and the right one brings it back as the screen closes.
    HideMenuBar();
    // Keys the customer types do nothing but Escape and Ctrl+Q, which ask for the password.
    password.answer = "wrong";
    kit.key(Qt::Key_A);
    kit.key(Qt::Key_Return);
    kit.key(Qt::Key_Escape);
    kit.key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(window.IsShown()) << "a wrong password keeps the screen";
    EXPECT_FALSE(IsMenuBarShown());
    password.answer = "Kiosk-Pass 3";
    kit.key(Qt::Key_Escape);
    EXPECT_FALSE(window.IsShown());
    EXPECT_TRUE(IsMenuBarShown());
}

TEST(ExternalFilePicture, ShowsTheLogoFileOfTheLogosFolderOrNothing) {
    vorn::test::ensureWidgetApplication();
    registerStationViewClasses();
    TempDir temp;
    // The folder is program-wide and no fixture looks after it here, so the test keeps the old
    // value and puts it back at the end.
    const FSSpec saved = gExternalImageFolder;
    // Held as the folder tree holds it: the folder's own id.
    SInt16 volume = 0;
    SInt32 folder = 0;
    // The spec below is built from these two ids, so the test stops here if the folder cannot be
    // resolved.
    ASSERT_EQ(directoryIdForPath(temp.path(), &volume, &folder), noErr);
    gExternalImageFolder = FSSpec{volume, folder, Str63("VORN LOGOS FOLDER \xC4")};
    const std::string window = R"(<ui version="4.0"><widget class="QWidget" name="logw">
        <property name="windowTitle"><string>Logo</string></property>
        <layout class="QVBoxLayout" name="column"><item><widget class="QLabel" name="logo">
        <property name="vornClass" stdset="0"><string>TExternalFilePicture</string></property>
        </widget></item></layout></widget></ui>)";
    {
        // Each half has a window in its own scope: this one is gone before the logo is written,
        // and the second is built with the file already in place.
        CWindowKit kit(NewWindowFromDesigner(window));
        EXPECT_FALSE(kit.viewAs<TExternalFilePicture>(fourCC("logo")).HasPicture()) << "no file: empty";
    }
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(QString::fromStdString((temp.path() / "Logo.png").string())));
    {
        CWindowKit kit(NewWindowFromDesigner(window));
        EXPECT_TRUE(kit.viewAs<TExternalFilePicture>(fourCC("logo")).HasPicture());
    }
    gExternalImageFolder = saved;
}

TEST(ReviewMenus, TheReviewFileMenuTakesThePlaceOfTheProgramsAndGivesItBack) {
    LoadMenuBar();
    const std::vector<SInt16> program = MenuBarMenus();
    ASSERT_EQ(program.front(), kProgramFileMenuID);
    InstallNewFileMenu();
    // The expected bar is the program's with just its first entry exchanged, so comparing the
    // whole lists also proves that the other menus kept their places.
    std::vector<SInt16> review = program;
    review.front() = kReviewFileMenuID;
    EXPECT_EQ(MenuBarMenus(), review);
    UnInstallNewFileMenu();
    EXPECT_EQ(MenuBarMenus(), program);

    // Unlike the exchange above, this adds the menu at the end of the bar, and removing it by its
    // id leaves the bar as it was loaded.
    InstallNewMenu(kReviewFileMenuID);
    EXPECT_EQ(MenuBarMenus().back(), kReviewFileMenuID);
    UnInstallNewMenu(kReviewFileMenuID);
    EXPECT_EQ(MenuBarMenus(), program);
    EXPECT_THROW(InstallNewMenu(31000), TFailure) << "a menu that does not exist";
}

} // namespace
