// The review window's bar and its backdrop as an operator meets them in vorn-x
// (support/OperatorSession.h): the bar lays out its items across the room it has and shows the
// page popup only on the page; the backdrop covers the display behind the review window and a
// click on it goes to the review window.

#include "support/OperatorSession.h"

#include "platform/framework/Displays.h"
#include "platform/framework/Views.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/views/PreviewImageWindow.h"
#include "platform/toolbox/Installed.h"
#include "shared/views/SharedWindows.h"

#include <gtest/gtest.h>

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

// The laptop display the station is used on.
class CReviewBarLaptop final : public MDisplaySource {
public:
    std::vector<tDisplayDevice> displays() const override { return {{{0, 0, 768, 1366}, "laptop"}}; }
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
    CReviewBarLaptop laptop;
    vorn::CInstallations onTheLaptop;
    onTheLaptop.Install(gDisplaySource, static_cast<const MDisplaySource*>(&laptop));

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

    // Whatever brought the backdrop forward (the window system, another program's window gone), a
    // click on it brings the review window forward, never the backdrop.
    backdrop->Select();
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
