// Long work off the event thread: the event thread keeps handling events, the work's failures
// and alerts come back to it.

#include "platform/framework/Alerts.h"
#include "platform/framework/EventThread.h"
#include "platform/toolbox/Installed.h"

#include "FrameworkTestSupport.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Answers 2 and notes whether it was asked on the event thread.
class CThreadNotingPresenter : public MAlertPresenter {
public:
    // Runs on the thread that presents the alert. A plain bool is enough, since the test reads it
    // after runOffEventThread has returned.
    short PresentAlert(const tAlertRequest&) override {
        fOnEventThread = vorn::onEventThread();
        return 2;
    }
    bool fOnEventThread = false;
};

bool waitFor(const std::atomic<bool>& flag) {
    return vorn::test::eventually([&flag] { return flag.load(); });
}

class EventThreadTest : public testing::Test {
protected:
    // Qt's timers and event delivery need an application object, so one is made sure of before a
    // test body runs.
    void SetUp() override { framework_test::ensureQtApplication(); }
};

TEST_F(EventThreadTest, TheWorkRunsAsideWhileEventsAreHandled) {
    std::atomic<bool> eventHandled = false;
    // A zero timer fires when this thread's event loop next runs. The work below waits for its
    // flag, so it is set in time only if runOffEventThread handles events while it waits.
    QTimer::singleShot(0, [&] { eventHandled = true; });
    std::thread::id workThread;
    vorn::runOffEventThread([&] {
        workThread = std::this_thread::get_id();
        EXPECT_TRUE(vorn::inWorkOffEventThread());
        EXPECT_TRUE(waitFor(eventHandled)) << "the event thread handled nothing while the work ran";
    });
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_TRUE(eventHandled);
    EXPECT_FALSE(vorn::inWorkOffEventThread());
}

TEST_F(EventThreadTest, AFailureOfTheWorkComesBack) {
    // The exception is thrown on the work's thread and must reach the caller with its type kept.
    EXPECT_THROW(vorn::runOffEventThread([] { throw std::runtime_error("disk gone"); }), std::runtime_error);
}

TEST_F(EventThreadTest, AnAlertOfTheWorkIsShownByTheEventThread) {
    CThreadNotingPresenter presenter;
    vorn::CInstallations installations;
    // Declared after the presenter, so it is destroyed before the presenter is.
    installations.Install(gAlertPresenter, static_cast<MAlertPresenter*>(&presenter));
    short answer = 0;
    // The work asks, the event thread presents, and the presenter's 2 travels back as the result
    // of Alert.
    vorn::runOffEventThread([&] { answer = Alert(1001); });
    EXPECT_EQ(answer, 2);
    EXPECT_TRUE(presenter.fOnEventThread);
}

TEST_F(EventThreadTest, OffTheEventThreadTheWorkRunsInPlace) {
    std::thread::id caller, workThread;
    std::thread other([&] {
        caller = std::this_thread::get_id();
        // The caller is already off the event thread, so no further thread is used and both
        // identifiers are equal.
        vorn::runOffEventThread([&] { workThread = std::this_thread::get_id(); });
    });
    other.join();
    EXPECT_EQ(workThread, caller);
}

} // namespace
