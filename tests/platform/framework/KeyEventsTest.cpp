/*
 * Checks the queue of pending key events and the count and hook of SysBeep. Both are state shared
 * by the whole program, so the fixture flushes the queue around each test, and the beep test
 * resets its counter and takes its hook out again.
 */
#include "platform/framework/KeyEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KeyEventsTest : public testing::Test {
protected:
    void SetUp() override { flushKeyEvents(); }
    void TearDown() override { flushKeyEvents(); }

    // Empties the queue as it reads it, so a test can call it only once for the same keys.
    static std::string pendingCharacters() {
        std::string keys;
        tKeyEvent key;
        while (takeKeyEvent(key))
            keys += char(key.character);
        return keys;
    }
};

TEST_F(KeyEventsTest, AnEmptyQueueHasNothingToPeekOrTake) {
    // Filled in beforehand to show that a failed peek or take leaves the caller's key alone.
    tKeyEvent key{'x', 1};
    EXPECT_FALSE(peekKeyEvent(key));
    EXPECT_FALSE(takeKeyEvent(key));
    EXPECT_EQ(key.character, 'x');
    EXPECT_EQ(pendingKeyEventCount(), 0u);
}

TEST_F(KeyEventsTest, KeysComeOutInTheOrderPosted) {
    postKeyEvent('a');
    postKeyEvent('.', cmdKey);
    tKeyEvent key;
    ASSERT_TRUE(peekKeyEvent(key));
    EXPECT_EQ(key.character, 'a');
    EXPECT_EQ(pendingKeyEventCount(), 2u);
    ASSERT_TRUE(takeKeyEvent(key));
    EXPECT_EQ(key.character, 'a');
    ASSERT_TRUE(takeKeyEvent(key));
    EXPECT_EQ(key.character, '.');
    EXPECT_EQ(key.modifiers, cmdKey);
    EXPECT_EQ(pendingKeyEventCount(), 0u);
}

TEST_F(KeyEventsTest, TakingAMatchingKeyLeavesTheOthersInOrder) {
    // The literal is split because a hex escape takes in every hex digit that follows, and c is
    // one.
    for (char c : std::string("ab\x1b"
                              "c\x1b"))
        postKeyEvent(static_cast<unsigned char>(c));
    tKeyEvent key;
    // 27 is the \x1b posted twice above. Only the first is taken, so the second stays at the end.
    ASSERT_TRUE(takeKeyEventIf([](const tKeyEvent& k) { return k.character == 27; }, key));
    EXPECT_EQ(key.character, 27);
    EXPECT_FALSE(takeKeyEventIf([](const tKeyEvent& k) { return k.character == 'z'; }, key));
    EXPECT_EQ(pendingCharacters(), "abc\x1b");
}

TEST_F(KeyEventsTest, FlushEmptiesTheQueue) {
    postKeyEvent('a');
    postKeyEvent('b');
    flushKeyEvents();
    EXPECT_EQ(pendingKeyEventCount(), 0u);
}

short gLastBeep = 0;

TEST(SysBeep, CountsAndCallsTheHookWithTheDuration) {
    resetSysBeepCount();
    SysBeep(2);
    EXPECT_EQ(sysBeepCount(), 1);
    gLastBeep = 0;
    gSysBeepHook.install([](short duration) { gLastBeep = duration; });
    SysBeep(5);
    // Taken out before the checks so that later beeps do not reach this test's hook.
    gSysBeepHook.install(nullptr);
    EXPECT_EQ(gLastBeep, 5);
    EXPECT_EQ(sysBeepCount(), 2);
    resetSysBeepCount();
    EXPECT_EQ(sysBeepCount(), 0);
}

} // namespace
