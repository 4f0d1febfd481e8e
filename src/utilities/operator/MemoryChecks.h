#pragma once
// Wrappers over the memory and resource calls that turn every error code into a message of
// string list 4102 for the operator. Null handles and pointers are ignored quietly.

#include "platform/toolbox/MacTypes.h"

// The string list of memory and resource messages.
inline constexpr short kMemoryMessagesList = 4102;

enum : short {
    kMemMsgAllocFailed = 5,       // allocating a block failed with an error code
    kMemMsgAllocReturnedNone = 6, // allocating returned nothing without a code
    kMemMsgMemFull = 7,
    kMemMsgNilHandle = 8,
    kMemMsgFreeBlock = 9,
    kMemMsgPurgeLocked = 10,
    kMemMsgLocked = 11,
    kMemMsgAddResFailed = 12,
    kMemMsgResNotFound = 13,
    kMemMsgResFileNotFound = 14,
    kMemMsgOtherMemError = 15,
    kMemMsgOtherResError = 16,
};

// The list-4102 entry a code is reported with, 0 for none.
short memErrorMessageEntry(OSErr code);
short resErrorMessageEntry(OSErr code);

// Reports a memory or resource code to the operator (nothing for noErr and, in the memory
// check, nilHandleErr).
void checkMyMemError(OSErr code);
void myCheckResError(OSErr code);

// A locked, non-purgeable block of exactly `size` bytes. A block of that size is returned
// as it is; one of another size is freed first. A size below 1, or a failed allocation
// (reported), gives null.
Handle createHandle(Handle handle, long size);

// Free a block and report a memory error; return null for the caller to store.
Handle myDisposeHandle(Handle handle);
Ptr myDisposePtr(Ptr pointer);

// Lock, unlock, mark non-purgeable; report and return the memory error (noErr for null).
OSErr myHLock(Handle handle);
OSErr myHUnlock(Handle handle);
OSErr myHNoPurge(Handle handle);

// The block's state flags into `state` (0 first); false for a null handle or an error.
bool myGetHandleState(Handle handle, SInt8& state);
// Restores saved flags; false for a null handle or an error.
bool myRestoreHandleState(Handle handle, SInt8 state);

// Releases a resource handle and reports a resource error; returns null.
Handle myReleaseResource(Handle resource);

// Memory compaction hook; blocks never need compacting here.
void forceMemoryMovement();
