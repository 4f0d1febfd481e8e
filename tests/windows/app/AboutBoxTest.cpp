// The about box and the splash window: their version texts, the addresses they open, the splash's
// status line through the station's start-up, and the logo both show.

#include "app/RecordingStationApplication.h"
#include "app/StationFixture.h"

#include "windows/app/AboutBox.h"
#include "windows/app/LogoPicture.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/PascalString.h"
#include "support/WindowTestKit.h"
#include "utilities/startup/WorkFolders.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

using vorn::test::CWindowKit;

// The array type of five characters admits only literals with four characters and the closing
// zero, the length a view identifier has. The view must contain a static text with that
// identifier, because the result is used directly.
std::string textOf(TView& view, const char (&identifier)[5]) {
    return findSubViewAs<TStaticText>(view, fourCC(identifier))->GetText();
}

class AboutBoxTest : public ::testing::Test {
public:
    void SetUp() override {
        // Qt needs its application object before the first widget is made, so this comes ahead of
        // everything that builds a window.
        vorn::test::ensureWidgetApplication();
        registerStationViewClasses();
        // Records the address and reports success, so a click opens no browser. The lambda holds
        // this fixture's pointer and must not stay installed after the test; TearDown puts back
        // the opener that install returned.
        fPreviousOpener = gUrlOpener.install([this](const std::string& address) {
            fOpened.push_back(address);
            return true;
        });
    }
    void TearDown() override { gUrlOpener.install(fPreviousOpener); }

protected:
    std::vector<std::string> fOpened;
    UrlOpener fPreviousOpener;
};

TEST_F(AboutBoxTest, ShowsTheVersionsAndOpensItsAddresses) {
    CWindowKit kit(kAboutWindowViewID);
    EXPECT_EQ(kit.textOf(fourCC("txt1")), aboutBoxVersionText());
    EXPECT_EQ(kit.textOf(fourCC("txt2")), "2.1.1 13");
    EXPECT_NE(kit.textOf(fourCC("txt1")), "") << "a version or \"Unknown Version\"";
    kit.screenshot("about-box");

    struct tCase {
        const char* button;
        std::string opens;
    };
    // The url1 and url2 buttons open the address they show, so the expected value is read from
    // their own labels; but2 opens a fixed address instead.
    const tCase cases[] = {
        {"but2", kUpdatePageAddress},
        {"url1", kit.textOf(fourCC("url1"))},
        {"url2", kit.textOf(fourCC("url2"))},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.button);
        // Emptied before each click, so the comparison demands exactly one address from that
        // button and none left from the one before.
        fOpened.clear();
        kit.click(fourCCFromString(c.button));
        EXPECT_EQ(fOpened, std::vector<std::string>{c.opens});
    }
    // Fixes only the path; the host may change without breaking the test.
    EXPECT_NE(std::string(kUpdatePageAddress).find("/support/updates.php"), std::string::npos);
}

TEST_F(AboutBoxTest, AnAddressButtonTheWindowLacksOpensNothing) {
    // A small window of the same class whose layout has url2 but no url1. The vornClass property
    // names the view class to create.
    auto window = NewWindowFromDesigner(R"(<ui version="4.0"><widget class="QWidget" name="abtw">
        <property name="windowTitle"><string>About</string></property>
        <property name="vornClass" stdset="0"><string>TAboutWindow</string></property>
        <layout class="QVBoxLayout" name="column"><item><widget class="QPushButton" name="url2">
        <property name="text"><string>https://vorn.example.com/two</string></property></widget></item>
        </layout></widget></ui>)");
    CWindowKit kit(std::move(window));
    // Carries the identifier url1 without belonging to the window. The event is sent by hand, as
    // there is no such button to click, and the window must not take an address from a view that
    // isn't its own.
    TView stray(fourCC("url1"));
    kit.window().DoEvent(0, &stray);
    EXPECT_TRUE(fOpened.empty());
    kit.click(fourCC("url2"));
    EXPECT_EQ(fOpened, std::vector<std::string>{"https://vorn.example.com/two"});
}

TEST_F(AboutBoxTest, TheSplashShowsEachStatusUntilItIsDestroyed) {
    // A new splash is visible at once but doesn't know its versions yet; they are filled in by the
    // separate update call below.
    std::unique_ptr<TWindow> splash = MyStartupSplashWindowCreate();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(widgetOf(*splash)->isVisible());
    EXPECT_EQ(textOf(*splash, "stat"), "Starting Up Application…");
    EXPECT_EQ(textOf(*splash, "txt1"), "Unknown Version");
    EXPECT_EQ(textOf(*splash, "txt2"), "");

    MyStartupSplashWindowUpdateCurrentVersions(splash.get());
    EXPECT_EQ(textOf(*splash, "txt1"), aboutBoxVersionText());
    EXPECT_EQ(textOf(*splash, "txt2"), "2.1.1 13");

    MyStartUpSplashWindowUpdateStatus(splash.get(), "Validating Folders…");
    EXPECT_EQ(textOf(*splash, "stat"), "Validating Folders…");
    MyStartUpSplashWindowUpdateStatus(splash.get(), "");
    EXPECT_EQ(textOf(*splash, "stat"), "Validating Folders…") << "an empty status leaves the last one";
    // Both update calls must accept a null window, so they can be made when no splash exists.
    MyStartUpSplashWindowUpdateStatus(nullptr, "nowhere");
    MyStartupSplashWindowUpdateCurrentVersions(nullptr);

    // The kit takes over the window and leaves splash empty, so destroying is tried below with a
    // pointer that never held one.
    CWindowKit kit(std::move(splash));
    kit.screenshot("splash-window");
    std::unique_ptr<TWindow> none;
    MyStartupSplashWindowDestroy(none);
    EXPECT_EQ(none, nullptr);
}

