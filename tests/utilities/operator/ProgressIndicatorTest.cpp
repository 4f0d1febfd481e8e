/*
 * Tests the progress indicator, first by its answers and counters alone, then with its window
 * recorded by a headless sink. A run goes from Start through calls of Continue to Stop; Continue
 * adds steps and answers true once a stop has been asked for. In the second half the fixture
 * supplies the clock, so delays and redraw limits are checked in exact ticks without waiting. The
 * sink keeps a record of each run, which tests read after Stop.
 */
#include "utilities/operator/ProgressIndicator.h"

#include "platform/framework/KeyEvents.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressIndicator, AStopRequestIsAnsweredUntilTheNextStart) {
    TMyProgressIndicator indicator;
    indicator.Start(10, 9003, Str255("Copying"), 120);
    EXPECT_FALSE(indicator.Continue(1));

    indicator.RequestStop();
    EXPECT_TRUE(indicator.Continue(1));
    // Asking does not use up the request: the second call still answers true, even with a step of
    // 0. The next Start is what clears it.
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

    indicator.Stop();
    // Stop moves the value from 3 to the maximum of 10, whatever was counted.
    EXPECT_EQ(indicator.Value(), 10);
    EXPECT_FALSE(indicator.IsRunning());
}

TEST(ProgressIndicator, AnIndeterminateRunHasNoValue) {
    TMyProgressIndicator indicator;
    // A maximum of -1 makes the run indeterminate, so the 4 steps below are not counted.
    indicator.Start(-1, 0);
    indicator.Continue(4);
    EXPECT_EQ(indicator.Value(), 0);
}

TEST(ProgressIndicator, TheGlobalIndicatorIsMadeOnce) {
    // The global is set aside and put back at the end, so that other tests keep the indicator they
    // had.
    TMyProgressIndicator* const saved = gProgressIndicator;
    gProgressIndicator = nullptr;
    TMyProgressIndicator* const first = getTMyProgressIndicator();
    EXPECT_EQ(getTMyProgressIndicator(), first);
    EXPECT_EQ(gProgressIndicator, first);
    gProgressIndicator = saved;
}

} // namespace

namespace {

// An indicator on a clock the test moves, recorded by a headless sink.
class ProgressModel : public ::testing::Test {
protected:
    ProgressModel() {
        // The lambda reads the fixture's counter at each call, so a later advance is seen by the
        // indicator at once.
        indicator.SetTickSource([this] { return ticks; });
        indicator.SetSink(&sink);
    }
    void advance(UInt32 by) { ticks += by; }

    // Starts above 0, so that elapsed time has to be measured from the run's start and not from
    // tick 0.
    UInt32 ticks = 500;
    TMyProgressIndicator indicator;
    CHeadlessProgressSink sink;
};

TEST_F(ProgressModel, TheWindowShowsOnlyOnceTheRunHasLastedItsDelay) {
    struct tCase {
        const char* name;
        UInt32 ticksPerStep;
        bool shows;
        int firstShownStep;
    };
    // The delay is 120 ticks. The first row lasts 10 × 5 = 50 ticks and never shows the window. In
    // the second, step 7 is at 105 ticks and step 8 at exactly 120, which is enough.
    const tCase cases[] = {
        {"ten steps within a second", 5, false, 0},
        {"ten steps over more than two seconds", 15, true, 8}, // 8 × 15 = 120 ticks
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        indicator.Start(10, 9003, Str255("Copying"), 120);
        int shownAt = 0;
        for (int step = 1; step <= 10; ++step) {
            advance(c.ticksPerStep);
            indicator.Continue(1);
            // Keeps the first step at which the window was visible; 0 stands for none.
            if (indicator.IsVisible() && !shownAt)
                shownAt = step;
        }
        EXPECT_EQ(indicator.IsVisible(), c.shows);
        EXPECT_EQ(shownAt, c.firstShownStep);
        indicator.Stop();
        EXPECT_FALSE(indicator.IsVisible());
        // Read after Stop has hidden the window: the record still tells whether it was shown
        // during the run.
        EXPECT_EQ(sink.Runs().back().shown, c.shows);
    }
}

TEST_F(ProgressModel, WholeWindowRedrawsAreThrottledByTime) {
    int windowUpdates = 0;
    // Counts the calls that redraw the application's windows. The hook is global, so the earlier
    // one is put back at the end.
    auto saved = gUpdateAllWindowsHook.install([&] { ++windowUpdates; });
    struct tCase {
        short windowId;
        long expectedRedraws;
    };
    // 600 steps of one tick: a redraw when the window shows, then one per kProgressRedrawTicks
    // (where every call used to redraw: 601 redraws).
    const tCase cases[] = {{9001, 101}, {9017, 101}, {9003, 0}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.windowId);
        windowUpdates = 0;
        indicator.Start(600, c.windowId, Str255("Saving"), 0);
        for (int step = 0; step < 600; ++step) {
            advance(1);
            indicator.Continue(1);
        }
        indicator.Stop();
        EXPECT_EQ(sink.Runs().back().redraws, c.expectedRedraws);
        EXPECT_EQ(windowUpdates, c.expectedRedraws);
    }
    gUpdateAllWindowsHook.install(saved);
}

