#pragma once
// The folder of the installed programs, the only place from which the photo station runs the
// spooler and its printer script: never a program found on another volume (a memory card) or
// in a folder the operator's files go to.

#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// $VORN_PROGRAM_DIR when set (tests and unusual installs), else the folder of the running
// executable.
std::filesystem::path installedProgramFolder();

// Where the program of that name is looked for, in order. With $VORN_PROGRAM_DIR set, there
// alone. Else beside the running program, as installed; and when the running program lies in
// the build tree (in a folder of its own name: apps/vorn-x/vorn-x), also in the folder of the
// other program's name beside that one (apps/vorn-processor/vorn-processor).
std::vector<std::filesystem::path> programPlaces(std::string_view name, const std::filesystem::path& runningProgram,
                                                 const std::filesystem::path& programFolderSetting);
// The places for this process: the running executable and $VORN_PROGRAM_DIR.
std::vector<std::filesystem::path> installedProgramPlaces(std::string_view name);
// Those places as a sentence says them: "a", "a or b", "a, b or c".
std::string installedProgramPlacesInWords(std::string_view name);
// The first of those places that holds a file; else the first, where an installed one would be.
std::filesystem::path installedProgramPath(std::string_view name);

// noErr when the file may be run: a regular executable file that is, like its folder, owned by
// root or by this user and writable by nobody else. fnfErr when it is missing, permErr when it
// may not be run.
OSErr checkInstalledProgram(const std::filesystem::path& program);

// What the operator reads when checkInstalledProgram refused `program`, "The disc burning
// program" being `what`: that it is missing and where it was looked for, or why it may not be
// run, in words.
std::string programNotRunInWords(std::string_view what, const std::filesystem::path& program, OSErr check);
