#pragma once
// A disk of its own on a folder for built programs: a child process in a mount namespace of its
// own with a small tmpfs mounted on the folder, which starts the programs it was given, one at a
// time when asked, in that namespace. The test sees the disk through the child's root in /proc,
// as those programs do.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct tDiskProgram {
    std::vector<std::string> argv;        // argv[0] is the program's path
    std::vector<std::string> environment; // its whole environment; empty: the test's own
    std::filesystem::path output;         // standard output and error go there; empty: inherited
};

class CPrivateDisk {
public:
    CPrivateDisk(const std::filesystem::path& mountPoint, std::vector<tDiskProgram> programs);
    ~CPrivateDisk();
    CPrivateDisk(const CPrivateDisk&) = delete;
    CPrivateDisk& operator=(const CPrivateDisk&) = delete;

    // False where no mount namespace with a tmpfs may be made, for the test to skip.
    bool Mounted() const { return fMounted; }
    // The path as the programs see it.
    std::filesystem::path Seen(const std::filesystem::path& path) const;

    // Starts the program of that index; false when it could not be started.
    bool Start(size_t program);
    // Waits for the started program to end by itself: its exit status, or -1 when it did not
    // exit within the time (it is then killed) or ended by a signal.
    int Wait(std::chrono::seconds limit);
    // Ends the started program with the signal: its exit status, or -1 as above.
    int End(int signal);
    // Start and Wait.
    int Run(size_t program, std::chrono::seconds limit);

private:
    [[noreturn]] void serve(const std::filesystem::path& mountPoint, int commands, int replies);
    bool readReply(void* into, size_t size, std::chrono::seconds limit) const;

    struct tPrepared;
    std::vector<std::unique_ptr<tPrepared>> fPrograms;
    pid_t fHolder = -1;
    pid_t fStarted = -1;
    int fCommands = -1;
    int fReplies = -1;
    bool fMounted = false;
};