TEST_F(ProgressModel, TheStopButtonStopsTheLoopAndLeavesAnEscapeForTheCancelKeyCheck) {
    // The key queue is shared with other tests; a key left in it could be taken for the Escape
    // expected below.
    flushKeyEvents();
    indicator.Start(100, 0);
    EXPECT_FALSE(indicator.Continue(1));
    indicator.PressStop();
    EXPECT_TRUE(indicator.Continue(1));
    tKeyEvent key;
    // Pressing the button also queues character 27, Escape, so code that looks for the cancel key
    // notices the stop too.
    ASSERT_TRUE(takeKeyEvent(key));
    EXPECT_EQ(key.character, 27);
    indicator.Stop();
    flushKeyEvents();

    ASSERT_EQ(sink.Runs().size(), 1u);
    const CHeadlessProgressSink::tRun& run = sink.Runs()[0];
    EXPECT_TRUE(run.stopRequested);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.progressCalls, 3) << "the start's own call and two of the loop";
    EXPECT_EQ(run.finalValue, 100) << "Stop fills the bar";
}

TEST_F(ProgressModel, PauseIsShownInLineSixUntilReset) {
    indicator.Start(5, 0);
    indicator.PressPause();
    EXPECT_TRUE(indicator.WasPaused());
    EXPECT_EQ(indicator.Text(6).toUtf8(), "One moment please…");
    EXPECT_FALSE(indicator.Continue(1)) << "a pause is not a stop";
    indicator.ResetPause();
    EXPECT_FALSE(indicator.WasPaused());
    EXPECT_TRUE(indicator.Text(6).empty());
}

TEST_F(ProgressModel, TheSinkRecordsEachRunWithItsTextsAndValues) {
    indicator.Start(3, 9007, Str255("Printing"), 0);
    indicator.SetTemplateName(Str255("2-up"));
    indicator.SetStatus(Str255("page 1"));
    indicator.SetText(7, Str255("nowhere"));
    for (int i = 0; i < 3; ++i)
        indicator.Continue(1);
    indicator.Stop();
    indicator.Start(-1, 0);
    indicator.Continue(5);
    indicator.Stop();

    ASSERT_EQ(sink.Runs().size(), 2u);
    const auto& first = sink.Runs()[0];
    EXPECT_EQ(first.windowId, 9007);
    EXPECT_EQ(first.title, "Printing");
    EXPECT_EQ(first.maximum, 3);
    EXPECT_EQ(first.finalValue, 3);
    EXPECT_EQ(first.texts[0], "2-up");
    EXPECT_EQ(first.texts[3], "page 1");
    EXPECT_FALSE(first.stopRequested);
    const auto& second = sink.Runs()[1];
    EXPECT_EQ(second.maximum, 0) << "an indeterminate run ends with an empty bar";
    EXPECT_TRUE(second.finished);
}

TEST_F(ProgressModel, ANewWindowStartsWithEmptyLinesButTheSameIdKeepsTheWindow) {
    indicator.Start(10, 9003, Str255("One"), 0);
    indicator.SetText5(Str255("kept"));
    indicator.SetText1(Str255("emptied"));
    ASSERT_TRUE(indicator.IsVisible());
    indicator.SetProgressWindowResourceID(9003);
    EXPECT_TRUE(indicator.IsVisible());
    indicator.SetProgressWindowResourceID(9002);
    EXPECT_FALSE(indicator.IsVisible());

    indicator.Start(10, 9003, Str255("Two"), 0);
    EXPECT_TRUE(indicator.Text(1).empty());
    EXPECT_EQ(indicator.Text(5).text(), "kept") << "only lines 1 to 4 are emptied";
}

TEST_F(ProgressModel, WithProgressCallsDisabledOnlyTheStopFlagIsAnswered) {
    indicator.Start(10, 0);
    // Continue then adds no steps: the 4 below leave the value at 0, yet the stop request is still
    // answered.
    indicator.SetEnableContinue(false);
    indicator.RequestStop();
    EXPECT_TRUE(indicator.Continue(4));
    EXPECT_EQ(indicator.Value(), 0);
    indicator.SetEnableContinue(true);
    indicator.Stop();
}

TEST_F(ProgressModel, TheStatusActionNamesItsEntryUntilStop) {
    // Action 3 selects the text "Saving to File". Stop sets the action back to 1, so a later run
    // does not inherit it.
    indicator.SetStatusAction(3);
    Str255 text;
    indicator.GetStatusActionString(text);
    EXPECT_EQ(text.text(), "Saving to File");
    indicator.Start(1, 0);
    indicator.Stop();
    EXPECT_EQ(indicator.StatusAction(), 1);
}

} // namespace
