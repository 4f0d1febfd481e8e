#include "platform/threads/Processors.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

// Narrows the calling thread's affinity for a scope and gives the old mask back.
class CAffinityScope {
public:
    explicit CAffinityScope(const cpu_set_t& narrowed) {
        fRestore = sched_getaffinity(0, sizeof fSaved, &fSaved) == 0;
        fNarrowed = fRestore && sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
    }
    ~CAffinityScope() {
        if (fRestore)
            sched_setaffinity(0, sizeof fSaved, &fSaved);
    }
    bool narrowed() const { return fNarrowed; }

private:
    cpu_set_t fSaved{};
    bool fRestore = false;
    bool fNarrowed = false;
};

cpu_set_t currentAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    return set;
}

TEST(UsableProcessorCount, CountsTheAffinityMask) {
    const cpu_set_t allowed = currentAffinity();
    EXPECT_EQ(vorn::usableProcessorCount(), std::size_t(CPU_COUNT(&allowed)));
}

// Under `taskset -c 0` the machine still has all its processors; the count must follow the mask.
TEST(UsableProcessorCount, FollowsANarrowedMask) {
    const cpu_set_t allowed = currentAffinity();
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed))
        ++first;
    ASSERT_LT(first, CPU_SETSIZE);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    CAffinityScope scope(one);
    ASSERT_TRUE(scope.narrowed());
    EXPECT_EQ(vorn::usableProcessorCount(), 1u);
}

} // namespace
