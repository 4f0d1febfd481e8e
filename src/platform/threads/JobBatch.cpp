/*
 * Guards the count and the first failure with one mutex, so that await, woken at zero, sees the
 * results of all ended jobs.
 */
#include "platform/threads/JobBatch.h"

namespace vorn {

void JobBatch::added() {
    std::lock_guard lock(fMutex);
    ++fOutstanding;
}

void JobBatch::ended(OSStatus result) {
    std::lock_guard lock(fMutex);
    // Later failures do not replace the first.
    if (fResult == noErr)
        fResult = result;
    if (--fOutstanding == 0)
        fAllEnded.notify_all();
}

bool JobBatch::idle() {
    std::lock_guard lock(fMutex);
    return fOutstanding == 0;
}

OSStatus JobBatch::await() {
    std::unique_lock lock(fMutex);
    fAllEnded.wait(lock, [this] { return fOutstanding == 0; });
    const OSStatus result = fResult;
    fResult = noErr;
    return result;
}

} // namespace vorn
