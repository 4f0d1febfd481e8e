/*
 * Checks the level machine that carries a cooperative task from construction to completion, error,
 * pause or abort. An unthreaded task goes through its levels inside one RunTask call, while a
 * threaded one advances a single pass per call and must be enabled. TCooperativeTaskRunner makes a
 * task threaded and gives it one pass per idle pass of the application. Time comes from a fake
 * clock and pause requests from a fake panel, so the tests decide when a report is due or a pause
 * happens.
 */
#include "FrameworkTestSupport.h"

#include "platform/framework/CooperativeTasks.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

namespace {

using namespace framework_test;

// A task that records the levels it passes through and finishes after a few loops, or fails.
class TRecordingTask : public taskClass {
public:
    std::vector<SInt16> levels;
    int loopsToRun = 3;
    // Zero means no failure: the loop counter is raised before the comparison and so starts at 1.
    int failAtLoop = 0;

protected:
    // Runs once in a pass, before the level's own work, so the recorded level is the one the pass
    // started with.
    void TaskFilterProcess() override { levels.push_back(GetTaskLevel()); }
    void TaskLoop() override {
        ++loops;
        if (loops == failAtLoop)
            SetTaskError(-1);
        else if (loops >= loopsToRun)
            SetTaskLevel(kTaskFinishing);
    }

private:
    int loops = 0;
};

TEST(CooperativeTasks, AnUnthreadedTaskRunsToCompletionInOneCall) {
    TRecordingTask task;
    task.RunTask();
    // The three 2s are the three loops. The third sets the finishing level, which the next pass
    // records as 7.
    EXPECT_EQ(task.levels, (std::vector<SInt16>{-1, 0, 1, 2, 2, 2, 7}));
    EXPECT_EQ(task.GetTaskLevel(), kTaskComplete);
    EXPECT_TRUE(task.GetTaskIsComplete());
    EXPECT_FALSE(task.GetTaskIsEnabled());
}

TEST(CooperativeTasks, AnUnthreadedRunEndsAtTheErrorLevel) {
    TRecordingTask task;
    task.failAtLoop = 2;
    // Far beyond the failing loop, so the run can end only through the error and not by finishing.
    task.loopsToRun = 1000;
    task.RunTask();
    EXPECT_EQ(task.GetTaskLevel(), kTaskError);
    EXPECT_FALSE(task.GetTaskIsComplete());
    // The level stays at the error, so a second RunTask records one more pass and returns instead
    // of looping.
    const size_t passes = task.levels.size();
    task.RunTask();
    EXPECT_EQ(task.levels.size(), passes + 1) << "a failed task returns after one pass";
    EXPECT_EQ(task.GetTaskLevel(), kTaskError);
}

// A progress panel that records what the demonstration task shows.
class CPanel : public MTaskProgressPanel {
public:
    void SetText(OSType item, const Str255& text) override {
        texts.push_back(fourCCToString(item) + "=" + text.toUtf8());
    }
    void Start(long max) override { calls.push_back("start " + std::to_string(max)); }
    void Continue() override { calls.push_back("continue"); }
    void Pause() override { calls.push_back("pause"); }
    void Stop() override { calls.push_back("stop"); }
    bool PauseRequested() const override { return pauseRequested; }
    void ClearPauseRequest() override { pauseRequested = false; }

    std::vector<std::string> texts, calls;
    bool pauseRequested = false;
};

TEST(CooperativeTasks, PauseSavesTheLevelAndResumeReturnsToIt) {
    CFakeClock clock;
    CPanel panel;
    dummyTaskClass task(&panel, clock.source());
    task.SetTaskIsThreaded(1);
    task.SetTaskIsEnabled(1);
    // Three passes go through levels -1, 0 and 1 and leave the task at 2, the running level.
    for (int pass = 0; pass < 3; ++pass)
        task.RunTask();
    ASSERT_EQ(task.GetTaskLevel(), kTaskRunning);

    panel.pauseRequested = true;
    task.RunTask();
    EXPECT_EQ(task.GetTaskLevel(), kTaskPaused);
    EXPECT_EQ(task.GetTaskResumeLevel(), kTaskRunning);
    task.RunTask();
    EXPECT_EQ(task.GetTaskLevel(), kTaskPaused) << "stays paused without a second request";

    panel.pauseRequested = true;
    task.RunTask();
    EXPECT_EQ(task.GetTaskLevel(), kTaskRunning);
    // The second "pause" comes from the pass that found the task still paused; the request that
    // resumes it gives "continue".
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"start -1", "pause", "pause", "continue"}));
    EXPECT_EQ(panel.texts.back(), "txt2=Resuming…");
}

