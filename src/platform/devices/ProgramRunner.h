#pragma once
// Runs a helper program from an argument vector (never through a shell) and reports how it
// ended, with what it wrote to standard error; or starts one without waiting for it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace vorn {

struct tProgramResult {
    bool started = false;
    int exitStatus = -1; // -1 when the program did not end by itself
    std::string errorOutput;
};

// argv[0] is the program's path. Standard input and output are /dev/null; the caller waits
// until the program ends.
tProgramResult runProgram(const std::vector<std::string>& argv);

// A program started without waiting for it.
struct tStartedProgram {
    pid_t pid = -1; // -1 when it could not be started
    int error = 0;  // why not: ENOENT missing, EACCES not executable, ...
};

// Starts the program of argv (argv[0] its path) and returns at once. Standard input and output
// are /dev/null, standard error is ours. The caller reaps it with reapIfEnded.
tStartedProgram startProgram(const std::vector<std::string>& argv);
// How a started program ended (its exit status, -1 when it did not end by itself), reaping it;
// nullopt while it still runs.
std::optional<int> reapIfEnded(pid_t pid);

// The first executable file of that name in the folders of a PATH-style list.
std::optional<std::filesystem::path> findProgramInPath(std::string_view name, std::string_view searchPath);
// The same in the process's PATH (the usual system folders when it is unset).
std::optional<std::filesystem::path> findProgram(std::string_view name);

} // namespace vorn
