#pragma once
// Runs a helper program from an argument vector (never through a shell) and reports how it
// ended, with what it wrote to standard error.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// The first executable file of that name in the folders of a PATH-style list.
std::optional<std::filesystem::path> findProgramInPath(std::string_view name, std::string_view searchPath);
// The same in the process's PATH (the usual system folders when it is unset).
std::optional<std::filesystem::path> findProgram(std::string_view name);

} // namespace vorn
