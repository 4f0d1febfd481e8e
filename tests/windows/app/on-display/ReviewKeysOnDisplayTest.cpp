// The review window's own keys on a real display, with a window manager (openbox) and without one:
// F1 prints package 1 as F2 prints package 2, and no menu item takes it first. Real keys through
// the virtual display.

#include "StationOnDisplay.h"

#include "windows/app/PrintSittingKinds.h"
#include "windows/app/SpooledJobImages.h"

#include "windows/review/PreviewImageWindow.h"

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

INSTANTIATE_TEST_SUITE_P(WindowManager, ReviewKeysOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace review_keys_on_display
