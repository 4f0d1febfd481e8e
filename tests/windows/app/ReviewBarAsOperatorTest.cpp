// The review window's bar and its backdrop as an operator meets them in vorn-x
// (support/OperatorSession.h): the bar lays out its items across the room it has and shows the
// page popup only on the page; the backdrop covers the display behind the review window and a
// click on it goes to the review window.

#include "support/OperatorSession.h"

#include "platform/framework/Displays.h"
#include "platform/framework/Views.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/review/PreviewImageWindow.h"
#include "platform/toolbox/Installed.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "settings/ReviewWindowModes.h"
#include "windows/shared/SharedWindows.h"
#include "support/KeptRecord.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;

constexpr OSType kBarView = fourCC("wbar");
constexpr OSType kPagePopup = fourCC("rset");
constexpr OSType kReviewModes = fourCC("pmod");
constexpr OSType kThumbnailStripWindowID = fourCC("tnwd");

// The laptop display the station is used on, the program's display while this lives.
class CReviewBarLaptop final : public MDisplaySource {
public:
    CReviewBarLaptop() { fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(this)); }
    std::vector<tDisplayDevice> displays() const override { return {{{0, 0, 768, 1366}, "laptop"}}; }

private:
    vorn::CInstallations fInstallations;
};

QWidget* reviewBarItem(OSType identifier) {
    TWindow* review = findWindowByIdentifier(kReview);
    TView* view = review ? review->FindSubView(identifier) : nullptr;
    return view ? widgetOf(*view) : nullptr;
}

// Where the bar put its items: the background across the bar, the page popup 5 in from its right
// (or out of sight below it), the folder 5 left of the popup.
void expectBarLaidOut(bool pageShown) {
    QWidget* bar = reviewBarItem(kBarView);
    QWidget* background = reviewBarItem(fourCC("shad"));
    QWidget* page = reviewBarItem(kPagePopup);
    QWidget* folder = reviewBarItem(fourCC("fold"));
    ASSERT_TRUE(bar && background && page && folder);
    EXPECT_EQ(background->geometry(), QRect(0, 0, bar->width(), background->height()));
    if (pageShown)
        EXPECT_EQ(page->pos(), QPoint(bar->width() - page->width() - 5, 4));
    else
        EXPECT_EQ(page->pos(), QPoint(bar->width() - 5, background->height() + 1)) << "out of sight below the bar";
    EXPECT_EQ(folder->pos(), QPoint(page->x() - 5 - folder->width(), 4));
    const TWindow* review = findWindowByIdentifier(kReview);
    ASSERT_NE(review, nullptr);
    EXPECT_LE(bar->mapTo(widgetOf(*review), QPoint(bar->width(), 0)).x(), widgetOf(*review)->width())
        << "the bar ends inside the review window";
}

TEST(ReviewBarAsOperator, TheBarShowsThePagePopupOnlyOnThePageAndPlacesItsItemsAcrossIt) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    ASSERT_GE(vornX.feedCaptures(), 3);
    ASSERT_NE(dynamic_cast<TTestWindowBarView*>(findPreviewImageWindow()->GetTestWindowBar()), nullptr);
    // On the laptop's display from here on: each mode change places the window on it.
    CReviewBarLaptop onTheLaptop;

    struct tCase {
        const char* mode;
        bool pageShown;
        const char* screenshot;
    };
    const tCase cases[] = {
        {"Drag & Drop Page", true, "operator-review-bar-page"},
        {"Single Image", false, "operator-review-bar-single-image"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.mode);
        vornX.choose(kReview, kReviewModes, c.mode);
        ASSERT_EQ(vornX.textOf(kReview, kReviewModes), c.mode);
        EXPECT_EQ(vornX.isShown(kReview, kPagePopup), c.pageShown);
        expectBarLaidOut(c.pageShown);
        EXPECT_EQ(widgetOf(*findWindowByIdentifier(kReview))->width(), 1366 - 1);
        EXPECT_FALSE(vornX.textOf(kReview, fourCC("fold")).empty()) << "the folder of the images";
        vornX.screenshot(kReview, c.screenshot);
    }
}

