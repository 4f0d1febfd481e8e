/*
 * Drives a TIdleScheduler by hand with a fake clock and checks which handlers get idle passes,
 * when, and in which phases. The tests move the clock, call RunIdlePass and read what the counting
 * handlers recorded in DoIdle, so none of them waits for real time. The last test goes through an
 * application instead, where RunUntilIdle and RunEvents decide when idle time begins and ends.
 * Times are in ticks, and the clock starts at 1000 unless a test sets it.
 */
#include "FrameworkTestSupport.h"

#include "platform/framework/PostedCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace framework_test;

class TIdleCounter : public TEventHandler {
public:
    explicit TIdleCounter(UInt32 frequency) { SetIdleFreq(frequency); }
    bool DoIdle(IdlePhase phase) override {
        phases.push_back(phase);
        return false;
    }
    // Only idleContinue counts as a pass, so the phases begin, continue, continue, end give 2.
    size_t Passes() const { return size_t(std::count(phases.begin(), phases.end(), idleContinue)); }
    std::vector<IdlePhase> phases;
};

class TIdleBehavior : public TBehavior {
public:
    explicit TIdleBehavior(UInt32 frequency) { SetIdleFreq(frequency); }
    bool DoIdle(IdlePhase phase) override {
        // The comparison adds 1 for idleContinue and 0 for any other phase.
        passes += phase == idleContinue;
        return false;
    }
    size_t passes = 0;
};

TEST(IdleWork, EachHandlerIdlesAtItsOwnFrequency) {
    CFakeClock clock;
    TIdleScheduler scheduler(clock.source());
    TIdleCounter every30(30), every0(0), never(kMaxIdleTime);
    scheduler.InstallIdler(&every30);
    scheduler.InstallIdler(&every0);
    scheduler.InstallIdler(&never);

    // The clock is advanced before the pass. The counts are totals so far, not the passes of that
    // one step.
    struct tStep {
        UInt32 advance;
        size_t every30, every0;
    };
    // The last two rows show that the wait is counted from the late pass. That pass runs at tick
    // 1075, so the next is due at 1105 and 1104 is too early; a fixed rhythm of 1060 and 1090
    // would have run the handler again.
    const tStep steps[] = {
        {0, 1, 1},  // due at once after the frequency was set
        {10, 1, 2}, // 10 ticks: too early for 30
        {19, 1, 3}, // 29 ticks
        {1, 2, 4},  // 30 ticks
        {45, 3, 5}, // a late pass does not run twice
        {29, 3, 6},
    };
    for (const tStep& step : steps) {
        clock.advance(step.advance);
        scheduler.RunIdlePass();
        EXPECT_EQ(every30.Passes(), step.every30) << "after " << *clock.ticks;
        EXPECT_EQ(every0.Passes(), step.every0) << "after " << *clock.ticks;
    }
    EXPECT_TRUE(never.phases.empty()) << "a handler that never idles gets no phase at all";
    EXPECT_EQ(scheduler.TicksUntilNextIdle(), 0u) << "the every-pass handler is always due";
}

TEST(IdleWork, FrequenciesSurviveTheTickCounterWrap) {
    CFakeClock clock;
    // This is 16 ticks before the 32-bit counter wraps. After 29 ticks the clock reads 13, and
    // only the unsigned difference 13 - 0xFFFFFFF0 still gives the 29 that have passed.
    clock.set(0xFFFFFFF0u);
    TIdleScheduler scheduler(clock.source());
    TIdleCounter handler(30);
    scheduler.InstallIdler(&handler);
    scheduler.RunIdlePass();
    clock.advance(29);
    scheduler.RunIdlePass();
    EXPECT_EQ(handler.Passes(), 1u);
    EXPECT_EQ(scheduler.TicksUntilNextIdle(), 1u);
    clock.advance(1);
    scheduler.RunIdlePass();
    EXPECT_EQ(handler.Passes(), 2u);
}

TEST(IdleWork, PhasesBeginContinueAndEndOncePerStretchOfIdleTime) {
    CFakeClock clock;
    TIdleScheduler scheduler(clock.source());
    TIdleCounter handler(0);
    scheduler.InstallIdler(&handler);
    scheduler.RunIdlePass();
    scheduler.RunIdlePass();
    // The first call closes the stretch of idle time. The second finds none open and must not send
    // another idleEnd.
    scheduler.EndIdle();
    scheduler.EndIdle();
    EXPECT_EQ(handler.phases, (std::vector<IdlePhase>{idleBegin, idleContinue, idleContinue, idleEnd}));
}

