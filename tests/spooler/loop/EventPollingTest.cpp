#include "spooler/loop/EventPolling.h"

#include "platform/toolbox/Clock.h"

#include <gtest/gtest.h>

namespace {

class EventPolling : public testing::Test {
protected:
    void TearDown() override {
        gPollEventsDuringWork = fSavedEnabled;
        gPollTicks = fSavedPollTicks;
        gLastTicks = fSavedLastTicks;
    }

private:
    bool fSavedEnabled = gPollEventsDuringWork;
    SInt16 fSavedPollTicks = gPollTicks;
    UInt32 fSavedLastTicks = gLastTicks;
};

TEST_F(EventPolling, LastPollTicksBelowOneAreStoredAsZero) {
    const std::pair<long, UInt32> cases[] = {{0, 0}, {-5, 0}, {1, 1}, {600, 600}};
    for (const auto& [given, stored] : cases) {
        EXPECT_EQ(mySetLastPollTicks(given), stored) << given;
        EXPECT_EQ(myGetLastPollTicks(), stored) << given;
    }
    EXPECT_EQ(myGetPollTicks(), 10);
}

TEST_F(EventPolling, TimedPollHappensOnlyWhenOnAndAfterThePollInterval) {
    // The last poll long ago (wrapping below zero when the program has just started).
    const UInt32 longAgo = TickCount() - 100;

    gPollEventsDuringWork = false;
    gLastTicks = longAgo;
    myPollEventOnTicks();
    EXPECT_EQ(myGetLastPollTicks(), longAgo) << "polling is off";

    gPollEventsDuringWork = true;
    myPollEventOnTicks();
    const UInt32 polledAt = myGetLastPollTicks();
    EXPECT_NE(polledAt, longAgo) << "due: polled and the time taken";

    // A long interval, so that a busy machine cannot make the next call fall outside it.
    gPollTicks = 30000;
    myPollEventOnTicks();
    EXPECT_EQ(myGetLastPollTicks(), polledAt) << "within the interval: no second poll";
}

} // namespace
