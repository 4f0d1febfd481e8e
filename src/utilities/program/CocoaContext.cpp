#include "utilities/program/CocoaContext.h"

#include <atomic>
#include <cassert>

namespace {

// Set at program start: the runtime has not been loaded yet. Atomic, unlike the original's
// plain flag, because a scope may be opened on any thread.
std::atomic<bool> gCocoaNotLoaded{true};
std::atomic<int> gRuntimeLoads{0};

thread_local std::size_t tOpenScopes = 0;

} // namespace

CocoaContext::CocoaContext() {
    if (gCocoaNotLoaded.exchange(false))
        ++gRuntimeLoads; // the load itself: nothing to do on Linux
    fPool = ++tOpenScopes;
}

CocoaContext::~CocoaContext() {
    // Scopes live on the stack of the thread that opened them, so they close innermost first.
    assert(tOpenScopes == fPool);
    --tOpenScopes;
}

int CocoaContext::runtimeLoads() { return gRuntimeLoads.load(); }

std::size_t CocoaContext::openScopes() { return tOpenScopes; }
