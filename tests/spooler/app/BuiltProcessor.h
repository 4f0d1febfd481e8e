#pragma once
// The built vorn-processor, run as the operator's machine would run it: a child process with
// its own home, run data and settings folders.

#include <filesystem>
#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The built program beside this test program's build tree; empty when it was not built.
inline std::filesystem::path builtProcessor() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path program =
        self.parent_path().parent_path().parent_path() / "apps" / "vorn-processor" / "vorn-processor";
    return !error && std::filesystem::exists(program) ? program : std::filesystem::path();
}

// Runs the program with its settings and logs in `home`; its exit status, or -1. `inChild`, when
// given, runs in the child before the program starts (it may only make system calls) and answers
// whether the program is to start; the status is 126 when it is not.
inline int runProcessor(const std::filesystem::path& program, const std::filesystem::path& home,
                        const std::vector<std::string>& arguments, bool (*inChild)(const char* home) = nullptr) {
    // Everything the child needs is made before the fork: it only execs.
    std::vector<std::string> environment{"HOME=" + home.string(), "VORN_HOME=" + (home / "vorn").string(),
                                         "XDG_CONFIG_HOME=" + (home / ".config").string(), "QT_QPA_PLATFORM=offscreen"};
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string homeText = home.string();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // It ends with the test, however the test ends.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(126);
        if (inChild && !inChild(homeText.c_str()))
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
