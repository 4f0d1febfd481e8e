/*
 * Turns error codes and null pointers into a thrown TFailure, so that a caller can check a result
 * in one line.
 */
#include "platform/toolbox/Failure.h"

#include "platform/toolbox/ResultCodes.h"

#include <cstdio>

TFailure::TFailure(OSErr error, SInt32 message) : fError(error), fMessage(message) {
    // Formed once in the object's own buffer, so what() allocates nothing.
    std::snprintf(fText, sizeof fText, "failure %d (message %ld)", int(error), long(message));
}

void Failure(OSErr error, long message) { throw TFailure(error, SInt32(message)); }

void FailOSErr(OSErr error) {
    if (error != noErr)
        Failure(error, 0);
}

void FailNIL(const void* pointer) {
    if (pointer == nullptr)
        Failure(memFullErr, 0);
}
