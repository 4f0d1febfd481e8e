// The review window's own keys on a real display, with a window manager (openbox) and without one:
// F1 prints package 1 as F2 prints package 2, and no menu item takes it first; a menu of its bar
// opened by a click and closed by Escape leaves the arrow keys with the window. Real clicks and
// keys through the virtual display.

#include "StationOnDisplay.h"

#include "windows/app/PrintSittingKinds.h"
#include "windows/app/SpooledJobImages.h"

#include "windows/review/PreviewImageWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace review_keys_on_display {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

class ReviewKeysOnDisplay : public StationWithOrWithoutAWindowManager {};

// Package 1 is one print of the shown image: F1 hands the spooler that image.
TEST_P(ReviewKeysOnDisplay, F1PrintsPackageOneOfTheShownImage) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GE(vornX().feedCaptures(), 2);
    const vorn::test::print_paths::CSingleImagePackage package;
    ASSERT_TRUE(package.Ready());
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound))
        << "the review does not hold the keys";
    const TPreviewImageWindow* review = findPreviewImageWindow();
    ASSERT_NE(review, nullptr);
    const std::string shown = vorn::test::sittingImageName(review->GetShownPosition());
    vorn::test::removeSpooledJobs();
    const size_t alerts = vornX().alertsShown().size();
    ASSERT_TRUE(realInput::pressKeys("F1"));
    const bool printed = vornX().runUntil([] { return !vorn::test::spooledJobFiles().empty(); }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("review-after-f1"));
    EXPECT_TRUE(printed) << "F1 handed the spooler nothing";
    EXPECT_EQ(vorn::test::spooledImages(), std::vector<std::string>{shown});
    EXPECT_EQ(vornX().alertsShown().size(), alerts) << "F1 said: " << vornX().alertsShown().back();
    vorn::test::removeSpooledJobs();
}

// The Review menu clicked open and closed by Escape: the next Left steps back a picture at once.
// Qt left the keys with the menu bar, where Left only lit the title beside it.
TEST_P(ReviewKeysOnDisplay, EscapeAfterAMenuOpenedByAClickLeavesTheArrowsWithTheWindow) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GE(vornX().feedCaptures(), 2);
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound))
        << "the review does not hold the keys";
    QWidget* top = shownWidget(kReview);
    auto* bar = top ? top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    ASSERT_NE(bar, nullptr);
    QAction* title = nullptr;
    for (QAction* action : bar->actions())
        if (action->text().remove('&') == "Review")
            title = action;
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(realInput::click(*bar, bar->actionGeometry(title).center()));
    ASSERT_TRUE(vornX().runUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, kBound))
        << "the click opened no menu";
    ASSERT_TRUE(realInput::pressKeys("Escape"));
    ASSERT_TRUE(vornX().runUntil([] { return !QApplication::activePopupWidget(); }, kBound)) << "Escape left the menu open";
    const TPreviewImageWindow* review = findPreviewImageWindow();
    ASSERT_NE(review, nullptr);
    // The sitting's last capture is shown: Left has somewhere to go.
    const long shown = review->GetShownPosition();
    ASSERT_TRUE(realInput::pressKeys("Left"));
    const bool stepped = vornX().runUntil([&] { return review->GetShownPosition() != shown; }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("review-left-after-a-menu-escaped"));
    EXPECT_TRUE(stepped) << "Left went nowhere; the focus is on '"
                         << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none")
                         << "'";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ReviewKeysOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace review_keys_on_display
