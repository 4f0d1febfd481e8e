#pragma once
// Relocatable blocks (handles) and plain blocks, with the platform's error reporting:
// every call sets the code that MemError() answers.

#include "platform/toolbox/MacTypes.h"

#include <cstddef>

// State flags as HGetState reports them.
enum : SInt8 {
    kHandleLockedMask = SInt8(0x80),
    kHandlePurgeableMask = 0x40,
    kHandleIsResourceMask = 0x20,
};

Handle NewHandle(std::size_t size);
Handle NewHandleClear(std::size_t size);
void DisposeHandle(Handle h);
std::size_t GetHandleSize(Handle h);
// Resizes, keeping the leading bytes; memLockedErr when a locked block would have to move.
void SetHandleSize(Handle h, std::size_t size);
void HLock(Handle h);
void HUnlock(Handle h);
void HNoPurge(Handle h);
void HPurge(Handle h);
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 state);
// Marks a block as belonging to a resource map (the resource layer does this).
void HSetResourceFlag(Handle h, bool isResource);

Ptr NewPtr(std::size_t size);
Ptr NewPtrClear(std::size_t size);
void DisposePtr(Ptr p);

// The result of the last memory call on this thread.
[[nodiscard]] OSErr MemError();
