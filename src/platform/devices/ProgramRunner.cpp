/*
 * Starts helper programs with posix_spawn and collects how they ended. Both runProgram and
 * startProgram go through spawn, which sets up the child's standard streams; the first drains the
 * error pipe and waits, the second returns the process id for reapIfEnded. The path search is
 * separate and yields a full path fit for argv[0].
 */
#include "platform/devices/ProgramRunner.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vorn {

namespace {

// Owns the file actions of one spawn and destroys them on every way out, but only if they were
// initialised. Copying is barred because two owners would destroy them twice.
class CSpawnActions {
public:
    CSpawnActions() { fValid = posix_spawn_file_actions_init(&fActions) == 0; }
    ~CSpawnActions() {
        if (fValid)
            posix_spawn_file_actions_destroy(&fActions);
    }
    CSpawnActions(const CSpawnActions&) = delete;
    CSpawnActions& operator=(const CSpawnActions&) = delete;

    bool valid() const { return fValid; }
    posix_spawn_file_actions_t* get() { return &fActions; }

private:
    posix_spawn_file_actions_t fActions{};
    bool fValid = false;
};

// Sets the descriptor to -1, so closing it again does nothing.
void closeDescriptor(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Reads until every writer has closed its end. An interrupted read is repeated; any other error
// ends with the text gathered so far.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            return text;
    }
}

// Spawns argv with standard input and output on /dev/null and standard error on errorFd (-1:
// ours). 0 and the child, or the error.
int spawn(const std::vector<std::string>& argv, int errorFd, pid_t& child) {
    if (argv.empty() || argv[0].empty())
        return ENOENT;
    CSpawnActions actions;
    if (!actions.valid() || posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0) != 0 ||
        posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0) != 0 ||
        (errorFd >= 0 && posix_spawn_file_actions_adddup2(actions.get(), errorFd, 2) != 0))
        return ENOMEM;
    // These pointers borrow the strings of argv, which outlive the call; the list has to end with
    // a null.
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    return posix_spawn(&child, argv[0].c_str(), actions.get(), nullptr, arguments.data(), environ);
}

// Gives nullopt only when WNOHANG is among the options and the child still runs. A child ended by
// a signal, or a failed wait, gives -1.
std::optional<int> waitFor(pid_t child, int options) {
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, options);
    } while (waited < 0 && errno == EINTR);
    if (waited == 0)
        return std::nullopt;
    return waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

tProgramResult runProgram(const std::vector<std::string>& argv) {
    tProgramResult result;
    int errorPipe[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of the started program; only the copy made as
    // descriptor 2 stays open there.
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
        return result;
    pid_t child = -1;
    const int spawnError = spawn(argv, errorPipe[1], child);
    // Our write end has to be closed before reading, or the pipe would never report its end.
    closeDescriptor(errorPipe[1]);
    if (spawnError != 0) {
        closeDescriptor(errorPipe[0]);
        return result;
    }
    result.started = true;
    // Reading comes before waiting: a child that fills the pipe would block, and waiting first
    // would then never finish.
    result.errorOutput = readAll(errorPipe[0]);
    closeDescriptor(errorPipe[0]);
    result.exitStatus = *waitFor(child, 0);
    return result;
}

tStartedProgram startProgram(const std::vector<std::string>& argv) {
    tStartedProgram started;
    pid_t child = -1;
    started.error = spawn(argv, -1, child);
    if (started.error == 0)
        started.pid = child;
    return started;
}

std::optional<int> reapIfEnded(pid_t pid) {
    // waitpid takes 0 and negative numbers as groups of children, so a program that never started
    // must not get that far.
    if (pid <= 0)
        return -1;
    return waitFor(pid, WNOHANG);
}

std::optional<std::filesystem::path> findProgramInPath(std::string_view name, std::string_view searchPath) {
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    size_t start = 0;
    // Equality lets the last entry end the loop: "/usr/bin:/bin" has 13 characters, the second
    // entry starts at 9, and the next start of 14 stops it.
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos)
            end = searchPath.size();
        const std::string_view folder = searchPath.substr(start, end - start);
        // An empty entry would mean the working folder, which is never searched for helpers.
        if (!folder.empty() && folder.front() == '/') {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            std::error_code error;
            // A folder can pass the execute check too, so the candidate must also be a regular
            // file.
            if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> findProgram(std::string_view name) {
    const char* searchPath = std::getenv("PATH");
    // An empty PATH is treated like an unset one.
    return findProgramInPath(name, searchPath && *searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin");
}

} // namespace vorn
