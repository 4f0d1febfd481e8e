/*
 * Exercises the shared job pool behind the MPJobs functions, which take no pool or batch handle: a
 * wait covers the jobs submitted by the calling thread. The pool outlives a single test, since the
 * fixture starts it but never stops it, and a test that stops it leaves the restart to the next
 * set-up. Jobs report through pointers to local variables, so a test waits or stops the pool
 * before leaving their scope.
 */
#include "platform/threads/MPJobs.h"
#include "platform/threads/Processors.h"

#include "TestJobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using testjobs::countCall;
using testjobs::Held;
using testjobs::holdUntilOpened;

class MPJobs : public testing::Test {
protected:
    // Also runs when the pool is already up, which relies on a repeated start returning noErr. A
    // fatal failure here makes GoogleTest skip the test body.
    void SetUp() override { ASSERT_EQ(MPJobs_Init(), noErr); }
};

TEST_F(MPJobs, StartsOneWorkerPerUsableProcessor) {
    const std::size_t processors = vorn::usableProcessorCount();
    EXPECT_EQ(MPJobs_WorkerCount(), processors);
    // With a single processor there is still one worker, but the flag stays false.
    EXPECT_EQ(gThreaded.load(), processors > 1);
}

TEST_F(MPJobs, StartingAgainKeepsThePool) {
    const std::size_t workers = MPJobs_WorkerCount();
    EXPECT_EQ(MPJobs_Init(), noErr);
    EXPECT_EQ(MPJobs_WorkerCount(), workers);
}

TEST_F(MPJobs, WaitWithNothingQueuedReturnsNoErr) { EXPECT_EQ(MPJobs_Wait(), noErr); }

TEST_F(MPJobs, NullProcedureCountsAsEnded) {
    ASSERT_EQ(MPJobs_Submit(nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(MPJobs_Wait(), noErr);
}

// Rows from first up to but not including end.
struct Half {
    std::vector<int>* rows;
    SInt32 first;
    SInt32 end;
};

OSStatus fillHalf(void* half, void*) {
    const auto& h = *static_cast<Half*>(half);
    // Increments without a lock, which is sound only because the two jobs' row ranges do not
    // overlap.
    for (SInt32 row = h.first; row < h.end; ++row)
        ++(*h.rows)[std::size_t(row)];
    return noErr;
}

TEST_F(MPJobs, TwoHalvesCoverEveryRowOnce) {
    // Odd on purpose of coverage: the halves are rows 0 to 1499 and 1500 to 3000, so a lost middle
    // or last row would leave a count other than 1.
    constexpr SInt32 kHeight = 3001;
    std::vector<int> rows(kHeight, 0);
    Half top { &rows, 0, kHeight / 2 };
    Half bottom { &rows, kHeight / 2, kHeight };
    ASSERT_EQ(MPJobs_Submit(&fillHalf, &top, nullptr), noErr);
    ASSERT_EQ(MPJobs_Submit(&fillHalf, &bottom, nullptr), noErr);
    ASSERT_EQ(MPJobs_Wait(), noErr);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 1), kHeight);
}

TEST_F(MPJobs, ThrowingJobIsReportedOnce) {
    std::atomic<int> count { 0 };
    ASSERT_EQ(MPJobs_Submit(&testjobs::throwRuntimeError, nullptr, nullptr), noErr);
    ASSERT_EQ(MPJobs_Submit(&countCall, &count, nullptr), noErr);
    EXPECT_EQ(MPJobs_Wait(), kMPTaskAbortedErr);
    EXPECT_EQ(count.load(), 1);
    EXPECT_EQ(MPJobs_Wait(), noErr);
}

TEST_F(MPJobs, WaitCountsOnlyTheCallersJobs) {
    Held othersJob;
    std::thread other([&] {
        EXPECT_EQ(MPJobs_Submit(&holdUntilOpened, &othersJob, nullptr), noErr);
        othersJob.gate.wait();
        EXPECT_EQ(MPJobs_Wait(), noErr);
    });
    othersJob.started.wait();

    std::atomic<int> count { 0 };
    ASSERT_EQ(MPJobs_Submit(&countCall, &count, nullptr), noErr);
    EXPECT_EQ(MPJobs_Wait(), noErr);
    EXPECT_EQ(count.load(), 1);
    // The other thread's job is still held after this thread's wait has returned, so that wait
    // cannot have included it.
    EXPECT_FALSE(othersJob.ended.load());

    othersJob.gate.count_down();
    other.join();
    EXPECT_TRUE(othersJob.ended.load());
}

