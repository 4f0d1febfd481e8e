// The notification that spares the idle pass its polls, and the poll it falls back to.

#include "app/NewFileWatch.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(NewFileWatch, WithoutAnEventLoopEveryPassPolls) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    TempDir folder;
    CNewFileWatch watch;
    watch.Watch(folder.path());
    EXPECT_FALSE(watch.IsWatching());
    watch.Polled(100);
    EXPECT_TRUE(watch.ShouldPoll(101, false));
}

TEST(NewFileWatch, WithNotificationsOnlyAChangePendingFilesOrTheFallbackPoll) {
    int argc = 1;
    char name[] = "vorn_app_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    TempDir folder;
    CNewFileWatch watch;
    watch.Watch(folder.path());
    ASSERT_TRUE(watch.IsWatching());
    EXPECT_TRUE(watch.ShouldPoll(0, false)) << "the first pass on a folder polls";
    watch.Polled(1000);
    EXPECT_FALSE(watch.ShouldPoll(1001, false));
    EXPECT_TRUE(watch.ShouldPoll(1001, true)) << "files still being written are polled for";
    EXPECT_TRUE(watch.ShouldPoll(1000 + kFallbackPollTicks, false));

    std::ofstream(folder / "IMG_0001.jpg") << "x";
    QElapsedTimer waited;
    waited.start();
    while (!watch.ShouldPoll(1001, false) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(watch.ShouldPoll(1001, false)) << "a new file in the folder asks for a poll";
}

} // namespace