TEST(IdleWork, BehavioursIdleApartFromTheirOwner) {
    CFakeClock clock;
    TIdleScheduler scheduler(clock.source());
    TIdleCounter owner(kMaxIdleTime);
    auto behavior = std::make_unique<TIdleBehavior>(30);
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards. Only
    // the owner is installed, so the scheduler has to reach the behaviour through it, even though
    // the owner itself never idles.
    TIdleBehavior* slides = behavior.get();
    owner.AddBehavior(std::move(behavior));
    scheduler.InstallIdler(&owner);

    scheduler.RunIdlePass();
    clock.advance(30);
    scheduler.RunIdlePass();
    EXPECT_EQ(slides->passes, 2u);
    EXPECT_EQ(owner.Passes(), 0u);

    // What commands 1186 and 1218 do to the behaviours of the application.
    slides->SetIdleFreq(kMaxIdleTime);
    // 300 ticks is ten times the old frequency, so a count that stays at 2 can only come from
    // kMaxIdleTime.
    clock.advance(300);
    scheduler.RunIdlePass();
    EXPECT_EQ(slides->passes, 2u);
    slides->SetIdleFreq(30);
    // The clock has not moved since the frequency was set back, yet the behaviour is due, as its
    // last pass was 300 ticks ago.
    scheduler.RunIdlePass();
    EXPECT_EQ(slides->passes, 3u);
}

TEST(IdleWork, AHandlerDestroyedOrRemovedIsLeftOut) {
    CFakeClock clock;
    TIdleScheduler scheduler(clock.source());
    auto gone = std::make_unique<TIdleCounter>(0);
    TIdleCounter removed(0), stays(0);
    scheduler.InstallIdler(gone.get());
    scheduler.InstallIdler(&removed);
    scheduler.InstallIdler(&stays);
    scheduler.InstallIdler(&stays);
    // This handler is destroyed while still installed, without a call of RemoveIdler. The result
    // of 1 below also shows that stays, though installed twice, is served once.
    gone.reset();
    scheduler.RemoveIdler(&removed);
    EXPECT_EQ(scheduler.RunIdlePass(), 1u);
    EXPECT_EQ(stays.Passes(), 1u);
    EXPECT_TRUE(removed.phases.empty());
}

// An idler that frees another one during the same pass.
class TCloser : public TEventHandler {
public:
    TCloser() { SetIdleFreq(0); }
    bool DoIdle(IdlePhase phase) override {
        // The victim goes in the middle of the pass, when it is due as well, since both have
        // frequency 0. On later passes the pointer is already null and the reset does nothing.
        if (phase == idleContinue)
            victim.reset();
        return false;
    }
    std::unique_ptr<TIdleCounter> victim = std::make_unique<TIdleCounter>(0);
};

TEST(IdleWork, AHandlerFreedDuringAPassIsNotReached) {
    CFakeClock clock;
    TIdleScheduler scheduler(clock.source());
    TCloser closer;
    scheduler.InstallIdler(&closer);
    scheduler.InstallIdler(closer.victim.get());
    scheduler.RunIdlePass();
    EXPECT_EQ(closer.victim, nullptr);
    EXPECT_EQ(scheduler.RunIdlePass(), 1u);
}

TEST(IdleWork, TheApplicationIdlesAfterItsQueueIsEmptyAndEndsIdleForTheNextEvent) {
    CLog log;
    TRecordingApplication app(log);
    CFakeClock clock;
    app.SetTickSource(clock.source());
    TIdleCounter cohandler(30);
    app.InstallCohandler(&cohandler, true);

    postMenuCommand(1);
    app.RunUntilIdle();
    EXPECT_EQ(log, CLog{"app:1"});
    EXPECT_EQ(cohandler.phases, (std::vector<IdlePhase>{idleBegin, idleContinue}));

    // The cohandler ran at tick 1000, so nothing happens at 1010 and its second pass comes at
    // 1030.
    clock.advance(10);
    app.RunUntilIdle();
    EXPECT_EQ(cohandler.Passes(), 1u);
    clock.advance(20);
    app.RunUntilIdle();
    EXPECT_EQ(cohandler.Passes(), 2u);

    postMenuCommand(2);
    // Handles just the one posted command, so the idleEnd it causes is still the last phase when
    // it is checked.
    app.RunEvents(1);
    EXPECT_EQ(cohandler.phases.back(), idleEnd);
    app.InstallCohandler(&cohandler, false);
}

} // namespace
