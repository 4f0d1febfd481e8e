/*
 * Holds pending key presses in a first-in, first-out queue guarded by one mutex, and counts and
 * sounds the system beep. Events are copied out under the lock, so callers keep no reference into
 * the queue.
 */
#include "platform/framework/KeyEvents.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace {

// Worker threads may poll for the cancel key while the event thread posts keys.
std::mutex gQueueMutex;
std::deque<tKeyEvent> gQueue;

std::atomic<long> gBeepCount{0};

} // namespace

void postKeyEvent(unsigned char character, UInt16 modifiers) {
    std::lock_guard lock(gQueueMutex);
    gQueue.push_back(tKeyEvent{character, modifiers});
}

// The lock ends on return, so another thread may take this event before the caller does.
bool peekKeyEvent(tKeyEvent& event) {
    std::lock_guard lock(gQueueMutex);
    if (gQueue.empty())
        return false;
    event = gQueue.front();
    return true;
}

bool takeKeyEvent(tKeyEvent& event) {
    std::lock_guard lock(gQueueMutex);
    if (gQueue.empty())
        return false;
    event = gQueue.front();
    gQueue.pop_front();
    return true;
}

// `matches` runs with the queue locked and must not call the queue functions here, since the mutex
// is not recursive.
bool takeKeyEventIf(const std::function<bool(const tKeyEvent&)>& matches, tKeyEvent& event) {
    std::lock_guard lock(gQueueMutex);
    const auto it = std::find_if(gQueue.begin(), gQueue.end(), matches);
    if (it == gQueue.end())
        return false;
    event = *it;
    gQueue.erase(it);
    return true;
}

size_t pendingKeyEventCount() {
    std::lock_guard lock(gQueueMutex);
    return gQueue.size();
}

void flushKeyEvents() {
    std::lock_guard lock(gQueueMutex);
    gQueue.clear();
}

void SysBeep(short duration) {
    ++gBeepCount;
    // The hook is read once, so the pointer tested is the one called.
    if (const SysBeepHook hook = gSysBeepHook.get())
        hook(duration);
}

constinit vorn::Installed<SysBeepHook> gSysBeepHook;

long sysBeepCount() { return gBeepCount.load(); }

void resetSysBeepCount() { gBeepCount.store(0); }