TEST(CooperativeTasks, AnUnthreadedRunReturnsWhenPausedAndGoesOnWhenResumed) {
    CFakeClock clock;
    CPanel panel;
    dummyTaskClass task(&panel, clock.source());
    // The request is there before the first pass, so the task pauses at its constructed level. An
    // unthreaded run has to return at that point, since nobody could resume it from within the
    // loop.
    panel.pauseRequested = true;
    task.RunTask();
    EXPECT_EQ(task.GetTaskLevel(), kTaskPaused);
    EXPECT_EQ(task.GetTaskResumeLevel(), kTaskConstructed);
    task.RunTask();
    EXPECT_EQ(task.GetTaskLevel(), kTaskPaused);

    // Resumed, the demonstration task reports once per 61 ticks and finishes after its reports.
    panel.pauseRequested = true;
    // The whole run happens inside one RunTask call, so the test cannot move the clock between
    // passes. Reading the time moves it on by a full report interval instead, which makes a report
    // due at each reading.
    TickSource advancing = [&clock] {
        clock.advance(dummyTaskClass::kReportTicks);
        return *clock.ticks;
    };
    // A new task on the same panel: the request set above pauses it in its first run, and the next
    // request lets it run through to the end.
    dummyTaskClass ticking(&panel, advancing);
    ticking.RunTask();
    EXPECT_EQ(ticking.GetTaskLevel(), kTaskPaused);
    panel.pauseRequested = true;
    ticking.RunTask();
    EXPECT_EQ(ticking.GetTaskLevel(), kTaskComplete) << "the demonstration task ends by itself";
    EXPECT_EQ(ticking.GetPassCount(), dummyTaskClass::kDummyTaskReports);
    EXPECT_EQ(panel.texts.back(), "txt2=Task Completed 100%…");
}

TEST(CooperativeTasks, TheFlagsAndLevelsFollowTheirSetters) {
    TRecordingTask task;
    // The setter returns the value it stored, so a refused 2 shows as false.
    EXPECT_FALSE(task.SetTaskIsEnabled(2)) << "only 1 counts as true";
    EXPECT_TRUE(task.SetTaskIsEnabled(1));
    EXPECT_EQ(task.SetTaskLevel(9), 9);

    TRecordingTask threaded;
    threaded.SetTaskIsThreaded(1);
    threaded.RunTask();
    EXPECT_TRUE(threaded.levels.empty()) << "a threaded task that is not enabled does nothing";

    TRecordingTask failing;
    failing.SetTaskIsThreaded(1);
    failing.SetTaskIsEnabled(1);
    failing.SetTaskError(-108);
    failing.RunTask();
    EXPECT_EQ(failing.GetTaskLevel(), kTaskError) << "an error makes the level 11 whatever the pass did";
}

TEST(CooperativeTasks, AbortEndsTheTaskAndTheResizeTaskEndsAsCompleted) {
    CFakeClock clock;
    CPanel panel;
    // The beep count is kept for the whole process, so only the difference from this starting
    // value means anything.
    const long beepsBefore = sysBeepCount();
    dummyTaskClass demo(&panel, clock.source());
    demo.SetTaskIsThreaded(1);
    demo.SetTaskIsEnabled(1);
    for (int pass = 0; pass < 4; ++pass)
        demo.RunTask();
    ASSERT_EQ(demo.GetTaskLevel(), kTaskRunning);
    demo.RequestAbort();
    demo.RunTask();
    // An abort takes the task to the finishing level with the complete flag already set, before it
    // reaches the complete level.
    EXPECT_EQ(demo.GetTaskLevel(), kTaskFinishing);
    EXPECT_TRUE(demo.GetTaskIsComplete());
    EXPECT_EQ(panel.texts.back(), "txt2=Aborting… Please Wait…");

    TResizeTaskClass resize(&panel, clock.source());
    resize.RequestAbort();
    resize.RunTask();
    EXPECT_EQ(resize.GetTaskLevel(), kTaskComplete);
    EXPECT_EQ(panel.texts.back(), "txt2=Task Completed 100%…");
    EXPECT_EQ(sysBeepCount() - beepsBefore, 3) << "one for the abort, two for the completion";
}

TEST(CooperativeTasks, TheRunnerAdvancesATaskOneSlicePerIdlePassUntilItEnds) {
    CLog log;
    TRecordingApplication app(log);
    CFakeClock clock;
    app.SetTickSource(clock.source());
    TRecordingTask task;
    task.loopsToRun = 2;
    // The runner is given no application, yet it lands on the idle list of app, so app has to
    // exist before it. Being declared last, it also goes before the task and the application it
    // uses.
    TCooperativeTaskRunner runner(&task);
    EXPECT_TRUE(task.GetTaskIsThreaded());

    app.RunUntilIdle();
    EXPECT_EQ(task.levels.size(), 1u) << "one pass per idle pass";
    app.RunUntilIdle();
    app.RunUntilIdle();
    EXPECT_EQ(task.levels, (std::vector<SInt16>{-1, 0, 1}));
    // More passes than the task needs. The runner takes itself off the idle list at the end, so
    // the surplus ones do nothing to it.
    for (int pass = 0; pass < 10; ++pass)
        app.RunUntilIdle();
    EXPECT_TRUE(runner.IsFinished());
    EXPECT_EQ(task.GetTaskLevel(), kTaskComplete);
    EXPECT_FALSE(app.GetIdleScheduler().IsInstalled(&runner)) << "a finished runner leaves the idle list";
}

TEST(CooperativeTasks, TheRunnerLetsGoOfAFailedTask) {
    TApplication app;
    CFakeClock clock;
    app.SetTickSource(clock.source());
    TRecordingTask task;
    task.failAtLoop = 1;
    TCooperativeTaskRunner runner(&task);
    for (int pass = 0; pass < 10; ++pass)
        app.RunUntilIdle();
    EXPECT_EQ(task.GetTaskLevel(), kTaskError);
    // The passes start at levels -1, 0, 1 and 2; the fourth runs the first loop, which fails.
    EXPECT_EQ(task.levels.size(), 4u) << "no pass after the failure";
    EXPECT_TRUE(runner.IsFinished());
}

} // namespace
