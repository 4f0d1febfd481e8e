/*
 * Checks how a progress indicator answers stop requests, counts steps towards its maximum and
 * drops its value when it has none, and that the global indicator is created once and then reused.
 */
#include "utilities/ProgressIndicator.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressIndicator, AStopRequestIsAnsweredUntilTheNextStart) {
    TMyProgressIndicator indicator;
    indicator.Start(10, 9003, Str255("Copying"), 120);
    EXPECT_FALSE(indicator.Continue(1));

    indicator.RequestStop();
    // The request stays in force over repeated calls, even one that adds no steps; only the new
    // Start below clears it.
    EXPECT_TRUE(indicator.Continue(1));
    EXPECT_TRUE(indicator.Continue(0));

    indicator.Start(5, 0);
    EXPECT_FALSE(indicator.Continue(1));
}

TEST(ProgressIndicator, ADeterminateRunCountsItsSteps) {
    TMyProgressIndicator indicator;
    indicator.Start(10, 9003, Str255("Copying"), 0);
    EXPECT_EQ(indicator.WindowResourceID(), 9003);
    EXPECT_EQ(indicator.Title().text(), "Copying");
    indicator.Continue(3);
    indicator.Continue(-2);
    EXPECT_EQ(indicator.Value(), 3) << "a negative step changes nothing";
    EXPECT_TRUE(indicator.IsRunning());

    // Stopping moves the value from 3 to the maximum of 10.
    indicator.Stop();
    EXPECT_EQ(indicator.Value(), 10);
    EXPECT_FALSE(indicator.IsRunning());
}

TEST(ProgressIndicator, AnIndeterminateRunHasNoValue) {
    TMyProgressIndicator indicator;
    indicator.Start(-1, 0);
    indicator.Continue(4);
    EXPECT_EQ(indicator.Value(), 0);
}

TEST(ProgressIndicator, TheGlobalIndicatorIsMadeOnce) {
    TMyProgressIndicator* const saved = gProgressIndicator;
    // Clearing the global makes the getter create an indicator; the saved pointer is put back
    // afterwards for other tests.
    gProgressIndicator = nullptr;
    TMyProgressIndicator* const first = getTMyProgressIndicator();
    EXPECT_EQ(getTMyProgressIndicator(), first);
    EXPECT_EQ(gProgressIndicator, first);
    gProgressIndicator = saved;
}

} // namespace
