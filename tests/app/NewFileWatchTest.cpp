// The notification that spares the idle pass its polls, and the poll it falls back to.

#include "app/NewFileWatch.h"
#include "support/TempDir.h"
#include "support/TestCoreApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// In a process of its own (the test program started again for this case alone): a test before
// it in the same process may have made the application that lives to the end.
TEST(NewFileWatchDeathTest, WithoutAnEventLoopEveryPassPolls) {
    // The threadsafe style runs the test program anew for the child; a plain fork would inherit an
    // application object made earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool polls = [] {
                // The inner function ends before std::exit is called, so the watch and the
                // temporary folder are destroyed; std::exit does not unwind local objects.
                TempDir folder;
                CNewFileWatch watch;
                watch.Watch(folder.path());
                watch.Polled(100);
                // Tick 101 is one after the poll at 100 and no files are pending, so neither
                // reason explains the poll asked for here.
                return QCoreApplication::instance() == nullptr && !watch.IsWatching() && watch.ShouldPoll(101, false);
            }();
            std::exit(polls ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(NewFileWatch, WithNotificationsOnlyAChangePendingFilesOrTheFallbackPoll) {
    const CTestCoreApplication application;
    TempDir folder;
    CNewFileWatch watch;
    watch.Watch(folder.path());
    ASSERT_TRUE(watch.IsWatching());
    EXPECT_TRUE(watch.ShouldPoll(0, false)) << "the first pass on a folder polls";
    watch.Polled(1000);
    // One tick after the poll, with no change and nothing pending, there is no reason to poll.
    EXPECT_FALSE(watch.ShouldPoll(1001, false));
    EXPECT_TRUE(watch.ShouldPoll(1001, true)) << "files still being written are polled for";
    // The limit is inclusive: exactly kFallbackPollTicks after the poll at 1000 is enough.
    EXPECT_TRUE(watch.ShouldPoll(1000 + kFallbackPollTicks, false));

    std::ofstream(folder / "IMG_0001.jpg") << "x";
    QElapsedTimer waited;
    waited.start();
    // The notification arrives through the event loop, so events must be processed while waiting.
    // The tick stays at 1001, which rules out the fallback poll as the cause.
    while (!watch.ShouldPoll(1001, false) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(watch.ShouldPoll(1001, false)) << "a new file in the folder asks for a poll";
}

TEST(NewFileWatch, TheWakeUpComesAtAChangeOfTheFolderAndWhenARecheckIsDue) {
    const CTestCoreApplication application;
    TempDir folder;
    CNewFileWatch watch;
    int woken = 0;
    watch.SetWakeUp([&woken] { ++woken; });
    watch.Watch(folder.path());
    ASSERT_TRUE(watch.IsWatching());
    watch.Polled(1000);
    const auto processUntilWoken = [&woken] {
        QElapsedTimer waited;
        waited.start();
        while (woken == 0 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };

    std::ofstream(folder / "IMG_0001.jpg") << "x";
    processUntilWoken();
    // Creating and writing one file may be notified more than once, so the exact count is left
    // open.
    EXPECT_GE(woken, 1) << "a new file wakes the poll, without waiting for the next pass";
    EXPECT_TRUE(watch.ShouldPoll(1001, false));

    watch.Polled(1001);
    // Reset so that the count below covers only the re-checks.
    woken = 0;
    watch.WakeUpIn(std::chrono::milliseconds(30));
    // The later request must not replace the earlier one. If the hour won, the wait would give up
    // after 5 seconds with woken still 0.
    watch.WakeUpIn(std::chrono::hours(1));
    processUntilWoken();
    EXPECT_EQ(woken, 1) << "the sooner of two re-checks is kept";
}

} // namespace
