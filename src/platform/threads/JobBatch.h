#pragma once
// The jobs one caller has queued and not yet waited for: how many are still to end and
// whether one of them failed. Only its owner waits on it; workers report into it.

#include "platform/threads/MPJobTypes.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace vorn {

class JobBatch {
public:
    JobBatch() = default;
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    // One more job of this batch has been queued.
    void added();
    // A queued job has ended with `result` (noErr, or why it failed).
    void ended(OSStatus result);
    // Whether every queued job has ended.
    bool idle();
    // Blocks until every queued job has ended; answers the first failure since the last
    // await (noErr when none) and forgets it.
    [[nodiscard]] OSStatus await();

private:
    std::mutex fMutex;
    std::condition_variable fAllEnded;
    std::size_t fOutstanding { 0 };
    OSStatus fResult { noErr };
};

} // namespace vorn
