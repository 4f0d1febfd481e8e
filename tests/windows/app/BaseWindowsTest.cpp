// The program's operator screens on a whole display: the customer start screen, the logo read from
// the logos folder, and the menus the review window swaps.

#include "windows/app/BaseWindows.h"

#include "app/FolderTree.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "windows/app/TypedPassword.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/SettingsPassword.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include "support/FakeDisplays.h"
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using vorn::test::CWindowKit;

const tDisplayDevice kDisplay{{0, 0, 600, 800}, "main"};

// The displays are faked so the window code sees one known screen whatever the machine has. SetUp
// also registers the station's view classes, which lets the designer text in the tests name them
// by "vornClass".
class BaseWindowsTest : public ::testing::Test {
public:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerStationViewClasses();
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
    }
    // Takes the fake display source out again while fDisplays still exists, so the global never
    // points at a destroyed fixture.
    void TearDown() override { fInstallations.Restore(); }

protected:
    // Declared before fInstallations, and so destroyed after it: the installed pointer refers to
    // this object.
    CFakeDisplays fDisplays{{kDisplay}};
    vorn::CInstallations fInstallations;
};

// The customer start screen: keys do nothing but ask for the password, which gives it up.
TEST_F(BaseWindowsTest, TheCustomerStartScreenGivesWayOnlyToThePassword) {
    CTestSettingsPassword settings(fInstallations, "Kiosk-Pass 3");
    TTypedPassword& password = settings.dialog;
    // The sizes are deliberately wrong for a full screen: a 10 by 10 picture in a 300 by 200
    // window. The two can only compare equal below if the window's own code stretches the picture.
    CWindowKit kit(NewWindowFromDesigner(R"(<ui version="4.0"><widget class="QWidget" name="kios">
  <property name="geometry"><rect><x>10</x><y>10</y><width>300</width><height>200</height></rect></property>
  <property name="windowTitle"><string>Customer</string></property>
  <property name="vornClass" stdset="0"><string>TEmailStartupWindow</string></property>
  <widget class="QLabel" name="pic1"><property name="geometry"><rect><x>0</x><y>0</y><width>10</width><height>10</height></rect></property></widget>
</widget></ui>)"));
    // A cast to a reference throws std::bad_cast when the description was built as another class,
    // so the test stops here instead of going on with the wrong window.
    auto& window = dynamic_cast<TEmailStartupWindow&>(kit.window());
    EXPECT_EQ(widgetOf(kit.view(fourCC("pic1")))->size(), widgetOf(window)->size()) << "'pic1' fills the screen";
    // Hidden by the test itself, so that a bar still hidden means the screen held, and a bar shown
    // at the end means giving up the screen brought it back.
    HideMenuBar();
    // Keys the customer types do nothing but Escape and Ctrl+Q, which ask for the password.
    password.answer = "wrong";
    kit.key(Qt::Key_A);
    kit.key(Qt::Key_Return);
    kit.key(Qt::Key_Escape);
    kit.key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(window.IsShown()) << "a wrong password keeps the screen";
    EXPECT_FALSE(IsMenuBarShown());

    // What the desktop does to close or minimise a window asks the password too; a wrong one
    // keeps the screen standing.
    QWidget* screen = widgetOf(window);
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"its close box", [&] { screen->close(); }},
        {"Alt+F4", [&] { kit.key(Qt::Key_F4, Qt::AltModifier); }},
        {"a minimise", [&] { screen->showMinimized(); }},
    };
    for (const auto& [what, request] : requests) {
        SCOPED_TRACE(what);
        // The keys above and the earlier rounds have already raised the count, so each round
        // compares with its own start. Exactly one more is expected: a request that asked twice
        // would fail as well.
        const int asked = password.asked;
        request();
        // Lets events the request left in Qt's queue run, so the checks see the settled state of
        // the window.
        QCoreApplication::processEvents();
        EXPECT_EQ(password.asked, asked + 1) << "the password was not asked";
        EXPECT_TRUE(window.IsShown());
        // Both halves are needed, because Qt still reports a minimised window as visible.
        EXPECT_TRUE(screen->isVisible() && !screen->isMinimized()) << "the screen does not stand";
        EXPECT_FALSE(IsMenuBarShown());
    }

    // The same close request as in the first round, with only the answer changed, so the password
    // alone decides the outcome.
    password.answer = "Kiosk-Pass 3";
    screen->close();
    EXPECT_FALSE(window.IsShown());
    EXPECT_TRUE(IsMenuBarShown());
}

TEST(ExternalFilePicture, ShowsTheLogoFileOfTheLogosFolderOrNothing) {
    vorn::test::ensureWidgetApplication();
    registerStationViewClasses();
    TempDir temp;
    const FSSpec saved = gExternalImageFolder;
    // Held as the folder tree holds it: the folder's own id.
    SInt16 volume = 0;
    SInt32 folder = 0;
    // Checked before the global is changed, so a failed lookup ends the test with the program's
    // folder untouched.
    ASSERT_EQ(directoryIdForPath(temp.path(), &volume, &folder), noErr);
    gExternalImageFolder = FSSpec{volume, folder, Str63("VORN LOGOS FOLDER \xC4")};
    const std::string window = R"(<ui version="4.0"><widget class="QWidget" name="logw">
        <property name="windowTitle"><string>Logo</string></property>
        <layout class="QVBoxLayout" name="column"><item><widget class="QLabel" name="logo">
        <property name="vornClass" stdset="0"><string>TExternalFilePicture</string></property>
        </widget></item></layout></widget></ui>)";
    {
        // The block destroys this window before the logo is written; the second window is built
        // from the same description with the file already there.
        CWindowKit kit(NewWindowFromDesigner(window));
        EXPECT_FALSE(kit.viewAs<TExternalFilePicture>(fourCC("logo")).HasPicture()) << "no file: empty";
    }
    // A new QImage holds undefined pixels until it is filled. The format of the saved file follows
    // from its ".png" suffix.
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
    // The expected bar below is this list with only its front replaced: menus A, B, C must become
    // R, B, C. That holds only if the program's File menu comes first.
    ASSERT_EQ(program.front(), kProgramFileMenuID);
    InstallNewFileMenu();
    std::vector<SInt16> review = program;
    review.front() = kReviewFileMenuID;
    EXPECT_EQ(MenuBarMenus(), review);
    UnInstallNewFileMenu();
    EXPECT_EQ(MenuBarMenus(), program);

    // Unlike the File menu swap, this adds the menu at the end of the bar and replaces none, so
    // removing it must give back the starting list.
    InstallNewMenu(kReviewFileMenuID);
    EXPECT_EQ(MenuBarMenus().back(), kReviewFileMenuID);
    UnInstallNewMenu(kReviewFileMenuID);
    EXPECT_EQ(MenuBarMenus(), program);
    EXPECT_THROW(InstallNewMenu(31000), TFailure) << "a menu that does not exist";
}

} // namespace
