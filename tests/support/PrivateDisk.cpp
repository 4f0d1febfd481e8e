/*
 * Keeps a forked holder process inside its own mount namespace and drives it over two pipes. The
 * constructor prepares each program's start, forks, and waits for one byte that says whether the
 * disk is mounted. Start sends a program's index and gets back its process id; Wait then reads its
 * wait status as a second reply. The holder handles one program at a time, so each successful
 * Start needs its Wait or End before the next Start. Closing the command pipe ends the holder's
 * loop.
 */
#include "support/PrivateDisk.h"

#include "support/PrivateMount.h"
#include "support/SpawnedProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

// Everything a program's start needs, made before the fork: the holder only makes system calls.
struct CPrivateDisk::tPrepared {
    explicit tPrepared(tDiskProgram given) : program(std::move(given)) {
        program.argv = endingWithTheTest(program.argv);
        // argv and environment point into the strings of the program member, so those must not
        // change afterwards, and the type cannot be copied.
        for (std::string& word : program.argv)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        for (std::string& entry : program.environment)
            environment.push_back(entry.data());
        environment.push_back(nullptr);
        posix_spawn_file_actions_init(&actions);
        if (!program.output.empty()) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, program.output.c_str(),
                                             O_WRONLY | O_CREAT | O_APPEND, 0644);
            // The actions run in order: standard error has to be duplicated after standard output
            // is opened on the file, or it would go to the old output.
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        }
    }
    ~tPrepared() { posix_spawn_file_actions_destroy(&actions); }
    tPrepared(const tPrepared&) = delete;
    tPrepared& operator=(const tPrepared&) = delete;

    tDiskProgram program;
    std::vector<char*> argv;
    std::vector<char*> environment;
    posix_spawn_file_actions_t actions;
};

CPrivateDisk::CPrivateDisk(const fs::path& mountPoint, std::vector<tDiskProgram> programs) {
    for (tDiskProgram& program : programs)
        fPrograms.push_back(std::make_unique<tPrepared>(std::move(program)));
    // Close-on-exec keeps the started programs from holding pipe ends open, which would hide the
    // holder's end from the test.
    int commands[2];
    int replies[2];
    if (::pipe2(commands, O_CLOEXEC) != 0)
        return;
    if (::pipe2(replies, O_CLOEXEC) != 0) {
        ::close(commands[0]);
        ::close(commands[1]);
        return;
    }
    // Taken before the fork, so the child can tell a parent that ended before prctl took effect:
    // getppid() then gives another id.
    const pid_t test = ::getpid();
    fHolder = ::fork();
    if (fHolder == 0) {
        // The holder and the programs it starts end with the test, however the test ends.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != test)
            ::_exit(0);
        ::close(commands[1]);
        ::close(replies[0]);
        serve(mountPoint, commands[0], replies[1]);
    }
    ::close(commands[0]);
    ::close(replies[1]);
    fCommands = commands[1];
    fReplies = replies[0];
    char mounted = 'n';
    fMounted = fHolder > 0 && readReply(&mounted, sizeof mounted, std::chrono::seconds(10)) && mounted == 'y';
}

CPrivateDisk::~CPrivateDisk() {
    // While a program runs the holder sits in waitpid and does not read commands, so the program
    // must end before the closed pipe can end the holder.
    if (fStarted > 0)
        End(SIGKILL);
    ::close(fCommands);
    ::close(fReplies);
    if (fHolder > 0)
        ::waitpid(fHolder, nullptr, 0);
}

// The leading slash is dropped because joining an absolute path would replace everything before
// it: with holder 4321, /data/a becomes /proc/4321/root/data/a.
fs::path CPrivateDisk::Seen(const fs::path& path) const {
    return fs::path("/proc") / std::to_string(fHolder) / "root" / path.relative_path();
}

bool CPrivateDisk::Start(size_t program) {
    const unsigned char index = static_cast<unsigned char>(program);
    pid_t started = -1;
    if (!fMounted || program >= fPrograms.size() || ::write(fCommands, &index, 1) != 1 ||
        !readReply(&started, sizeof started, std::chrono::seconds(10)))
        return false;
    fStarted = started;
    return fStarted > 0;
}

int CPrivateDisk::Wait(std::chrono::seconds limit) {
    int status = 0;
    if (!readReply(&status, sizeof status, limit)) {
        ::kill(fStarted, SIGKILL);
        // The killed program's status still arrives; it is read here so that the next Start does
        // not take it for a process id.
        readReply(&status, sizeof status, std::chrono::seconds(10));
        fStarted = -1;
        return -1;
    }
    fStarted = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CPrivateDisk::End(int signal) {
    ::kill(fStarted, signal);
    // A program that has not ended 60 seconds after the signal is killed by Wait, and the result
    // is -1.
    return Wait(std::chrono::seconds(60));
}

int CPrivateDisk::Run(size_t program, std::chrono::seconds limit) { return Start(program) ? Wait(limit) : -1; }

void CPrivateDisk::serve(const fs::path& mountPoint, int commands, int replies) {
    if (!enterOwnMountNamespace() || !mountTmpfsOn(mountPoint)) {
        (void)!::write(replies, "n", 1);
        ::_exit(0);
    }
    (void)!::write(replies, "y", 1);
    unsigned char index = 0;
    while (::read(commands, &index, 1) == 1) {
        tPrepared& prepared = *fPrograms[index];
        pid_t started = -1;
        char** environment = prepared.program.environment.empty() ? environ : prepared.environment.data();
        // A failed start sends -1 and no status after it, which matches Start returning false with
        // nothing to wait for.
        if (::posix_spawn(&started, prepared.argv[0], &prepared.actions, nullptr, prepared.argv.data(), environment) !=
            0)
            started = -1;
        (void)!::write(replies, &started, sizeof started);
        int status = 0;
        if (started > 0 && ::waitpid(started, &status, 0) == started)
            (void)!::write(replies, &status, sizeof status);
    }
    ::_exit(0);
}

bool CPrivateDisk::readReply(void* into, size_t size, std::chrono::seconds limit) const {
    // A holder that has ended also wakes poll; read then gives 0 bytes, so the answer is false at
    // once instead of after the limit.
    pollfd reply{fReplies, POLLIN, 0};
    return ::poll(&reply, 1, int(std::chrono::milliseconds(limit).count())) == 1 &&
           ::read(fReplies, into, size) == ssize_t(size);
}
