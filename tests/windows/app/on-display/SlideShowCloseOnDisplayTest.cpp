// The slide show's controls closed by the desktop (a window manager's close box, its
// WM_DELETE_WINDOW) do what their own Close does: the show stops, and the review window takes the
// keys back and steps on its arrows. A show left running with no controls on screen held the
// review's keys until Review ▸ Slide Show… ▸ Stop. Real clicks and keys on the virtual display,
// under a window manager and without one.

#include "StationOnDisplay.h"

#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/SlideShowSettings.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/SlideShow.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace slide_show_close_on_display {

namespace realInput = vorn::test::realInput;
namespace desktop = vorn::test::desktop;
using namespace vorn::test::station;

constexpr OSType kSlideControls = fourCC("slid");

class SlideShowCloseOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    void SetUp() override {
        StationWithOrWithoutAWindowManager::SetUp();
        setMySlideShowPrefToFactoryDefaults(getMySlideShowPrefs());
        // One page at the start and none after while the case runs, and no show started by itself.
        getMySlideShowPrefs()->slideDelay = 0x7FFF;
        getMySlideShowPrefs()->autoStart = 0;
    }
    void TearDown() override {
        *getMySlideShowPrefs() = fSavedSlideShow;
        StationWithOrWithoutAWindowManager::TearDown();
    }

    const tSlideShowPrefStruct fSavedSlideShow = *getMySlideShowPrefs();
};

TEST_P(SlideShowCloseOnDisplay, TheFramesCloseStopsTheShowAndTheReviewsKeysActAgain) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GE(vornX().feedCaptures(), 2);
    const TPreviewImageWindow* review = findPreviewImageWindow();
    ASSERT_NE(review, nullptr);

    vornX().chooseMenu("Review", "Slide Show");
    ASSERT_TRUE(vornX().waitForWindow(kSlideControls, kBound));
    QWidget* controls = shownWidget(kSlideControls);
    QWidget* start = shownWidget(kSlideControls, fourCC("star"));
    ASSERT_TRUE(controls && start && untilFramed(*controls));
    ASSERT_TRUE(realInput::click(*start));
    ASSERT_TRUE(vornX().runUntil([] { return isSlideShowActive(); }, kBound)) << "Start started no show";
    vorn::test::screenshotOfVirtualDisplay(shot("slide-show-running"));

    ASSERT_TRUE(desktop::askToClose(*controls));
    const bool stopped =
        vornX().runUntil([&] { return !isSlideShowActive() && !vornX().isShown(kSlideControls); }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("slide-show-closed-by-its-frame"));
    EXPECT_FALSE(vornX().isShown(kSlideControls)) << "the controls stand";
    EXPECT_TRUE(stopped) << "the show runs on with no controls on screen";

    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound))
        << "the review does not hold the keys; they are with '" << fourCCToString(vornX().activeWindow()) << "'";
    const long shown = review->GetShownPosition();
    ASSERT_TRUE(realInput::pressKeys(shown > 1 ? "Left" : "Right"));
    const bool stepped = vornX().runUntil([&] { return review->GetShownPosition() != shown; }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("review-after-the-slide-show-closed"));
    EXPECT_TRUE(stepped) << "the review's arrow keys do nothing";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, SlideShowCloseOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace slide_show_close_on_display