// Two images side by side take the whole review window: the thumbnail strip, the bar along the
// top, hides the review window's floating windows when it opens with them, unless the thumbnails
// sit in the review window ('pwwi'); the Print menu shows them again.
TEST(ReviewBarAsOperator, TheTopBarOpenedOnTwoImagesHidesTheFloatingWindowsUnlessTheThumbnailsSitInTheWindow) {
    vorn::test::CKeptRecord preview(getMyPreviewPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    ASSERT_TRUE(vornX.isShown(kToolbar)) << "the print toolbar floats beside the first mode";
    vornX.key(Qt::Key_Escape);
    ASSERT_TRUE(vornX.waitForWindow(kMain));
    CReviewBarLaptop onTheLaptop;

    struct tCase {
        const char* name;
        SInt16 thumbnailsInReview;
        bool floatingShown;
    };
    const tCase cases[] = {
        {"thumbnails outside the review window", 0, false},
        {"thumbnails in the review window", 1, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences as the Review panel stores them; the review window reads them as it opens.
        preview->previewMode = kTwoImagesReviewMode;
        preview->thumbnailsInPreviewWindow = c.thumbnailsInReview;
        vornX.answerFileDialog(vornX.demo().samples);
        vornX.click(kMain, fourCC("prim"));
        ASSERT_TRUE(vornX.waitForWindow(kReview));
        ASSERT_TRUE(vornX.waitForWindow(kThumbnailStripWindowID)) << "the top bar";
        EXPECT_EQ(vornX.textOf(kReview, kReviewModes), "Two Side by Side");
        EXPECT_EQ(vornX.isShown(kToolbar), c.floatingShown);
        EXPECT_EQ(findPreviewImageWindow()->HoldsHiddenFloatWindows(), !c.floatingShown);
        const QWidget* strip = widgetOf(*findWindowByIdentifier(kThumbnailStripWindowID));
        EXPECT_EQ(strip->geometry().topLeft(), QPoint(1, 2)) << "along the top of the display";
        if (!c.floatingShown) {
            // The display shot stacks windows by the program's order, which puts the backdrop over
            // the strip; the strip's own shot shows it.
            vornX.screenshotOfDisplay("operator-review-two-images-top-bar");
            vornX.screenshot(kThumbnailStripWindowID, "operator-review-two-images-strip");
            vornX.chooseMenu("Print", "Show or Hide Floating Windows");
            EXPECT_TRUE(vornX.isShown(kToolbar)) << "shown again";
            EXPECT_TRUE(vornX.isShown(kThumbnailStripWindowID));
        }
        vornX.chooseMenu("File", "Return to Main Window");
        ASSERT_TRUE(vornX.waitForWindow(kMain));
    }
}

TEST(ReviewBarAsOperator, TheBackdropCoversTheDisplayBehindTheReviewWindowAndHandsItClicks) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview)) << "the demo settings start a sitting";
    ASSERT_TRUE(vornX.isShown(kReviewBackdropWindowID));
    const std::vector<TWindow*> order = windowsFrontToBack();
    const auto at = [&](OSType identifier) {
        return std::find_if(order.begin(), order.end(), [&](TWindow* w) { return w->GetIdentifier() == identifier; });
    };
    EXPECT_LT(at(kReview), at(kReviewBackdropWindowID)) << "behind the review window";
    TWindow* backdrop = findWindowByIdentifier(kReviewBackdropWindowID);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(widgetOf(*backdrop)->size(), QGuiApplication::primaryScreen()->size()) << "the whole display";
    vornX.screenshot(kReviewBackdropWindowID, "operator-review-backdrop");

    // Asked to come forward, it stays where it is.
    TWindow* front = frontWindow();
    backdrop->Select();
    EXPECT_EQ(frontWindow(), front) << "the backdrop never comes forward";
    // Whatever brought it forward all the same (the window system, another program's window
    // gone), a click on it brings the review window forward, never the backdrop.
    QWidget* backdropWidget = widgetOf(*backdrop);
    backdropWidget->raise();
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(backdropWidget, &activated);
    ASSERT_EQ(frontWindow(), backdrop);
    vornX.click(kReviewBackdropWindowID, fourCC("patn"));
    EXPECT_EQ(frontWindow(), findWindowByIdentifier(kReview));
    EXPECT_EQ(vornX.activeWindow(), kReview);
    EXPECT_NE(vornX.activeWindow(), kReviewBackdropWindowID);

    // Back to the main window: the backdrop goes with the review window.
    vornX.closeBox(kReview);
    vornX.settle();
    EXPECT_EQ(findWindowByIdentifier(kReviewBackdropWindowID), nullptr);
}

} // namespace
