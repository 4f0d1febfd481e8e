#pragma once
// Job procedures the thread tests queue, and the records they work on.

#include "platform/threads/MPJobTypes.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <atomic>
#include <latch>
#include <stdexcept>

namespace testjobs {

// argument1: std::atomic<int> to count up.
inline OSStatus countCall(void* counter, void*) {
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
    return noErr;
}

// Tells that it runs, then holds its worker until the gate opens.
struct Held {
    std::latch started { 1 };
    std::latch gate { 1 };
    std::atomic<bool> ended { false };
};

inline OSStatus holdUntilOpened(void* held, void*) {
    auto& h = *static_cast<Held*>(held);
    h.started.count_down();
    h.gate.wait();
    h.ended = true;
    return noErr;
}

inline OSStatus throwRuntimeError(void*, void*) { throw std::runtime_error("row out of range"); }
inline OSStatus throwFailure(void*, void*) { Failure(memFullErr, 31); }
inline OSStatus throwInt(void*, void*) { throw 7; }

} // namespace testjobs
