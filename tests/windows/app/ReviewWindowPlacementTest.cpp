// Where the review window, its thumbnail strip and its print toolbar open, on displays the test
// gives behind the display list: the strip along the top of the review window's display, the
// toolbar under it, the review window below both, on one display, on two, and after a restart
// with places kept that no display shows any more.

#include "windows/app/ReviewWindowFixture.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/Displays.h"
#include "platform/framework/EventHandler.h"
#include "platform/framework/FloatWindows.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/review/PrintToolbarWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include "support/FakeDisplays.h"

namespace {

const tDisplayDevice kLaptop{{0, 0, 768, 1366}, "laptop"};
const tDisplayDevice kNarrow{{0, 0, 768, 1024}, "narrow"};
// Right of the laptop and taller: nothing of it starts at the laptop's edges but its left.
const tDisplayDevice kRightOfLaptop{{0, 1366, 1080, 3286}, "right"};


tGlobalRect frameOf(const TWindow* window) {
    const QWidget* widget = window ? widgetOf(*window) : nullptr;
    return widget ? globalRectOf(widget->geometry()) : tGlobalRect{};
}

// The window system may show a window's inside up to its frame's width (2 pixels offscreen) in
// from where it was put.
constexpr int kFrameMargin = 2;
bool near(SInt32 actual, SInt32 expected) { return std::abs(actual - expected) <= kFrameMargin; }
testing::AssertionResult placedAt(const tGlobalRect& actual, const tGlobalRect& expected) {
    if (near(actual.top, expected.top) && near(actual.left, expected.left) && near(actual.bottom, expected.bottom) &&
        near(actual.right, expected.right))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "placed at top " << actual.top << ", left " << actual.left << ", bottom "
                                       << actual.bottom << ", right " << actual.right << "; expected " << expected.top
                                       << ", " << expected.left << ", " << expected.bottom << ", " << expected.right;
}

bool overlap(const tGlobalRect& a, const tGlobalRect& b) { return sharedArea(a, b) > 0; }

class ReviewWindowPlacement : public ReviewWindowFixture {
protected:
    void InstallBeforeStart() override {
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
    }
    void SetUp() override {
        ReviewWindowFixture::SetUp();
        // The factory's: medium thumbnails (a strip 162 high) and the tabbed toolbar (as high as
        // its controls).
        getMyPreviewPrefs()->thumbnailSize = 2;
        getMyPreviewPrefs()->printToolbarKind = 3;
    }

    static TWindow* strip() { return findWindowByIdentifier(kThumbnailStripWindowID); }
    static TWindow* toolbar() { return findWindowByIdentifier(kPrintToolbarWindowID); }

    // The review window, the strip and the toolbar where they lie on the display, as the
    // operator sees them, into screenshots/<name>.png.
    void screenshotOfDisplay(const tDisplayDevice& display, const std::string& name) {
        vorn::test::processEvents();
        const tGlobalRect area = display.globalRect;
        QImage screen(area.width(), area.height(), QImage::Format_RGB32);
        screen.fill(QColor(0x30, 0x30, 0x30));
        QPainter painter(&screen);
        for (const TWindow* window : {static_cast<const TWindow*>(fWindows.ReviewWindow()),
                                      static_cast<const TWindow*>(strip()), static_cast<const TWindow*>(toolbar())})
            if (QWidget* widget = window ? widgetOf(*window) : nullptr; widget && widget->isVisible())
                painter.drawPixmap(widget->geometry().topLeft() - QPoint(area.left, area.top), widget->grab());
        painter.end();
        EXPECT_TRUE(screen.save(QString::fromStdString((vorn::test::screenshotFolder() / (name + ".png")).string())));
    }

    // The strip along the top of the display, the toolbar under it, the review window below both
    // and inside the display: nothing floats over the picture.
    void expectStackedOn(const tDisplayDevice& display) {
        const tGlobalRect review = frameOf(fWindows.ReviewWindow());
        const tGlobalRect stripFrame = frameOf(strip());
        const tGlobalRect toolbarFrame = frameOf(toolbar());
        const tGlobalRect& screen = display.globalRect;
        EXPECT_TRUE(placedAt(stripFrame, {screen.top, screen.left, screen.top + 140, screen.right}));
        EXPECT_LE(toolbarFrame.height(), 150) << "the toolbar keeps to its controls";
        EXPECT_TRUE(placedAt(toolbarFrame, {screen.top + 172, screen.left, screen.top + 172 + toolbarFrame.height(),
                                            screen.left + toolbarFrame.width()}))
            << "under the strip at the display's left";
        EXPECT_TRUE(placedAt(review, {toolbarFrame.bottom + 23, screen.left + 1, screen.bottom, screen.right}))
            << "below the toolbar, room for a title bar between, down to the display's bottom";
        EXPECT_FALSE(overlap(review, stripFrame));
        EXPECT_FALSE(overlap(review, toolbarFrame));
    }

