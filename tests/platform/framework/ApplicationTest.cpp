/*
 * Drives an application through its event queue and compares the order in which commands, idle
 * passes, failures and undo steps happen. Tests that call Run need a Qt application first and end
 * when cQuit is handled; the others step the queue with RunUntilIdle or RunEvents and need no Qt
 * loop. Recording subclasses and commands append to a log owned by the test, so the log is
 * declared before the application that writes to it. The constructor of an application also makes
 * it gApplication, which commands use to report back.
 */
#include "FrameworkTestSupport.h"

#include "platform/framework/PostedCommands.h"
#include "platform/toolbox/Failure.h"
#include "support/CapturedDiagnostics.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <stdexcept>

namespace {

using namespace framework_test;

// Start-up posts its first commands; the last one quits, which ends Run.
class TStartingApplication : public TRecordingApplication {
public:
    explicit TStartingApplication(CLog& log) : TRecordingApplication(log), fLog(log) {}
    // The posted commands must only be queued here. Were one carried out inside postMenuCommand,
    // its entry would land between "start" and "start done".
    void DoInitialState() override {
        fLog.push_back("start");
        postMenuCommand(1311);
        postMenuCommand(1312);
        postMenuCommand(1313);
        postMenuCommand(cQuit, 120);
        fLog.push_back("start done");
    }
    // Logs first and then passes the call on, because the base class does the actual closing on
    // which the end of Run depends.
    void Close() override {
        fLog.push_back("close");
        TRecordingApplication::Close();
    }

private:
    CLog& fLog;
};

TEST(Application, RunsItsStartUpThenThePostedCommandsOnTheEventLoopUntilQuit) {
    ensureQtApplication();
    CLog log;
    TStartingApplication app(log);
    // A guard against a loop that never ends: close after a minute whatever happened.
    QTimer guard;
    guard.setSingleShot(true);
    // The lambda holds app by reference. The timer is declared after app and so is destroyed
    // before it, and cannot fire into a dead application.
    QObject::connect(&guard, &QTimer::timeout, [&app] { app.Close(); });
    guard.start(60000);
    EXPECT_EQ(app.Run(), 0);
    // The commands follow in the order they were posted, after start-up has returned. The quit
    // command is logged as 36, and Close comes once, after it.
    EXPECT_EQ(log, (CLog{"start", "start done", "app:1311", "app:1312", "app:1313", "app:36", "close"}));
    EXPECT_FALSE(app.IsRunning());
    EXPECT_EQ(gApplication, &app);
}

// An application whose idle work posts a command, as the idle pass of a sitting does.
class TIdlingApplication : public TRecordingApplication {
public:
    explicit TIdlingApplication(CLog& log) : TRecordingApplication(log) { SetIdleFreq(0); }
    // The counter goes up only in the idleContinue phase, since the && stops before the increment
    // in other phases. Testing for exactly 3 posts the quit command once, even if more passes
    // followed.
    bool DoIdle(IdlePhase phase) override {
        if (phase == idleContinue && ++fPasses == 3)
            postMenuCommand(cQuit);
        return false;
    }
    int fPasses = 0;
};

TEST(Application, IdlesOnTheEventLoopWhileNothingElseIsWaiting) {
    ensureQtApplication();
    CLog log;
    TIdlingApplication app(log);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&app] { app.Close(); });
    guard.start(60000);
    app.Run();
    // Exactly three: no further idleContinue pass runs once the quit command is waiting.
    EXPECT_EQ(app.fPasses, 3);
    EXPECT_EQ(log, CLog{"app:36"});
}

TEST(Application, ANestedEventLoopInsideACommandRunsNoQueuedCommand) {
    ensureQtApplication();
    CLog log;
    TRecordingApplication app(log);
    // The reaction runs after the command has been logged, so "1 done" marks the end of the
    // command's work. Command 2 is already queued while the nested loop spins; if a spin ran it,
    // "app:2" would come before "1 done".
    app.fReaction = [&](CommandNumber command) {
        if (command != 1)
            return;
        // What a progress window or a modal alert does while the command works.
        for (int spin = 0; spin < 20; ++spin)
            QCoreApplication::processEvents();
        log.push_back("1 done");
    };
    postMenuCommand(1);
    postMenuCommand(2);
    postMenuCommand(cQuit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&app] { app.Close(); });
    guard.start(60000);
    app.Run();
    EXPECT_EQ(log, (CLog{"app:1", "1 done", "app:2", "app:36"}));
}

