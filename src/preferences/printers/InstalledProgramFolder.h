#pragma once
// The folder of the installed programs, the only place from which the photo station runs the
// spooler and its printer script: never a program found on another volume (a memory card) or
// in a folder the operator's files go to.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>

// $VORN_PROGRAM_DIR when set (tests and unusual installs), else the folder of the running
// executable.
std::filesystem::path installedProgramFolder();

// noErr when the file may be run: a regular executable file that is, like its folder, owned by
// root or by this user and writable by nobody else. fnfErr when it is missing, permErr when it
// may not be run.
OSErr checkInstalledProgram(const std::filesystem::path& program);
