#pragma once
// The job record of the processor job pool and the result codes it reports.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/ResultCodes.h"

// A job procedure: two pointer-sized arguments (a record of the caller's, or a number cast to
// a pointer); the pool ignores its result.
using MPJobProcPtr = OSStatus (*)(void* argument1, void* argument2);

// One queued job: the procedure, then its two arguments. A null procedure is a job that does
// nothing and still counts as finished.
struct tMPJobMessage {
    MPJobProcPtr procedure = nullptr;
    void* argument1 = nullptr;
    void* argument2 = nullptr;
};

enum : OSStatus {
    kMPPrivilegedErr = -29276,            // asked of a pool from one of its own jobs
    kMPDeletedErr = -29295,               // the pool is stopping or stopped
    kMPTaskAbortedErr = -29297,           // a job ended by throwing
    kMPInsufficientResourcesErr = -29298, // the queue is full, or no worker could be started
    kMPInvalidIDErr = -29299,             // the pool was not started
};
