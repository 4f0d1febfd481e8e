/*
 * Checks how a row range is cut into slices and how JobPool runs them. The first suite tests the
 * boundaries from sliceStart alone, the second sends ranges through runSlices and counts the
 * visits to each row, and the third makes one slice throw. Slice bodies may run on several threads
 * at once, so the counters they share are atomics, and the tests read them only after runSlices
 * has returned.
 */
#include "platform/threads/JobPool.h"
#include "platform/threads/Slices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

using vorn::JobPool;
using vorn::sliceStart;

struct BoundsCase {
    const char* name;
    SInt32 first;
    SInt32 end;
    std::size_t count;
};

void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class SliceBounds : public testing::TestWithParam<BoundsCase> {};

// Slice i runs from boundary i up to, but not including, boundary i + 1. Neighbours share that one
// number, so no row can fall between them or into both.
TEST_P(SliceBounds, AreContiguousAndEven) {
    const BoundsCase& c = GetParam();
    EXPECT_EQ(sliceStart(c.first, c.end, c.count, 0), c.first);
    EXPECT_EQ(sliceStart(c.first, c.end, c.count, c.count), c.end);
    std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < c.count; ++i) {
        // Widened before the subtraction, so that a wrong boundary shows up as a bad size and not
        // as a 32-bit overflow.
        const std::int64_t size =
            std::int64_t(sliceStart(c.first, c.end, c.count, i + 1)) - sliceStart(c.first, c.end, c.count, i);
        smallest = std::min(smallest, size);
        largest = std::max(largest, size);
    }
    EXPECT_GE(smallest, 1);
    EXPECT_LE(largest - smallest, 1);
}

// Each case has at least as many rows as slices, which the minimum size of 1 relies on. The last
// one spans 4000000000 rows, more than SInt32 can hold, so the span has to be computed in a wider
// type.
INSTANTIATE_TEST_SUITE_P(Cases, SliceBounds,
                         testing::Values(BoundsCase{"halves", 0, 3000, 2}, BoundsCase{"uneven", 0, 10, 3},
                                         BoundsCase{"oneRowEach", 0, 7, 7}, BoundsCase{"offset", 100, 1123, 8},
                                         BoundsCase{"negative", -6, 6, 4},
                                         BoundsCase{"nearlyFullRange", -2000000000, 2000000000, 7}),
                         [](const auto& info) { return info.param.name; });

struct CoverCase {
    const char* name;
    std::size_t workers;
    std::size_t queueCapacity;
    SInt32 first;
    SInt32 end;
    std::size_t slices;
    // The smaller of the row count and max(slices, 1): 8 slices over 3 rows give 3 calls, and 0
    // slices over 100 rows give 1.
    std::size_t expectedCalls;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class SlicesCover : public testing::TestWithParam<CoverCase> {};

TEST_P(SlicesCover, EveryRowOnceAndNothingElse) {
    const CoverCase& c = GetParam();
    JobPool pool(c.workers, c.queueCapacity);
    // A reversed range such as 10 to 2 counts as no rows; converting -8 to size_t would ask for an
    // enormous vector.
    const std::size_t rows = c.end > c.first ? std::size_t(c.end - c.first) : 0;
    std::vector<std::atomic<int>> hits(rows);
    std::atomic<std::size_t> calls { 0 };
    std::atomic<int> badSlices { 0 };
    const OSStatus result = pool.runSlices(c.first, c.end, c.slices, [&](SInt32 first, SInt32 end) {
        ++calls;
        // Tested before the rows are counted, since a slice outside the range would index past the
        // end of hits.
        if (first >= end || first < c.first || end > c.end) {
            ++badSlices;
            return;
        }
        for (SInt32 row = first; row < end; ++row)
            ++hits[std::size_t(row - c.first)];
    });
    EXPECT_EQ(result, noErr);
    EXPECT_EQ(badSlices.load(), 0);
    EXPECT_EQ(calls.load(), c.expectedCalls);
    for (std::size_t i = 0; i < rows; ++i)
        EXPECT_EQ(hits[i].load(), 1) << "row " << c.first + SInt32(i);
}

// With no workers or no queue space the number of calls stays the same; only the thread that runs
// a slice may differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlicesCover,
    testing::Values(CoverCase{"twoHalves", 2, 16, 0, 3000, 2, 2}, CoverCase{"oneSlicePerWorker", 4, 16, 0, 3000, 4, 4},
                    CoverCase{"unevenRows", 3, 16, 0, 10, 3, 3}, CoverCase{"moreSlicesThanRows", 8, 16, 0, 3, 8, 3},
                    CoverCase{"singleRow", 4, 16, 7, 8, 4, 1}, CoverCase{"emptyRange", 4, 16, 5, 5, 4, 0},
                    CoverCase{"reversedRange", 4, 16, 10, 2, 4, 0}, CoverCase{"negativeRows", 2, 16, -6, 6, 2, 2},
                    CoverCase{"oneSlice", 4, 16, 0, 100, 1, 1}, CoverCase{"zeroSlicesMeansOne", 4, 16, 0, 100, 0, 1},
                    CoverCase{"moreSlicesThanWorkers", 2, 16, 0, 1000, 16, 16},
                    CoverCase{"noWorkersRunsOnCaller", 0, 16, 0, 100, 4, 4},
                    CoverCase{"refusedSlicesRunOnCaller", 4, 0, 0, 100, 4, 4},
                    CoverCase{"queueFillsPartway", 1, 2, 0, 100, 8, 8}),
    [](const auto& info) { return info.param.name; });

struct ThrowSliceCase {
    const char* name;
    std::size_t workers;
};

void PrintTo(const ThrowSliceCase& c, std::ostream* os) { *os << c.name; }

class ThrowingSlice : public testing::TestWithParam<ThrowSliceCase> {};

TEST_P(ThrowingSlice, IsReportedAndTheOthersStillRun) {
    JobPool pool(GetParam().workers, 16);
    std::vector<std::atomic<int>> hits(100);
    const OSStatus result = pool.runSlices(0, 100, 4, [&](SInt32 first, SInt32 end) {
        // Only the slice that begins at row 0 throws, and it does so before counting a row.
        if (first == 0)
            throw std::runtime_error("bad slice");
        for (SInt32 row = first; row < end; ++row)
            ++hits[std::size_t(row)];
    });
    EXPECT_EQ(result, kMPTaskAbortedErr);
    // 100 rows in 4 slices make 25 each, so row 25 is the first one outside the throwing slice.
    for (std::size_t row = 25; row < 100; ++row)
        EXPECT_EQ(hits[row].load(), 1) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowingSlice,
                         testing::Values(ThrowSliceCase{"onWorkers", 4}, ThrowSliceCase{"onCaller", 0}),
                         [](const auto& info) { return info.param.name; });

// The body fills a plain vector without a lock, which fits a call that stays on this thread. The
// empty range 9 to 9 also returns noErr but must not call the body, hence one entry in total.
TEST(RunHere, RunsTheWholeRangeOnTheCaller) {
    std::vector<std::pair<SInt32, SInt32>> calls;
    EXPECT_EQ(JobPool::runHere(3, 9, [&](SInt32 first, SInt32 end) { calls.emplace_back(first, end); }), noErr);
    EXPECT_EQ(JobPool::runHere(9, 9, [&](SInt32 first, SInt32 end) { calls.emplace_back(first, end); }), noErr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(SInt32(3), SInt32(9)));
}

} // namespace
