/*
 * Keeps one process-wide job pool behind free functions and gives each calling thread its own
 * batch, so a wait covers only that thread's jobs. Submitting, waiting and slicing copy the shared
 * pool pointer under the mutex and then work without the lock, so a long wait does not hold up
 * other callers. Without a pool, submitting is refused while slices run on the calling thread.
 */
#include "platform/threads/MPJobs.h"

#include "platform/threads/JobPool.h"
#include "platform/threads/Processors.h"

#include <memory>
#include <mutex>
#include <new>

std::atomic<bool> gThreaded { false };

namespace {

std::mutex gPoolMutex;
// Shared so that a caller still waiting keeps the pool alive while another thread stops it.
std::shared_ptr<vorn::JobPool> gPool;

std::shared_ptr<vorn::JobPool> currentPool() {
    std::lock_guard lock(gPoolMutex);
    return gPool;
}

// The calling thread's queued jobs; held by the queue too, so a thread may end before them.
const std::shared_ptr<vorn::JobBatch>& batchOfThisThread() {
    thread_local const std::shared_ptr<vorn::JobBatch> batch = std::make_shared<vorn::JobBatch>();
    return batch;
}

} // namespace

OSStatus MPJobs_Init() {
    std::lock_guard lock(gPoolMutex);
    if (gPool)
        return noErr;
    const std::size_t processors = vorn::usableProcessorCount();
    std::shared_ptr<vorn::JobPool> pool;
    try {
        pool = std::make_shared<vorn::JobPool>(processors, kMPJobsQueueCapacity);
    } catch (const std::bad_alloc&) {
        return kMPInsufficientResourcesErr;
    }
    // A pool without workers is dropped before it is published, so `gPool` is either null or has
    // at least one worker.
    if (pool->workerCount() == 0)
        return kMPInsufficientResourcesErr;
    gPool = std::move(pool);
    gThreaded = gPool->workerCount() > 1;
    return noErr;
}

OSStatus MPJobs_Submit(MPJobProcPtr procedure, void* argument1, void* argument2) {
    const auto pool = currentPool();
    if (!pool)
        return kMPInvalidIDErr;
    return pool->submit(tMPJobMessage{procedure, argument1, argument2}, batchOfThisThread());
}

OSStatus MPJobs_Wait() {
    vorn::JobBatch& batch = *batchOfThisThread();
    if (const auto pool = currentPool())
        return pool->wait(batch);
    // Another thread may have taken the pool to stop it while this thread's jobs still run, so the
    // batch itself is awaited.
    return batch.await();
}

std::size_t MPJobs_WorkerCount() {
    const auto pool = currentPool();
    return pool ? pool->workerCount() : 0;
}

OSStatus MPJobs_RunSlices(SInt32 first, SInt32 end, const std::function<void(SInt32, SInt32)>& body) {
    const auto pool = currentPool();
    return pool ? pool->runSlices(first, end, pool->workerCount(), body)
                : vorn::JobPool::runHere(first, end, body);
}

OSStatus MPJobs_Stop() {
    std::shared_ptr<vorn::JobPool> pool;
    {
        std::lock_guard lock(gPoolMutex);
        // A worker that went on to stop the pool would have to join itself.
        if (gPool && gPool->isWorkerThread())
            return kMPPrivilegedErr;
        // Taking the pointer under the lock makes a second stop find null; the join comes after
        // the lock is released, because running jobs may call functions here that need it.
        pool = std::move(gPool);
        gThreaded = false;
    }
    if (pool)
        pool->stop();
    return noErr;
}
