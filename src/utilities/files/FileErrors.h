#pragma once
// File-system result codes as messages to the operator (string list 4100).

#include "platform/toolbox/MacTypes.h"

// The entry of list 4100 that explains a non-zero file-system code; 0 for noErr.
short fileErrorMessageEntry(OSErr code);
// Shows the code's message through the message path; nothing for noErr.
void checkFileError(OSErr code);
void checkCatErr(OSErr code);
void displayFileResultCode(OSErr code);
