/*
 * Checks two counts kept by CocoaContext: open scopes, which are counted per thread and fall as
 * scopes close, and runtime loads, which stay at one for the process.
 */
#include "utilities/program/CocoaContext.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(CocoaContext, NestedScopesLoadOnceAndHoldTwoPools) {
    // Scopes are compared with the count at the start; loads are compared with a plain 1, since
    // closing the last scope does not unload.
    const std::size_t before = CocoaContext::openScopes();
    {
        CocoaContext outer;
        EXPECT_EQ(CocoaContext::runtimeLoads(), 1);
        EXPECT_EQ(CocoaContext::openScopes(), before + 1);
        {
            CocoaContext inner;
            EXPECT_EQ(CocoaContext::runtimeLoads(), 1);
            EXPECT_EQ(CocoaContext::openScopes(), before + 2);
            EXPECT_NE(inner.pool(), outer.pool());
        }
        EXPECT_EQ(CocoaContext::openScopes(), before + 1);
    }
    EXPECT_EQ(CocoaContext::openScopes(), before);
    EXPECT_EQ(CocoaContext::runtimeLoads(), 1);
}

TEST(CocoaContext, ScopesBelongToTheThreadThatOpenedThem) {
    CocoaContext here;
    const std::size_t mine = CocoaContext::openScopes();
    // Starts at a value the thread should not report, so a 0 shows that the lambda ran. The join
    // makes the read below race-free.
    std::size_t seenOnOtherThread = 99;
    std::thread([&] { seenOnOtherThread = CocoaContext::openScopes(); }).join();
    EXPECT_EQ(seenOnOtherThread, 0u);
    EXPECT_EQ(CocoaContext::openScopes(), mine);
}

TEST(CocoaContext, FirstScopesOnManyThreadsLoadOnce) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] {
            CocoaContext outer;
            CocoaContext inner;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(CocoaContext::runtimeLoads(), 1);
}

} // namespace