    CFakeDisplays fDisplays{{kLaptop}};
};

TEST_F(ReviewWindowPlacement, OnOneDisplayTheWindowOpensBelowTheStripAndTheToolbar) {
    TPreviewImageWindow& review = openOnTheSitting();
    expectStackedOn(kLaptop);
    EXPECT_TRUE(placedAt(frameOf(&review), {frameOf(toolbar()).bottom + 23, 1, 768, 1366}));
    EXPECT_TRUE(review.IsWideScreen()) << "1366 by 768 is wider than 1.5";
    screenshotOfDisplay(kLaptop, "review-placement-one-display");
}

// The wide-screen flag was never set from the display: Two Side by Side hid the toolbar (and any
// slide-show controls) on every display. Only a display no wider than 1.5 gives the comparison
// the screen; the window then takes the toolbar's room, and gives it back after.
TEST_F(ReviewWindowPlacement, TwoSideBySideHidesTheToolbarOnlyOnANarrowDisplay) {
    const struct {
        const char* name;
        tDisplayDevice display;
        bool toolbarStays;
    } cases[] = {{"wide", kLaptop, true}, {"narrow", kNarrow, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fDisplays.list = {c.display};
        TPreviewImageWindow& review = openOnTheSitting();
        EXPECT_EQ(review.IsWideScreen(), c.toolbarStays);
        auto* modes = findSubViewAs<TPopup>(review, fourCC("pmod"));
        ASSERT_NE(modes, nullptr);
        modes->Choose(kTwoImagesReviewMode);
        vorn::test::processEvents();
        ASSERT_EQ(review.GetMode(), kTwoImagesReviewMode);
        EXPECT_EQ(toolbar()->IsShown(), c.toolbarStays);
        EXPECT_TRUE(strip()->IsShown());
        if (c.toolbarStays)
            expectStackedOn(c.display);
        else
            EXPECT_TRUE(near(frameOf(&review).top, 195)) << "below the strip, in the toolbar's room";
        screenshotOfDisplay(c.display, std::string("review-placement-two-up-") + c.name);

        modes->Choose(kSingleImageReviewMode);
        vorn::test::processEvents();
        EXPECT_TRUE(toolbar()->IsShown());
        expectStackedOn(c.display);
        fWindows.CloseSittingWindows();
        vorn::test::processEvents();
    }
}

TEST_F(ReviewWindowPlacement, OnTwoDisplaysTheWindowKeepsToTheDisplayItIsOn) {
    fDisplays.list = {kLaptop, kRightOfLaptop};
    TPreviewImageWindow& review = openOnTheSitting();
    expectStackedOn(kLaptop);

    // The operator drags the window onto the other display and changes the mode: the window is
    // placed by the rule on that display, whose own shape decides whether it is wide.
    widgetOf(review)->move(1500, 300);
    auto* modes = findSubViewAs<TPopup>(review, fourCC("pmod"));
    ASSERT_NE(modes, nullptr);
    modes->Choose(kOneUpReviewMode);
    vorn::test::processEvents();
    ASSERT_EQ(review.GetMode(), kOneUpReviewMode);
    EXPECT_TRUE(placedAt(frameOf(&review), {195, 1366, 1080, 3286}));
    EXPECT_TRUE(review.IsWideScreen());
    EXPECT_FALSE(overlap(frameOf(&review), frameOf(toolbar())));
    screenshotOfDisplay(kRightOfLaptop, "review-placement-second-display");
}

// The window system's origin need not be on the main display: the windows still open on it.
TEST_F(ReviewWindowPlacement, AMainDisplayAwayFromTheOriginTakesTheWindows) {
    const tDisplayDevice main{{0, 1920, 768, 3286}, "main"};
    fDisplays.list = {main, {{0, 0, 1080, 1920}, "left"}};
    TPreviewImageWindow& review = openOnTheSitting();
    expectStackedOn(main);
    EXPECT_TRUE(near(frameOf(&review).left, 1920));
}

// Places kept by a run on other displays (or read damaged from the settings) opened the toolbar
// and the strip out of every display's reach.
TEST_F(ReviewWindowPlacement, AfterARestartPlacesOffEveryDisplayComeBackOntoTheMainOne) {
    ASSERT_NE(getFloatWindowHandler(), nullptr);
    getFloatWindowHandler()->SetFrame4Window(kPrintToolbarWindowID, {300, 21900, 525, 22540});
    getFloatWindowHandler()->SetFrame4Window(kThumbnailStripWindowID, {-32500, 21900, -32360, 32700});
    fApplication->HandleEvent([&] { fApplication->DoMenuCommand(cQuit); });
    fApplication->RunUntilIdle();
    ASSERT_TRUE(fApplication->IsClosed());
    fApplication.reset();
    setUserDefaultsBackend(nullptr); // the next run reads the settings file afresh

    StartApplication();
    tGlobalRect kept;
    ASSERT_TRUE(getFloatWindowHandler()->GetFrame4Window(kPrintToolbarWindowID, kept));
    EXPECT_EQ(kept.left, 21900) << "the place was kept over the restart";
    tPreviewPrefStruct& preview = *getMyPreviewPrefs();
    preview.previewMode = kSingleImageReviewMode;
    preview.scrollToNewest = preview.noShowNewImage = 0;
    preview.thumbnailSize = 2;
    preview.printToolbarKind = 3;
    TPreviewImageWindow& review = openOnTheSitting();
    expectStackedOn(kLaptop);
    EXPECT_TRUE(placedAt(frameOf(&review), {frameOf(toolbar()).bottom + 23, 1, 768, 1366}));
    screenshotOfDisplay(kLaptop, "review-placement-after-restart");
}

} // namespace
