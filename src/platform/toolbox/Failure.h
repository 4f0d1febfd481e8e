#pragma once
// The framework's failure exception: a result code and a message number carried out of deep
// calls to the place that can report them.

#include "platform/toolbox/MacTypes.h"

#include <exception>

class TFailure : public std::exception {
public:
    TFailure(OSErr error, SInt32 message);

    [[nodiscard]] OSErr GetError() const { return fError; }
    SInt32 GetMessage() const { return fMessage; }
    const char* what() const noexcept override { return fText; }

private:
    OSErr fError;
    SInt32 fMessage;
    char fText[64];
};

// Throws a TFailure with the code and message number.
[[noreturn]] void Failure(OSErr error, long message);
// Throws when the code is not noErr; the message number is 0.
void FailOSErr(OSErr error);
// Throws memFullErr for a null pointer.
void FailNIL(const void* pointer);