// One failure comes from a result code and one from a standard exception. Neither may leave
// RunUntilIdle or stop command 3, and each leaves one framework diagnostic, in the order they
// happened.
TEST(Application, AFailureInAnEventIsReportedAndTheQueueGoesOn) {
    CLog log;
    TRecordingApplication app(log);
    CCapturedDiagnostics diagnostics;
    app.fReaction = [](CommandNumber command) {
        if (command == 1)
            FailOSErr(-43);
        if (command == 2)
            throw std::runtime_error("broken");
    };
    postMenuCommand(1);
    postMenuCommand(2);
    postMenuCommand(3);
    app.RunUntilIdle();
    EXPECT_EQ(log, (CLog{"app:1", "app:2", "app:3"}));
    const std::vector<tDiagnostic> reported = diagnostics.of(eDiagnosticCategory::framework);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1].detail, "broken");
    EXPECT_EQ(reported[1].text, "An event failed: broken");
}

TEST(Application, TheGlobalApplicationIsTheNewestAndComesBackAfterIt) {
    // Compared with the value found at the start, not with null, so the test holds even if an
    // application already exists.
    TApplication* const before = gApplication;
    {
        TApplication outer;
        EXPECT_EQ(gApplication, &outer);
        {
            TApplication inner;
            EXPECT_EQ(gApplication, &inner);
        }
        EXPECT_EQ(gApplication, &outer);
    }
    EXPECT_EQ(gApplication, before);
}

} // namespace

namespace {

struct CUndoLog {
    std::vector<std::string> entries;
};

// Logs which of its three operations the application calls. Tests create these with new, hand them
// to PostCommand and never delete them, so ownership passes to the application.
class TLoggedCommand : public TCommand {
public:
    TLoggedCommand(std::string name, bool canUndo, CUndoLog& log)
        : TCommand(1301, nullptr, canUndo), fName(std::move(name)), fLog(log) {}
    void DoIt() override { fLog.entries.push_back("do " + fName); }
    void UndoIt() override { fLog.entries.push_back("undo " + fName); }
    void RedoIt() override { fLog.entries.push_back("redo " + fName); }

private:
    std::string fName;
    CUndoLog& fLog;
};

// Goes on after its event until the test says it is done.
class TLaterCommand : public TLoggedCommand {
public:
    using TLoggedCommand::TLoggedCommand;
    // Does not call DoIt; it only marks the command as still going on, which makes
    // IsFinishingLater true after the event is over.
    void Process() override { fGoingOn = true; }
    bool IsFinishingLater() const override { return fGoingOn; }
    // The flag is cleared before CommandFinished, so the application no longer finds the command
    // going on when it takes it back. That call comes last because the application then decides
    // what becomes of the command.
    void Finish() {
        fGoingOn = false;
        DoIt();
        gApplication->CommandFinished(this);
    }

private:
    bool fGoingOn = false;
};

} // namespace

TEST(Application, TheLastUndoableCommandIsUndoneAndRedoneOneLevelDeep) {
    CUndoLog log;
    TApplication application;
    application.PostCommand(new TLoggedCommand("first", true, log));
    application.PostCommand(new TLoggedCommand("second", true, log));
    application.PostCommand(new TLoggedCommand("plain", false, log)); // leaves the last one alone
    // Ten is more than the three events waiting, so the queue is emptied.
    application.RunEvents(10);
    // "second" is the last undoable command, since "plain" cannot be undone and does not displace
    // it. The second undo is refused instead of reaching back to "first", and redo likewise works
    // once.
    EXPECT_TRUE(application.MenuChoice(cUndo));
    EXPECT_FALSE(application.MenuChoice(cUndo));
    EXPECT_TRUE(application.MenuChoice(cRedo));
    EXPECT_FALSE(application.MenuChoice(cRedo));
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"do first", "do second", "do plain", "undo second", "redo second"}));
}

TEST(Application, ACommandFinishingLaterIsKeptUntilItIsDoneThenOffersUndo) {
    CUndoLog log;
    TApplication application;
    auto* later = new TLaterCommand("drag", true, log);
    application.PostCommand(later);
    // The one event only starts the command: nothing is logged and there is nothing to undo yet.
    // The application must keep the object alive, because the test goes on using the pointer.
    application.RunEvents(1);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(application.MenuChoice(cUndo));
    later->Finish();
    EXPECT_EQ(application.GetLastCommand(), later);
    EXPECT_TRUE(application.MenuChoice(cUndo));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"do drag", "undo drag"}));
}
