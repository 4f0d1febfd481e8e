/*
 * Checks a slot that holds a replaceable hook: what it yields before an installation, during one
 * and after it is undone. The slots have static lifetime and are shared by the tests, so a hook
 * left installed by one test would change what the next one finds.
 */
#include "platform/toolbox/Installed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int standIn() { return 1; }
int first() { return 2; }
int second() { return 3; }

// Constant-initialised like the program's own slots, so a call during static start-up finds the stand-in.
constinit vorn::Installed<int (*)()> gNumber{standIn};
constinit vorn::Installed<std::function<std::string(int)>> gText{};

TEST(Installed, StandInUntilInstalledAndAgainAfterNull) {
    EXPECT_EQ(gNumber.get()(), 1);
    EXPECT_FALSE(gNumber.isInstalled());
    EXPECT_EQ(gNumber.install(first), nullptr);
    EXPECT_EQ(gNumber.get()(), 2);
    EXPECT_EQ(gNumber.install(nullptr), first);
    EXPECT_EQ(gNumber.get()(), 1);
}

TEST(Installed, InstallationsPutBackWhatWasThereInReverseOrder) {
    gNumber.install(first);
    {
        vorn::CInstallations outer;
        outer.Install(gNumber, second);
        std::string order;
        {
            vorn::CInstallations inner;
            inner.Install(gNumber, standIn);
            inner.Keep([&order] { order += "kept "; });
            inner.Install(gNumber, first);
            EXPECT_EQ(gNumber.get(), first);
        }
        // The inner scope has to unwind last to first: first gives way to standIn, then standIn to
        // second. Undoing in the order of installation would leave standIn in the slot.
        EXPECT_EQ(order, "kept ");
        EXPECT_EQ(gNumber.get(), second);
    }
    EXPECT_EQ(gNumber.get(), first);
    gNumber.install(nullptr);
}

TEST(Installed, HookWithStateWithoutStandInIsEmpty) {
    EXPECT_FALSE(gText.get());
    {
        vorn::CInstallations installations;
        // Captured by value, so the hook carries state that a plain function pointer could not.
        const std::string prefix = "image ";
        installations.Install(gText, [prefix](int n) { return prefix + std::to_string(n); });
        ASSERT_TRUE(gText.get());
        EXPECT_EQ(gText.get()(7), "image 7");
    }
    EXPECT_FALSE(gText.get());
    EXPECT_FALSE(gText.isInstalled());
}

TEST(Installed, RunningHookKeepsItsStateWhenAnotherIsInstalled) {
    vorn::CInstallations installations;
    installations.Install(gText, [](int n) {
        // Replacing the hook while this one runs must not destroy the lambda it runs in.
        gText.install([](int) { return std::string("later"); });
        return std::string("first ") + std::to_string(n);
    });
    EXPECT_EQ(gText.get()(1), "first 1");
    EXPECT_EQ(gText.get()(1), "later");
}

} // namespace
