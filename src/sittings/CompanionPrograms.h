#pragma once
// The companion programs of the sitting folder list: the backup program that takes folders for
// a CD and the program that then writes the CD. In place of scripts found by name in a folder,
// only these fixed programs of the installed program folder run, each from an argument vector
// (never a shell), checked like the printer script and logged with how it ended.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"

#include <string>
#include <vector>

inline constexpr const char* kBackupProgramName = "vorn-backup-app";
inline constexpr const char* kWriteToCDProgramName = "vorn-write-to-cd";

// Runs the installed program with the arguments and waits for it: noErr when it ended with
// status 0; fnfErr when it is missing, permErr when it may not be run, ioErr when it failed.
// Each outcome is logged; a program that is missing or refused is also told to the operator.
OSErr runCompanionProgram(const char* name, const std::vector<std::string>& arguments);

// Hands a file or folder to the backup program; 0 when it took it, -1 otherwise.
OSErr myJumpToBackupAppWithFile(const FSSpec& item);
