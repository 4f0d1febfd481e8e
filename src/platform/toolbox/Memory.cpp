/*
 * Builds relocatable and plain memory blocks on the C heap. A handle is the address of the first
 * field of a small master record, and that field points at the data, so a resize can move the data
 * while the handle stays the same. Calls that take a handle first go through requireHandle, which
 * sets this thread's error code to noErr or nilHandleErr; later steps overwrite it only when they
 * fail. A caller has to read MemError before its next memory call, since that call replaces the
 * code.
 */
#include "platform/toolbox/Memory.h"

#include "platform/toolbox/ResultCodes.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

thread_local OSErr gMemError = noErr;

// The master pointer comes first, so a Handle is the address of `data`.
struct MasterBlock {
    char* data = nullptr;
    // The size asked for, which can be less than what is allocated: a size of 0 is backed by one
    // byte, and shrinking a locked block keeps its old buffer.
    std::size_t size = 0;
    SInt8 state = 0;
};

MasterBlock* block(Handle h) { return reinterpret_cast<MasterBlock*>(h); }

Handle newHandle(std::size_t size, bool clear) {
    auto* m = new (std::nothrow) MasterBlock;
    // malloc(0) may return null, which would read as a failure here, so an empty block still gets
    // one byte.
    char* data = m ? static_cast<char*>(clear ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1)) : nullptr;
    if (!m || !data) {
        delete m;
        gMemError = memFullErr;
        return nullptr;
    }
    m->data = data;
    m->size = size;
    gMemError = noErr;
    return &m->data;
}

bool requireHandle(Handle h) {
    gMemError = h ? noErr : nilHandleErr;
    return h != nullptr;
}

} // namespace

Handle NewHandle(std::size_t size) { return newHandle(size, false); }
Handle NewHandleClear(std::size_t size) { return newHandle(size, true); }

void DisposeHandle(Handle h) {
    if (!requireHandle(h))
        return;
    std::free(block(h)->data);
    delete block(h);
}

std::size_t GetHandleSize(Handle h) {
    if (!requireHandle(h))
        return 0;
    return block(h)->size;
}

void SetHandleSize(Handle h, std::size_t size) {
    if (!requireHandle(h))
        return;
    MasterBlock* m = block(h);
    if (size == m->size)
        return;
    // A locked block of 100 bytes shrunk to 40 and then asked for 80 gets memLockedErr, although
    // its buffer still has the room: only the recorded size is compared.
    if (m->state & kHandleLockedMask) {
        // Shrinking never has to move the block; growing might, which a locked block may not.
        if (size > m->size)
            gMemError = memLockedErr;
        else
            m->size = size;
        return;
    }
    char* grown = static_cast<char*>(std::realloc(m->data, size ? size : 1));
    // A failed realloc leaves the old block in place, so the handle keeps its data and its size.
    if (!grown) {
        gMemError = memFullErr;
        return;
    }
    m->data = grown;
    m->size = size;
}

void HLock(Handle h) {
    if (requireHandle(h))
        block(h)->state |= kHandleLockedMask;
}
void HUnlock(Handle h) {
    if (requireHandle(h))
        block(h)->state &= ~kHandleLockedMask;
}
void HNoPurge(Handle h) {
    if (requireHandle(h))
        block(h)->state &= ~kHandlePurgeableMask;
}
void HPurge(Handle h) {
    if (requireHandle(h))
        block(h)->state |= kHandlePurgeableMask;
}
SInt8 HGetState(Handle h) { return requireHandle(h) ? block(h)->state : 0; }
// Replaces all the flags at once, so a state read earlier with HGetState can be put back whole.
void HSetState(Handle h, SInt8 state) {
    if (requireHandle(h))
        block(h)->state = state;
}
void HSetResourceFlag(Handle h, bool isResource) {
    if (!requireHandle(h))
        return;
    if (isResource)
        block(h)->state |= kHandleIsResourceMask;
    else
        block(h)->state &= ~kHandleIsResourceMask;
}

Ptr NewPtr(std::size_t size) {
    Ptr p = static_cast<Ptr>(std::malloc(size ? size : 1));
    gMemError = p ? noErr : memFullErr;
    return p;
}
Ptr NewPtrClear(std::size_t size) {
    Ptr p = static_cast<Ptr>(std::calloc(size ? size : 1, 1));
    gMemError = p ? noErr : memFullErr;
    return p;
}
void DisposePtr(Ptr p) {
    std::free(p);
    gMemError = noErr;
}

OSErr MemError() { return gMemError; }
