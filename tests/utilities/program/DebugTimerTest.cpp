/*
 * Drives debugTimer from a tick counter the tests set by hand, so intervals are exact and no real
 * time passes. StopTimer measures an interval, and only AddToTotal adds it to the net ticks.
 */
#include "utilities/program/DebugTimer.h"

#include <gtest/gtest.h>

namespace {

UInt32 gFakeTicks = 0;
UInt32 fakeTicks() { return gFakeTicks; }

class DebugTimerTest : public testing::Test {
protected:
    // The counter is a global shared by the tests, so each one starts again from 1000.
    void SetUp() override { gFakeTicks = 1000; }
    debugTimer fTimer{&fakeTicks};
};

TEST_F(DebugTimerTest, AddsUpIntervals) {
    fTimer.StartTimer();
    gFakeTicks += 30;
    fTimer.StopTimer();
    fTimer.AddToTotal();
    gFakeTicks += 90; // the stop was the next start
    fTimer.StopTimer();
    fTimer.AddToTotal();
    EXPECT_EQ(fTimer.GetNetTicks(), 120) << "the total, not the last interval";
    EXPECT_EQ(fTimer.GetAddCount(), 2);
    // 30 + 90 = 120 ticks, at 60 to the second, make 2 seconds.
    EXPECT_FLOAT_EQ(fTimer.ComputeNetTicksInSeconds(), 2.0f);
}

TEST_F(DebugTimerTest, StopWithoutAddLeavesTheTotal) {
    fTimer.StartTimer();
    gFakeTicks += 10;
    fTimer.StopTimer();
    EXPECT_EQ(fTimer.GetNetTicks(), 0);
    EXPECT_EQ(fTimer.GetAddCount(), 0);
}

TEST_F(DebugTimerTest, WrappedTickCounter) {
    gFakeTicks = 0xFFFFFFF0u;
    fTimer.StartTimer();
    // Unsigned subtraction carries over the wrap: 16 ticks up to zero and 16 after it make 0x20.
    gFakeTicks = 0x10;
    fTimer.StopTimer();
    fTimer.AddToTotal();
    EXPECT_EQ(fTimer.GetNetTicks(), 0x20);
}

TEST_F(DebugTimerTest, ResetZeroesEverything) {
    fTimer.StartTimer();
    gFakeTicks += 60;
    fTimer.StopTimer();
    fTimer.AddToTotal();
    fTimer.ResetTimer();
    EXPECT_EQ(fTimer.GetNetTicks(), 0);
    EXPECT_EQ(fTimer.GetAddCount(), 0);
    fTimer.AddToTotal();
    EXPECT_EQ(fTimer.GetNetTicks(), 0) << "the net ticks were reset too";
}

} // namespace
