#pragma once
// The system's words for a failure, for the one line that tells the operator why.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>

// The words for an errno, lower case: "no space left on device".
std::string errnoReason(int error);
// The words for a result code, lower case and without the code: "the disk is full" for
// dskFulErr, "an unexpected failure" for a code it does not know.
std::string osErrReason(OSErr err);
// What the operator reads for a failure's code: its words with the code in parentheses for
// support, "the disk is full (-34)". Every message that would show a bare code uses this.
std::string resultInWords(OSErr err);
// The same for a failure to write a file: a file that "could not be found" there is a folder it
// was to go into that is not there, "the folder to write into could not be found (-43)".
std::string writeResultInWords(OSErr err);
// The same for a failure to write `file`, looking at its folder: one that is there but takes no
// files says so and why, without a code: "the folder \"Exports\" does not take files: there is
// no permission to write in it".
std::string writeFailureInWords(const std::filesystem::path& file, OSErr err);
