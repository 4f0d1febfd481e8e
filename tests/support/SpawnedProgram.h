#pragma once
// A built program started as a child process with exactly the environment given, for the tests
// that run a program on the offscreen display and end it as the operator's machine would.

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The programs a test starts end with the test however it ends (a time limit's SIGKILL too): each
// starts through setpriv, which has the kernel kill it when the thread that started it ends, and
// then becomes the program, under the same process id. A shell a test runs starts its own
// programs through the same words (kEndsWithTheTestShell), so none outlives the shell either.
inline const std::vector<std::string> kEndsWithTheTest = {"/usr/bin/setpriv", "--pdeathsig", "KILL", "--"};
inline constexpr const char* kEndsWithTheTestShell = "setpriv --pdeathsig KILL --";

// A shell function for a test's script that starts its own Xvfb, after `own` is set to the words
// above: `startXvfb WIDTHxHEIGHT LOGFILE` sets $xvfb (the server's process) and $display (its
// number) once Xvfb takes connections, and fails when none started. The number is asked for from
// a range of the script's own, as startOwnXvfb (VirtualDisplay.h) does and for its reason.
inline constexpr const char* kStartXvfbShellFunction = R"sh(
startXvfb() {
    display=
    n=$((1000 + $$ % 50000))
    for attempt in $(seq 20); do
        : >"$2.display"
        $own Xvfb ":$n" -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$2.display" 2>"$2" &
        xvfb=$!
        i=0
        while ! grep -q '^[0-9][0-9]*$' "$2.display" && [ $i -lt 600 ] && kill -0 "$xvfb" 2>/dev/null; do
            sleep 0.2; i=$((i + 1))
        done
        if grep -q '^[0-9][0-9]*$' "$2.display"; then display=$n; return 0; fi
        kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
        n=$((n + 1))
    done
    return 1
}
)sh";

// The words that start `words` (the program first) so that it ends with the test.
inline std::vector<std::string> endingWithTheTest(const std::vector<std::string>& words) {
    std::vector<std::string> started = kEndsWithTheTest;
    started.insert(started.end(), words.begin(), words.end());
    return started;
}

// Starts `program` with `arguments` (argv[0] is the program) and `environment`, to end with the
// test; the child's process id, or -1 when it could not be started.
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment) {
    if (access(program.c_str(), X_OK) != 0)
        return -1;
    std::vector<std::string> words = kEndsWithTheTest;
    words.push_back(program);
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
    return posix_spawn(&child, words.front().c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0 ? child : -1;
}

// What a case of this test program said when run again in a child process.
struct tChildCase {
    bool passed = false;  // it ended with status 0 and its one case passed
    bool skipped = false; // its one case skipped itself
    std::string output;   // its standard output and error
};

// Runs the case (`Suite.Name`) of this test program in a child with `environment`, its output
// caught in `outputFile`, and waits for it: for a case that needs a process of its own (another
// display, a mount namespace of its own). The child runs the case whatever shard the parent is:
// sharded too, it would run none.
inline tChildCase runCaseInChild(const std::string& caseName, const std::vector<std::string>& environment,
                                 const std::filesystem::path& outputFile) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const pid_t child = spawnProgram(
        "/bin/sh",
        {"-c", "unset GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX; exec \"$0\" --gtest_filter=\"$2\" >\"$1\" 2>&1",
         self.string(), outputFile.string(), caseName},
        environment);
    tChildCase result;
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child)
        return result;
    std::ifstream said(outputFile);
    result.output.assign(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
    result.skipped = result.output.find("[  SKIPPED ] 1 test") != std::string::npos;
    result.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    result.output.find("[  PASSED  ] 1 test") != std::string::npos;
    return result;
}
