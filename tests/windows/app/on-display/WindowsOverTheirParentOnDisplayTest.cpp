// Where alerts and progress windows open on a real display without a window manager (a kiosk's
// or a booth's): the station on a virtual X display of 1366 x 768, where a message box without a
// parent would stand in the middle of the screen and a window shown unplaced at its corner.

#include "StationOnDisplay.h"

#include "../AlertsAndProgressOverTheirWindows.h"

#include <gtest/gtest.h>

#include <QSize>

namespace {

using WindowsOverTheirParentOnDisplay = StationOnDisplay;

TEST_F(WindowsOverTheirParentOnDisplay, AlertsAndProgressWindowsOpenOverTheWindowThatAsked) {
    ASSERT_TRUE(vornX().waitForWindow(vorn::test::station::kReview));
    ASSERT_GE(vornX().feedCaptures(), 1);
    vorn::test::placement::expectAlertsAndProgressOverTheWindowThatAsked(vornX(), QSize(1366, 768));
}

} // namespace
