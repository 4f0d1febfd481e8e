/*
 * Runs queued jobs on a fixed set of threads and splits ranges into slices that go through the
 * same queue. submit puts a job in the queue and counts it in its batch, a worker takes it out and
 * reports its end to that batch, and wait blocks on the batch. fMutex guards the queue and the
 * stopping flag. Work that cannot be queued by runSlices is run on the calling thread.
 */
#include "platform/threads/JobPool.h"

#include "platform/threads/Slices.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace vorn {

namespace {

// Set once by each worker, so a thread of another pool does not pass for one of this pool's own.
thread_local const JobPool* tPoolOfThisWorker = nullptr;

struct Slice {
    const std::function<void(SInt32, SInt32)>* body;
    SInt32 first;
    SInt32 end;
};

void runBody(const Slice& slice) { (*slice.body)(slice.first, slice.end); }

[[nodiscard]] OSStatus runSliceJob(void* slice, void*) {
    runBody(*static_cast<const Slice*>(slice));
    return noErr;
}

[[nodiscard]] OSStatus runSliceHere(const Slice& slice) {
    try {
        runBody(slice);
        return noErr;
    } catch (...) {
        // The same code that run reports for a throwing job, so the caller sees no difference
        // between threads.
        return kMPTaskAbortedErr;
    }
}

} // namespace

JobPool::JobPool(std::size_t workerCount, std::size_t queueCapacity) : fQueueCapacity(queueCapacity) {
    fWorkers.reserve(workerCount);
    for (std::size_t i = 0; i < workerCount; ++i) {
        try {
            fWorkers.emplace_back([this] { workerLoop(); });
        } catch (const std::system_error&) {
            // Fewer workers still run every job; none at all is reported by submit.
        }
    }
    std::lock_guard lock(fMutex);
    // submit reads this count under fMutex, while stop empties fWorkers without holding that lock.
    fWorkerCount = fWorkers.size();
}

JobPool::~JobPool() { stop(); }

bool JobPool::isWorkerThread() const { return tPoolOfThisWorker == this; }

OSStatus JobPool::submit(const tMPJobMessage& job, const std::shared_ptr<JobBatch>& batch) {
    {
        std::lock_guard lock(fMutex);
        if (fStopping)
            return kMPDeletedErr;
        if (fWorkerCount == 0 || fQueue.size() >= fQueueCapacity)
            return kMPInsufficientResourcesErr;
        try {
            fQueue.push_back(Entry{job, batch});
        } catch (const std::bad_alloc&) {
            return memFullErr;
        }
        // Counted under the queue's lock, so that no count exists without its job.
        batch->added();
    }
    fWorkQueued.notify_one();
    return noErr;
}

OSStatus JobPool::wait(JobBatch& batch) {
    // A worker that merely blocked could wait for jobs that only it is free to run. It therefore
    // runs queued jobs, even those of other batches, until its batch is idle or the queue is
    // empty.
    if (isWorkerThread()) {
        Entry entry;
        while (!batch.idle() && takeQueued(entry))
            run(entry);
    }
    return batch.await();
}

OSStatus JobPool::runSlices(SInt32 first, SInt32 end, std::size_t sliceCount,
                            const std::function<void(SInt32, SInt32)>& body) {
    if (end <= first)
        return noErr;
    // No slice is empty: 3 to 8 with 16 slices asked for gives 5. The subtraction is 64-bit
    // because a full SInt32 range overflows 32 bits.
    const std::size_t count = std::clamp<std::size_t>(sliceCount, 1, std::size_t(std::int64_t(end) - first));
    if (count == 1)
        return runSliceHere(Slice{&body, first, end});

    std::vector<Slice> slices;
    std::shared_ptr<JobBatch> batch;
    try {
        // Queued jobs point into this vector, so it must not reallocate while slices are added.
        slices.reserve(count);
        batch = std::make_shared<JobBatch>();
    } catch (const std::bad_alloc&) {
        return runSliceHere(Slice{&body, first, end});
    }
    OSStatus result = noErr;
    for (std::size_t i = 0; i < count; ++i) {
        slices.push_back(Slice{&body, sliceStart(first, end, count, i), sliceStart(first, end, count, i + 1)});
        if (submit(tMPJobMessage{&runSliceJob, &slices.back(), nullptr}, batch) != noErr) {
            const OSStatus here = runSliceHere(slices.back());
            if (result == noErr)
                result = here;
        }
    }
    // Needed even after a failure here, since queued slices still point at the local vector and at
    // body.
    const OSStatus pooled = wait(*batch);
    return result != noErr ? result : pooled;
}

OSStatus JobPool::runHere(SInt32 first, SInt32 end, const std::function<void(SInt32, SInt32)>& body) {
    return end > first ? runSliceHere(Slice{&body, first, end}) : noErr;
}

void JobPool::stop() {
    std::lock_guard stopLock(fStopMutex);
    {
        std::lock_guard lock(fMutex);
        // Set under the lock, so a worker about to sleep cannot miss the wake-up.
        fStopping = true;
    }
    fWorkQueued.notify_all();
    for (std::thread& worker : fWorkers) {
        // Only when the process exits from inside a job: that thread never returns to the loop.
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else
            worker.join();
    }
    fWorkers.clear();
}

void JobPool::workerLoop() {
    tPoolOfThisWorker = this;
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(fMutex);
            fWorkQueued.wait(lock, [this] { return fStopping || !fQueue.empty(); });
            // Tests the queue and not the flag: jobs queued before the stop are still run, and
            // their batches come to an end.
            if (fQueue.empty())
                return;
            entry = std::move(fQueue.front());
            fQueue.pop_front();
        }
        run(entry);
    }
}

bool JobPool::takeQueued(Entry& entry) {
    std::lock_guard lock(fMutex);
    if (fQueue.empty())
        return false;
    entry = std::move(fQueue.front());
    fQueue.pop_front();
    return true;
}

void JobPool::run(Entry& entry) noexcept {
    OSStatus result = noErr;
    if (entry.job.procedure) {
        try {
            entry.job.procedure(entry.job.argument1, entry.job.argument2);
        } catch (...) {
            result = kMPTaskAbortedErr;
        }
    }
    // This reference keeps the batch alive until ended returns, even if the waiter has already
    // woken and dropped its own.
    std::shared_ptr<JobBatch> batch = std::move(entry.batch);
    batch->ended(result);
}

} // namespace vorn
