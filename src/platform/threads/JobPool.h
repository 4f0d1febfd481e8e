#pragma once
// A fixed set of worker threads that take jobs from one bounded queue, in queue order.
// Every accepted job runs exactly once: stopping refuses new jobs, lets the workers run the
// ones already queued, then joins them. A job that throws is caught on its worker, which
// goes on; the failure is reported to the batch the job belongs to.

#include "platform/threads/JobBatch.h"
#include "platform/threads/MPJobTypes.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn {

class JobPool {
public:
    // Starts up to `workerCount` workers (one that cannot be started is left out); at most
    // `queueCapacity` jobs wait in the queue at a time.
    JobPool(std::size_t workerCount, std::size_t queueCapacity);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    std::size_t workerCount() const { return fWorkerCount; }

    // Queues the job as one of `batch`: noErr, or kMPInsufficientResourcesErr (queue full or
    // no worker), kMPDeletedErr (stopping), memFullErr; a job that is refused is not counted.
    [[nodiscard]] OSStatus submit(const tMPJobMessage& job, const std::shared_ptr<JobBatch>& batch);
    // Waits until every job of the batch has ended: noErr, or kMPTaskAbortedErr when one
    // threw. Called from one of this pool's jobs, it runs queued jobs while it waits, so that
    // jobs waiting for jobs cannot hold every worker.
    [[nodiscard]] OSStatus wait(JobBatch& batch);

    // Runs body(sliceFirst, sliceEnd) over the rows `first` to `end` - 1 cut into at most
    // `sliceCount` slices on the workers, and returns when all have ended: noErr, or
    // kMPTaskAbortedErr when a slice threw. A slice the queue refuses runs on the caller.
    [[nodiscard]] OSStatus runSlices(SInt32 first, SInt32 end, std::size_t sliceCount,
                                     const std::function<void(SInt32 sliceFirst, SInt32 sliceEnd)>& body);

    // Runs body(first, end) on the calling thread: noErr, or kMPTaskAbortedErr when it threw.
    [[nodiscard]] static OSStatus runHere(SInt32 first, SInt32 end, const std::function<void(SInt32, SInt32)>& body);

    // Refuses new jobs, waits for the queued and running ones, joins the workers. Harmless
    // when repeated. Not to be called from one of this pool's jobs.
    void stop();

    // Whether the calling thread is one of this pool's workers.
    bool isWorkerThread() const;

private:
    struct Entry {
        tMPJobMessage job;
        std::shared_ptr<JobBatch> batch;
    };

    void workerLoop();
    bool takeQueued(Entry& entry);
    static void run(Entry& entry) noexcept;

    const std::size_t fQueueCapacity;
    std::size_t fWorkerCount { 0 };
    std::mutex fMutex;
    std::condition_variable fWorkQueued;
    std::deque<Entry> fQueue;
    bool fStopping { false };
    std::mutex fStopMutex;
    std::vector<std::thread> fWorkers;
};

} // namespace vorn