TEST_F(MPJobs, FullQueueIsReportedToTheSubmitter) {
    // Every worker holds a job, so the queue fills to exactly its capacity.
    std::vector<Held> held(MPJobs_WorkerCount());
    for (Held& h : held)
        ASSERT_EQ(MPJobs_Submit(&holdUntilOpened, &h, nullptr), noErr);
    // A held job not yet taken by a worker would still occupy a place in the queue, and the loop
    // below would be refused too early.
    for (Held& h : held)
        h.started.wait();
    for (std::size_t i = 0; i < kMPJobsQueueCapacity; ++i)
        ASSERT_EQ(MPJobs_Submit(nullptr, nullptr, nullptr), noErr) << "job " << i;
    EXPECT_EQ(MPJobs_Submit(nullptr, nullptr, nullptr), kMPInsufficientResourcesErr);
    // All gates must open before the wait, which covers the held jobs too.
    for (Held& h : held)
        h.gate.count_down();
    EXPECT_EQ(MPJobs_Wait(), noErr);
}

TEST_F(MPJobs, RunSlicesMakesOneSlicePerWorker) {
    // Atomic because the slices may run on several workers at once.
    std::atomic<std::size_t> calls { 0 };
    std::atomic<SInt32> rows { 0 };
    EXPECT_EQ(MPJobs_RunSlices(0, 4000, [&](SInt32 first, SInt32 end) {
                  ++calls;
                  rows += end - first;
              }),
              noErr);
    EXPECT_EQ(calls.load(), MPJobs_WorkerCount());
    EXPECT_EQ(rows.load(), 4000);
}

TEST_F(MPJobs, StoppedPoolRefusesJobsAndRunsSlicesOnTheCaller) {
    ASSERT_EQ(MPJobs_Stop(), noErr);
    EXPECT_FALSE(gThreaded.load());
    EXPECT_EQ(MPJobs_WorkerCount(), 0u);
    EXPECT_EQ(MPJobs_Submit(nullptr, nullptr, nullptr), kMPInvalidIDErr);
    EXPECT_EQ(MPJobs_Wait(), noErr);

    const auto caller = std::this_thread::get_id();
    // Plain variables suffice here: without a pool, the slices run one after another on this
    // thread.
    bool onCaller = true;
    SInt32 rows = 0;
    EXPECT_EQ(MPJobs_RunSlices(0, 50, [&](SInt32 first, SInt32 end) {
                  onCaller = onCaller && std::this_thread::get_id() == caller;
                  rows += end - first;
              }),
              noErr);
    EXPECT_TRUE(onCaller);
    EXPECT_EQ(rows, 50);

    EXPECT_EQ(MPJobs_Stop(), noErr) << "stopping twice is harmless";
    EXPECT_EQ(MPJobs_Init(), noErr);
    EXPECT_GE(MPJobs_WorkerCount(), 1u);
}

OSStatus stopFromInside(void* result, void*) {
    *static_cast<OSStatus*>(result) = MPJobs_Stop();
    return noErr;
}

TEST_F(MPJobs, AJobCannotStopThePool) {
    // Starts as noErr, so the check below also fails if the job never stored a result.
    OSStatus result = noErr;
    ASSERT_EQ(MPJobs_Submit(&stopFromInside, &result, nullptr), noErr);
    ASSERT_EQ(MPJobs_Wait(), noErr);
    // A stop that waits for running jobs would wait for the very job that called it, so the call
    // is refused and the pool keeps its workers.
    EXPECT_EQ(result, kMPPrivilegedErr);
    EXPECT_GE(MPJobs_WorkerCount(), 1u);
}

TEST_F(MPJobs, StopRunsJobsOfAThreadThatEndedWithoutWaiting) {
    Held held;
    std::thread([&] { EXPECT_EQ(MPJobs_Submit(&holdUntilOpened, &held, nullptr), noErr); }).join();
    // Ensures that a worker already has the job when the stop begins, although its submitter has
    // ended.
    held.started.wait();
    held.gate.count_down();
    ASSERT_EQ(MPJobs_Stop(), noErr);
    EXPECT_TRUE(held.ended.load());
}

TEST_F(MPJobs, ManyThreadsSubmitAndWaitAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 40;
    std::atomic<int> total { 0 };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                std::atomic<int> mine { 0 };
                const OSStatus first = MPJobs_Submit(&countCall, &mine, nullptr);
                const OSStatus second = MPJobs_Submit(&countCall, &mine, nullptr);
                // The wait stands first so that it runs even if a submit failed, and both jobs are
                // done before mine is read or goes out of scope.
                if (MPJobs_Wait() != noErr || first != noErr || second != noErr || mine != 2)
                    ++failures;
                std::atomic<SInt32> sliced { 0 };
                if (MPJobs_RunSlices(0, 100, [&](SInt32 from, SInt32 to) { sliced += to - from; }) != noErr ||
                    sliced != 100)
                    ++failures;
                total += mine + sliced;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Each round adds 2 jobs and 100 sliced rows, so 8 threads with 40 rounds reach 32640.
    EXPECT_EQ(total.load(), kThreads * kRounds * 102);
}

} // namespace
