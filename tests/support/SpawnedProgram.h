#pragma once
// A built program started as a child process with exactly the environment given, for the tests
// that run a program on the offscreen display and end it as the operator's machine would.

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

// Starts `program` with `arguments` (argv[0] is the program) and `environment`; the child's
// process id, or -1 when it could not be started.
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> entries = environment;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    return posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0 ? child : -1;
}
