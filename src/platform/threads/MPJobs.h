#pragma once
// The processor job pool: one worker thread per usable processor, started once at start-up, that
// runs the slices of image work (resampling, colour tables) in parallel. Callers take the
// split path only when `gThreaded` is true.
//
// Waiting is per calling thread: MPJobs_Wait ends when every job that thread queued has
// ended, whatever other threads have queued. A job that cannot be queued is refused with a
// result code and never counted; a job that throws is caught on its worker and reported by
// the wait.

#include "platform/threads/MPJobTypes.h"

#include <atomic>
#include <cstddef>
#include <functional>

// True while the pool runs with more than one worker.
extern std::atomic<bool> gThreaded;

// At most this many jobs wait in the queue at a time; callers queue a few per operation.
inline constexpr std::size_t kMPJobsQueueCapacity = 1024;

// Starts the pool with one worker per processor this process may run on (its affinity, at
// least one): noErr, also when it already runs; kMPInsufficientResourcesErr when no worker
// could be started.
OSStatus MPJobs_Init();
// Queues one job for the calling thread: noErr, kMPInvalidIDErr before MPJobs_Init,
// kMPInsufficientResourcesErr when the queue is full, kMPDeletedErr while stopping.
[[nodiscard]] OSStatus MPJobs_Submit(MPJobProcPtr procedure, void* argument1, void* argument2);
// Blocks until every job the calling thread queued since its last wait has ended: noErr
// (also when there was nothing to wait for), or kMPTaskAbortedErr when one of them threw.
[[nodiscard]] OSStatus MPJobs_Wait();

// The number of workers, 0 when the pool does not run.
std::size_t MPJobs_WorkerCount();

// Runs body(sliceFirst, sliceEnd) over the rows `first` to `end` - 1, cut into one
// contiguous slice per worker (never more slices than rows), and returns when every slice
// has ended: noErr, or kMPTaskAbortedErr when a slice threw (the others still run). Without
// a running pool, or for a slice the queue refuses, the work runs on the calling thread.
[[nodiscard]] OSStatus MPJobs_RunSlices(SInt32 first, SInt32 end,
                                        const std::function<void(SInt32 sliceFirst, SInt32 sliceEnd)>& body);

// Refuses new jobs, lets the queued ones run, joins the workers and clears `gThreaded`;
// the pool also stops this way when the process exits. For tests and orderly exits; from
// inside a job it does nothing and answers kMPPrivilegedErr.
OSStatus MPJobs_Stop();
