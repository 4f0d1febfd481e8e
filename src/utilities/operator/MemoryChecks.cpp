/*
 * Runs a memory or resource call, reads its result code and shows the operator the matching
 * message. Codes pass through memErrorMessageEntry or resErrorMessageEntry to a list entry, and
 * report shows it unless the entry is 0. The wrappers that free or release return null in every
 * case, so a caller can overwrite its stale handle in the same statement.
 */
#include "utilities/operator/MemoryChecks.h"

#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/UserMessages.h"

namespace {

// The entries both checks share; 0 when the code has none of its own.
short commonEntry(OSErr code) {
    switch (code) {
    case memFullErr:
        return kMemMsgMemFull;
    case memWZErr:
        return kMemMsgFreeBlock;
    case memPurErr:
        return kMemMsgPurgeLocked;
    case memLockedErr:
        return kMemMsgLocked;
    case addResFailed:
        return kMemMsgAddResFailed;
    case resNotFound:
        return kMemMsgResNotFound;
    case resFNotFound:
        return kMemMsgResFileNotFound;
    default:
        return 0;
    }
}

void report(short entry) {
    if (entry)
        DisplayNormalMessage(kMemoryMessagesList, entry);
}

// Reads MemError before reporting, so the caller gets the code of its own call whatever showing
// the message does.
OSErr checkedMemError() {
    const OSErr error = MemError();
    checkMyMemError(error);
    return error;
}

} // namespace

short memErrorMessageEntry(OSErr code) {
    // A nil handle is silent here but has its own message in the resource check.
    if (code == noErr || code == nilHandleErr)
        return 0;
    const short entry = commonEntry(code);
    return entry ? entry : short(kMemMsgOtherMemError);
}

short resErrorMessageEntry(OSErr code) {
    if (code == noErr)
        return 0;
    if (code == nilHandleErr)
        return kMemMsgNilHandle;
    const short entry = commonEntry(code);
    return entry ? entry : short(kMemMsgOtherResError);
}

void checkMyMemError(OSErr code) { report(memErrorMessageEntry(code)); }

void myCheckResError(OSErr code) { report(resErrorMessageEntry(code)); }

Handle createHandle(Handle handle, long size) {
    // The size is tested before the cast, which would turn a negative size into a huge one. A
    // block that fits comes back as it stands, without being locked again.
    if (handle && size >= 1 && GetHandleSize(handle) == std::size_t(size))
        return handle;
    // The old contents are not carried over, and the caller's old handle is dead from here on,
    // even when the allocation below fails.
    myDisposeHandle(handle);
    if (size < 1)
        return nullptr;
    Handle block = NewHandle(std::size_t(size));
    const OSErr error = MemError();
    if (error != noErr) {
        // Two messages follow one failure: for memFullErr, entry 7 for the cause and then entry 5.
        checkMyMemError(error);
        report(kMemMsgAllocFailed);
        if (block)
            DisposeHandle(block);
        return nullptr;
    }
    if (!block) {
        report(kMemMsgAllocReturnedNone);
        return nullptr;
    }
    HLock(block);
    HNoPurge(block);
    return block;
}

Handle myDisposeHandle(Handle handle) {
    if (!handle)
        return nullptr;
    HNoPurge(handle);
    HUnlock(handle);
    DisposeHandle(handle);
    // Reports on DisposeHandle, the last memory call before it.
    checkedMemError();
    return nullptr;
}

Ptr myDisposePtr(Ptr pointer) {
    if (!pointer)
        return nullptr;
    DisposePtr(pointer);
    checkedMemError();
    return nullptr;
}

OSErr myHLock(Handle handle) {
    if (!handle)
        return noErr;
    HLock(handle);
    return checkedMemError();
}

OSErr myHUnlock(Handle handle) {
    if (!handle)
        return noErr;
    HUnlock(handle);
    return checkedMemError();
}

OSErr myHNoPurge(Handle handle) {
    if (!handle)
        return noErr;
    HNoPurge(handle);
    return checkedMemError();
}

bool myGetHandleState(Handle handle, SInt8& state) {
    state = 0;
    if (!handle)
        return false;
    const SInt8 flags = HGetState(handle);
    if (checkedMemError() != noErr)
        return false;
    state = flags;
    return true;
}

bool myRestoreHandleState(Handle handle, SInt8 state) {
    if (!handle)
        return false;
    HSetState(handle, state);
    return checkedMemError() == noErr;
}

Handle myReleaseResource(Handle resource) {
    if (!resource)
        return nullptr;
    ReleaseResource(resource);
    myCheckResError(ResError());
    return nullptr;
}

void forceMemoryMovement() {}