// The station's start on a display: the splash is up for every status of the start and gone
// before the main window opens; the statuses still reach where they went before.
class SplashStartTest : public StationFixture {};

TEST_F(SplashStartTest, EveryStartupStatusShowsOnTheSplash) {
    vorn::test::ensureWidgetApplication();
    TStationWindowsOnScreen windows;
    vorn::CInstallations installations;
    installations.Install(gStationWindows, static_cast<MStationWindows*>(&windows));
    struct tSeen {
        std::string status;
        bool splashUp;
    };
    std::vector<tSeen> seen;
    // Notes with each status whether the splash existed at that moment. This can't be checked
    // later, because the splash is already gone when the start returns.
    installations.Install(gStartupStatusSink, [&](ConstStr255Param text) {
        seen.push_back({pascalToUtf8(text), windows.SplashWindow() != nullptr});
    });
    {
        TRecordingStationApplication application(options());
        application.HandleEvent([&] { application.DoInitialState(); });
        ASSERT_EQ(application.StartupResult(), tStartupResult::started);
        EXPECT_EQ(windows.SplashWindow(), nullptr) << "gone once the start is done";
        // The main window is checked only after the waiting work has run, while the splash must be
        // gone before that.
        application.RunUntilIdle();
        EXPECT_TRUE(windows.MainWindowShown());
    }
    std::vector<std::string> statuses;
    for (const tSeen& s : seen) {
        statuses.push_back(s.status);
        EXPECT_TRUE(s.splashUp) << s.status;
    }
    // Stops the test here if too few statuses came, since front and back must not be called on an
    // empty vector.
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses.front(), "Initializing For App…");
    EXPECT_EQ(statuses.back(), "Initialization Completed");

    // Afterwards the statuses go only where they went before.
    seen.clear();
    // The application has been destroyed by now. The status must still reach the sink, exactly
    // once, with no splash up.
    showStartupStatus(Str255("After the start"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen.front().splashUp);
}

TEST_F(SplashStartTest, TheSplashLineFollowsTheStatusWhileItIsUp) {
    vorn::test::ensureWidgetApplication();
    TStationWindowsOnScreen windows;
    // Declared after windows and therefore destroyed before it, so the object that gStationWindows
    // is set to outlives the installations.
    vorn::CInstallations installations;
    installations.Install(gStationWindows, static_cast<MStationWindows*>(&windows));
    // Opens the splash without an application, to test the status line alone. This way of opening
    // also fills in the versions, as the txt2 check below shows, whereas
    // MyStartupSplashWindowCreate leaves that text empty.
    windows.OpenSplashWindow();
    ASSERT_NE(windows.SplashWindow(), nullptr);
    // Byte 0xC9 is the ellipsis in MacRoman. The window's text is compared as UTF-8, so the status
    // has to be converted on its way there.
    showStartupStatus(Str255("Looking for Special Images Folder\xC9"));
    EXPECT_EQ(textOf(*windows.SplashWindow(), "stat"), "Looking for Special Images Folder…");
    EXPECT_EQ(textOf(*windows.SplashWindow(), "txt2"), "2.1.1 13");
    windows.CloseSplashWindow();
    EXPECT_EQ(windows.SplashWindow(), nullptr);
    windows.CloseSplashWindow(); // twice is harmless
}

QImage render(TOrlendaxPicture& picture, QSize size) {
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. The white ground also lets the test recognise the
    // transparent parts of the logo.
    target.fill(Qt::white);
    QPainter painter(&target);
    picture.Draw(painter, QRect(QPoint(0, 0), size));
    return target;
}

TEST(LogoPicture, RendersOnceAndACloneOutlivesTheOriginal) {
    vorn::test::ensureWidgetApplication();
    registerStationViewClasses();
    std::unique_ptr<TOrlendaxPicture> clone;
    QImage before;
    {
        CWindowKit kit(kAboutWindowViewID);
        auto& logo = kit.viewAs<TOrlendaxPicture>(fourCC("logo"));
        EXPECT_EQ(logo.GetPictureID(), 1000);
        const QImage shown = render(logo, logo.GetSize());
        ASSERT_FALSE(logo.GetRendered().isNull());
        // The key changes when an image is made anew, even with the same pixels. An equal key
        // after the second draw therefore proves that the first rendering was used again.
        const qint64 renderedOnce = logo.GetRendered().cacheKey();
        render(logo, logo.GetSize());
        EXPECT_EQ(logo.GetRendered().cacheKey(), renderedOnce) << "drawn again from the same rendering";
        // The middle must be covered by the logo, while the corner must still show the white
        // ground.
        EXPECT_NE(shown.pixel(shown.width() / 2, shown.height() / 2), qRgb(255, 255, 255)) << "the logo shows";
        EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255)) << "its transparent corner shows what is behind";

        // Cloned while the window is alive and used after the block has destroyed it, so the clone
        // must not refer to anything the original owned.
        clone = logo.Clone();
        before = clone->GetRendered();
    } // the original goes with its window
    EXPECT_FALSE(before.isNull());
    // QImage compares contents here, so equal pixels are enough.
    EXPECT_EQ(clone->GetRendered(), before) << "the clone keeps its own picture";

    TOrlendaxPicture empty;
    // An ID for which there is no picture leaves a null image, which the caller can test for.
    empty.SetPictureID(31999);
    EXPECT_TRUE(empty.GetRendered().isNull());
}

} // namespace
