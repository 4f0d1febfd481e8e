/*
 * Checks the queue of posted menu commands: when a command runs, in what order, and which object
 * receives it. The tests build an application, windows and views that write what reaches them into
 * one shared log, post commands, drain the queue and compare the log. The free posting functions
 * are given no application, yet the one built by the test runs their commands, so it is
 * constructed before anything is posted.
 */
#include "FrameworkTestSupport.h"

#include "platform/framework/CommandEnabling.h"
#include "platform/framework/PostedCommands.h"

#include <gtest/gtest.h>

namespace {

using namespace framework_test;

TEST(PostedCommands, RunAfterTheCurrentEventInPostingOrder) {
    CLog log;
    TRecordingApplication app(log);
    app.HandleEvent([&] {
        app.PostCommand(new TPostMenuCommand(1311, 0));
        app.PostCommand(new TPostMenuCommand(1312, 0));
        app.PostCommand(new TPostMenuCommand(1313, 0));
        log.push_back("event ends");
        EXPECT_FALSE(app.DispatchNextEvent()) << "nothing queued runs inside the current event";
    });
    EXPECT_EQ(app.RunUntilIdle(), 3u);
    EXPECT_EQ(log, (CLog{"event ends", "app:1311", "app:1312", "app:1313"}));
    EXPECT_EQ(app.CountPendingCommands(), 0u);
}

// The queue is first in, first out. After 1 has run, its follow-up 10 stands behind 2 and 3, so
// three are pending; 100 is queued when 10 runs and comes last.
TEST(PostedCommands, ACommandPostedFromAPostedCommandRunsAfterThoseAlreadyQueued) {
    CLog log;
    TRecordingApplication app(log);
    app.fReaction = [&](CommandNumber command) {
        if (command == 1)
            postMenuCommand(10);
        if (command == 10)
            postMenuCommand(100);
    };
    postMenuCommand(1);
    postMenuCommand(2);
    postMenuCommand(3);

    EXPECT_EQ(app.RunEvents(1), 1u);
    EXPECT_EQ(log, CLog{"app:1"});
    EXPECT_EQ(app.CountPendingCommands(), 3u);

    app.RunUntilIdle();
    EXPECT_EQ(log, (CLog{"app:1", "app:2", "app:3", "app:10", "app:100"}));
}

TEST(PostedCommands, ReachTheirReceiverWhateverTheMenusEnable) {
    CLog log;
    TRecordingApplication app(log);
    TRecordingWindow window("window", log, {1305});
    TRecordingView view("view", log, {36});
    view.SetSuperView(&window);
    app.SetTarget(&view);

    app.SetupTheMenus();
    ASSERT_FALSE(IsCommandEnabled(1305));
    EXPECT_FALSE(app.MenuChoice(1305)) << "a disabled menu item does nothing when chosen";
    EXPECT_TRUE(log.empty());

    // The last arguments 60, 30 and 120 do not reorder the queue: the log keeps the posting order.
    postWindowMenuCommand(&window, 1305, 60);
    postViewMenuCommand(&view, 36, 30);
    postMenuCommand(1000, 120);
    app.RunUntilIdle();
    // The view takes 36 itself: the application must not quit.
    EXPECT_EQ(log, (CLog{"window:1305", "view:36", "app:1000"}));
    EXPECT_FALSE(app.IsClosed());
    // Locals are destroyed in reverse order, the view before the application, so the target is
    // cleared while the view still exists. The enabled commands are reached through free
    // functions, not through the application, so they are reset here as well.
    app.SetTarget(nullptr);
    DisableAllCommands();
}

TEST(PostedCommands, AViewCommandGoesToTheViewEvenOutsideTheTargetChain) {
    CLog log;
    TRecordingApplication app(log);
    TRecordingWindow front("front", log);
    TRecordingView elsewhere("elsewhere", log);
    app.SetTarget(&front);
    postViewMenuCommand(&elsewhere, 4242);
    app.RunUntilIdle();
    EXPECT_EQ(log, CLog{"elsewhere:4242"}) << "a view without a superview passes nowhere";
    app.SetTarget(nullptr);
}

TEST(PostedCommands, AReceiverDestroyedBeforeItsCommandRunsGetsNothing) {
    CLog log;
    TRecordingApplication app(log);
    auto window = std::make_unique<TRecordingWindow>("window", log);
    auto view = std::make_unique<TRecordingView>("view", log);
    // The test keeps ownership and passes raw pointers. Both receivers are gone before the queue
    // runs, so delivery has to notice that instead of following the pointers.
    postWindowMenuCommand(window.get(), 1);
    postViewMenuCommand(view.get(), 2);
    postMenuCommand(3);
    window.reset();
    view.reset();

    EXPECT_EQ(app.RunUntilIdle(), 3u) << "the dropped commands still leave the queue";
    EXPECT_EQ(log, CLog{"app:3"});
}

TEST(PostedCommands, RecordTheirDelayAndPostingTime) {
    CLog log;
    TRecordingApplication app(log);
    CFakeClock clock;
    clock.set(5000);
    app.SetTickSource(clock.source());
    // Built after the clock is set, because the posting time is taken at construction from the
    // application's tick source. The command is never queued here.
    TPostMenuCommand command(1351, 120);
    EXPECT_EQ(command.GetDelay(), 120u);
    EXPECT_EQ(command.GetPostTicks(), 5000u);
    EXPECT_EQ(command.GetContext(), &app);
    EXPECT_FALSE(command.CanUndo());
    EXPECT_FALSE(command.CausesChange());
}

TEST(PostedCommands, NothingRunsAfterTheApplicationClosed) {
    CLog log;
    TRecordingApplication app(log);
    // The quit command appears in the log as 36. Handling it closes the application, and the loop
    // then stops with command 1 still pending.
    postMenuCommand(cQuit);
    postMenuCommand(1);
    app.RunUntilIdle();
    EXPECT_TRUE(app.IsClosed());
    EXPECT_EQ(log, CLog{"app:36"});
    EXPECT_EQ(app.CountPendingCommands(), 1u) << "left for the queue to free with the application";
}

} // namespace
