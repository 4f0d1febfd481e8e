/*
 * Exercises the job pool through batches: a test submits messages made of a procedure and two
 * arguments, waits on the batch they were queued under, and then checks counters and result codes.
 * Jobs that must still be running at a certain moment block on a gate that the test opens, so the
 * outcome does not depend on timing. Jobs write through pointers to the test's local variables, so
 * a test has to wait, stop or destroy the pool before those variables go out of scope.
 */
#include "platform/threads/JobPool.h"

#include "TestJobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

namespace {

using testjobs::countCall;
using testjobs::Held;
using testjobs::holdUntilOpened;
using vorn::JobBatch;
using vorn::JobPool;

std::shared_ptr<JobBatch> newBatch() { return std::make_shared<JobBatch>(); }

struct RunCase {
    const char* name;
    std::size_t workers;
    std::size_t jobs;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class EveryJobRunsOnce : public testing::TestWithParam<RunCase> {};

TEST_P(EveryJobRunsOnce, AndWaitReturnsAfterTheLast) {
    const RunCase& c = GetParam();
    // The queue has room for every job of the case, so no submit may be refused even if the
    // workers have not taken one yet.
    JobPool pool(c.workers, c.jobs);
    ASSERT_EQ(pool.workerCount(), c.workers);
    const auto batch = newBatch();
    // Sized once and never grown: atomics cannot be moved, and the queued jobs hold the addresses
    // of the elements. One counter per job also shows a job run twice while another was skipped,
    // which a total would hide.
    std::vector<std::atomic<int>> counts(c.jobs);
    for (auto& count : counts)
        ASSERT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
    EXPECT_EQ(pool.wait(*batch), noErr);
    for (std::size_t i = 0; i < c.jobs; ++i)
        EXPECT_EQ(counts[i].load(), 1) << "job " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryJobRunsOnce,
                         testing::Values(RunCase{"oneWorkerOneJob", 1, 1}, RunCase{"oneWorkerManyJobs", 1, 500},
                                         RunCase{"fewerJobsThanWorkers", 8, 3},
                                         RunCase{"manyWorkersManyJobs", 8, 2000}),
                         [](const auto& info) { return info.param.name; });

OSStatus storeSecondInFirst(void* target, void* value) {
    *static_cast<std::uintptr_t*>(target) = reinterpret_cast<std::uintptr_t>(value);
    return noErr;
}

TEST(JobPool, PassesBothArgumentsToTheProcedure) {
    JobPool pool(2, 4);
    const auto batch = newBatch();
    std::uintptr_t stored = 0;
    // The number travels as a pointer value and is never dereferenced, so only the passing of the
    // second argument is tested.
    ASSERT_EQ(pool.submit(tMPJobMessage{&storeSecondInFirst, &stored, reinterpret_cast<void*>(std::uintptr_t(4242))},
                          batch),
              noErr);
    ASSERT_EQ(pool.wait(*batch), noErr);
    EXPECT_EQ(stored, 4242u);
}

TEST(JobPool, WaitWithNothingQueuedReturnsNoErr) {
    JobPool pool(2, 4);
    JobBatch batch;
    EXPECT_EQ(pool.wait(batch), noErr);
}

TEST(JobPool, NullProcedureCountsAsEnded) {
    JobPool pool(1, 4);
    const auto batch = newBatch();
    // An empty message has no procedure to call, yet it must still be taken off the batch, or a
    // waiter would hang.
    ASSERT_EQ(pool.submit(tMPJobMessage{}, batch), noErr);
    EXPECT_EQ(pool.wait(*batch), noErr);
    EXPECT_TRUE(batch->idle());
}

struct ThrowCase {
    const char* name;
    MPJobProcPtr thrower;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class ThrowingJob : public testing::TestWithParam<ThrowCase> {};

// One worker only, so the jobs after the throw prove that the worker lives on.
TEST_P(ThrowingJob, IsReportedByWaitAndSparesTheWorker) {
    JobPool pool(1, 8);
    const auto batch = newBatch();
    std::atomic<int> count { 0 };
    ASSERT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
    ASSERT_EQ(pool.submit(tMPJobMessage{GetParam().thrower, nullptr, nullptr}, batch), noErr);
    ASSERT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
    // The batch keeps the error although the jobs before and after the throw both ran.
    EXPECT_EQ(pool.wait(*batch), kMPTaskAbortedErr);
    EXPECT_EQ(count.load(), 2);

    ASSERT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
    EXPECT_EQ(pool.wait(*batch), noErr) << "the failure is reported once, then forgotten";
    EXPECT_EQ(count.load(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowingJob,
                         testing::Values(ThrowCase{"standardException", &testjobs::throwRuntimeError},
                                         ThrowCase{"frameworkFailure", &testjobs::throwFailure},
                                         ThrowCase{"notAnException", &testjobs::throwInt}),
                         [](const auto& info) { return info.param.name; });

TEST(JobPool, WaitBlocksUntilTheSecondOfTwoJobsHasEnded) {
    JobPool pool(2, 4);
    Held held;
    std::atomic<int> count { 0 };
    std::atomic<bool> waitEnded { false };
    // Read directly after wait returns, so an early return shows even if it happens after
    // waitEnded is checked below. This and result are plain variables because the test reads them
    // only after joining the thread.
    bool heldEndedAtReturn = false;
    OSStatus result = -1;
    std::thread submitter([&] {
        const auto batch = newBatch();
        EXPECT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
        EXPECT_EQ(pool.submit(tMPJobMessage{&holdUntilOpened, &held, nullptr}, batch), noErr);
        result = pool.wait(*batch);
        heldEndedAtReturn = held.ended;
        waitEnded = true;
    });
    // From here one job has ended and the other is held, which is the state in which a wait that
    // returns after the first job would be caught.
    held.started.wait();
    while (count.load() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(waitEnded.load()) << "wait returned while a job was still held";
    // Must come before the join: the submitter waits for the held job, which cannot end while the
    // gate is shut.
    held.gate.count_down();
    submitter.join();
    EXPECT_EQ(result, noErr);
    EXPECT_TRUE(heldEndedAtReturn);
}

TEST(JobPool, FullQueueRefusesInsteadOfBlocking) {
    JobPool pool(1, 2);
    const auto batch = newBatch();
    Held held;
    ASSERT_EQ(pool.submit(tMPJobMessage{&holdUntilOpened, &held, nullptr}, batch), noErr);
    held.started.wait(); // the worker holds it: the queue is empty again

    std::atomic<int> count { 0 };
    // With the worker busy, two jobs fill the queue of two and the third is refused.
    EXPECT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
    EXPECT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
    EXPECT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), kMPInsufficientResourcesErr);

    held.gate.count_down();
    EXPECT_EQ(pool.wait(*batch), noErr) << "the refused job must not be waited for";
    EXPECT_EQ(count.load(), 2);

    // Once drained, the queue accepts jobs again.
    EXPECT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
    EXPECT_EQ(pool.wait(*batch), noErr);
    EXPECT_EQ(count.load(), 3);
}

TEST(JobPool, WithoutWorkersRefusesJobs) {
    JobPool pool(0, 8);
    EXPECT_EQ(pool.workerCount(), 0u);
    const auto batch = newBatch();
    EXPECT_EQ(pool.submit(tMPJobMessage{}, batch), kMPInsufficientResourcesErr);
    // The refused job was never added to the batch, so there is nothing to wait for, and no worker
    // that could end it.
    EXPECT_EQ(pool.wait(*batch), noErr);
}

TEST(JobPool, StopRunsTheQueuedJobsThenRefusesNewOnes) {
    JobPool pool(1, 64);
    const auto batch = newBatch();
    Held held;
    ASSERT_EQ(pool.submit(tMPJobMessage{&holdUntilOpened, &held, nullptr}, batch), noErr);
    std::atomic<int> count { 0 };
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);

    std::thread stopper([&] { pool.stop(); });
    // Submits empty jobs until the pool reports that it is stopping. Other results, such as a full
    // queue, just repeat the loop. Opening the gate only afterwards ensures that the 20 counting
    // jobs are still queued when the stop takes effect.
    while (pool.submit(tMPJobMessage{}, batch) != kMPDeletedErr)
        std::this_thread::yield();
    held.gate.count_down();
    stopper.join();

    EXPECT_EQ(count.load(), 20);
    // Checked before any wait, so it is stop that must have finished the queued jobs.
    EXPECT_TRUE(batch->idle());
    EXPECT_EQ(pool.wait(*batch), noErr);
    pool.stop();
    EXPECT_EQ(pool.submit(tMPJobMessage{}, batch), kMPDeletedErr);
}

TEST(JobPool, DestroyingThePoolRunsWhatWasQueued) {
    // Declared outside the block because jobs may still increment it while the pool is being
    // destroyed.
    std::atomic<int> count { 0 };
    {
        JobPool pool(2, 256);
        // Declared after the pool and therefore released first, so queued jobs cannot rely on the
        // test's handle to keep the batch alive.
        const auto batch = newBatch();
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch), noErr);
    }
    EXPECT_EQ(count.load(), 200);
}

TEST(JobPool, StartsAndStopsCleanlyManyTimes) {
    std::atomic<int> count { 0 };
    for (int round = 0; round < 50; ++round) {
        // Nothing waits for the job, so each round destroys the pool while its workers may still
        // be starting, and the job must run all the same.
        JobPool pool(4, 4);
        ASSERT_EQ(pool.submit(tMPJobMessage{&countCall, &count, nullptr}, newBatch()), noErr);
    }
    EXPECT_EQ(count.load(), 50);
}

TEST(JobPool, BatchOutlivesTheThreadThatQueuedIt) {
    JobPool pool(1, 4);
    Held held;
    // The thread and its handle to the batch are gone before the gate opens, so the job ends with
    // no submitter left. The gate must open before stop, which has to let the held job finish.
    std::thread([&] {
        EXPECT_EQ(pool.submit(tMPJobMessage{&holdUntilOpened, &held, nullptr}, newBatch()), noErr);
    }).join();
    held.gate.count_down();
    pool.stop();
    EXPECT_TRUE(held.ended.load());
}

struct Nested {
    JobPool* pool;
    std::atomic<int> count { 0 };
    // Starts at -1 so that an outer job that never got as far as storing a result is not taken for
    // noErr.
    OSStatus innerResult { -1 };
};

OSStatus queueAndWaitInside(void* nested, void*) {
    auto& n = *static_cast<Nested*>(nested);
    const auto inner = newBatch();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(n.pool->submit(tMPJobMessage{&countCall, &n.count, nullptr}, inner), noErr);
    n.innerResult = n.pool->wait(*inner);
    return noErr;
}

OSStatus runSlicesInside(void* nested, void*) {
    auto& n = *static_cast<Nested*>(nested);
    // Adds up slice lengths, so the expected 30 holds however the range is divided.
    n.innerResult = n.pool->runSlices(0, 30, 3, [&](SInt32 first, SInt32 end) { n.count += end - first; });
    return noErr;
}

struct NestedCase {
    const char* name;
    MPJobProcPtr outer;
    int innerCount;
};

void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

class JobsQueuedByAJob : public testing::TestWithParam<NestedCase> {};

// With a single worker, the outer job holds it: its wait must run the inner jobs itself.
TEST_P(JobsQueuedByAJob, RunEvenWhenTheWaiterHoldsTheOnlyWorker) {
    JobPool pool(1, 16);
    Nested nested;
    nested.pool = &pool;
    const auto outer = newBatch();
    ASSERT_EQ(pool.submit(tMPJobMessage{GetParam().outer, &nested, nullptr}, outer), noErr);
    EXPECT_EQ(pool.wait(*outer), noErr);
    EXPECT_EQ(nested.innerResult, noErr);
    EXPECT_EQ(nested.count.load(), GetParam().innerCount);
}

INSTANTIATE_TEST_SUITE_P(Cases, JobsQueuedByAJob,
                         testing::Values(NestedCase{"submitAndWait", &queueAndWaitInside, 3},
                                         NestedCase{"runSlices", &runSlicesInside, 30}),
                         [](const auto& info) { return info.param.name; });

TEST(JobPool, ManySubmittersEachWaitForTheirOwnJobs) {
    constexpr int kSubmitters = 8;
    constexpr int kRounds = 50;
    constexpr int kJobsPerRound = 5;
    // At most 8 submitters with 5 jobs each, 40 in all, are outstanding at once, so a refusal for
    // lack of room would be an error.
    JobPool pool(4, 1024);
    std::atomic<int> total { 0 };
    std::atomic<int> earlyReturns { 0 };
    std::atomic<int> failures { 0 };
    std::vector<std::thread> submitters;
    for (int s = 0; s < kSubmitters; ++s) {
        submitters.emplace_back([&] {
            const auto batch = newBatch();
            for (int round = 0; round < kRounds; ++round) {
                // These counters live for one round only, while the batch is reused for all 50. If
                // wait returned too early, a counter would still be 0 here, and a late job would
                // write to a dead one.
                std::vector<std::atomic<int>> mine(kJobsPerRound);
                for (auto& count : mine)
                    if (pool.submit(tMPJobMessage{&countCall, &count, nullptr}, batch) != noErr)
                        ++failures;
                if (pool.wait(*batch) != noErr)
                    ++failures;
                for (auto& count : mine) {
                    if (count.load() != 1)
                        ++earlyReturns;
                    total += count.load();
                }
            }
        });
    }
    for (auto& submitter : submitters)
        submitter.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(earlyReturns.load(), 0);
    // 8 submitters, 50 rounds and 5 jobs give 2000.
    EXPECT_EQ(total.load(), kSubmitters * kRounds * kJobsPerRound);
}

} // namespace
