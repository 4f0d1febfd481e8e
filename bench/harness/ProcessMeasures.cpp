#include "harness/ProcessMeasures.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

namespace {

// The first `count` processors of those this process may use; all of them when count <= 0.
cpu_set_t firstProcessors(int count) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || count <= 0)
        return allowed;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    return chosen;
}

double secondsOf(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

} // namespace

long startPeakWatch() {
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    if (!(clear << "5" << std::flush))
        return -1;
    return statusKilobytes("VmRSS:");
}

long peakKilobytes() { return statusKilobytes("VmHWM:"); }

double processorSeconds() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? secondsOf(usage) : 0;
}

int usableProcessorCount() {
    const cpu_set_t allowed = firstProcessors(0);
    return CPU_COUNT(&allowed);
}

struct CProcessorLimit::tThreadMask {
    pid_t thread;
    cpu_set_t mask;
};

namespace {

std::vector<pid_t> threadsOfThisProcess() {
    std::vector<pid_t> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
        threads.push_back(pid_t(std::atol(entry.path().filename().c_str())));
    return threads;
}

} // namespace

CProcessorLimit::CProcessorLimit(int processors) {
    if (processors <= 0)
        return;
    fLimited = true;
    const cpu_set_t chosen = firstProcessors(processors);
    for (const pid_t thread : threadsOfThisProcess()) {
        tThreadMask old{thread, {}};
        if (sched_getaffinity(thread, sizeof old.mask, &old.mask) == 0 &&
            sched_setaffinity(thread, sizeof chosen, &chosen) == 0)
            fOld.push_back(old);
    }
}

CProcessorLimit::~CProcessorLimit() {
    if (!fLimited)
        return;
    const pid_t self = gettid();
    const tThreadMask* mine = nullptr;
    for (const tThreadMask& old : fOld)
        if (old.thread == self)
            mine = &old;
    for (const pid_t thread : threadsOfThisProcess()) {
        const tThreadMask* was = mine;
        for (const tThreadMask& old : fOld)
            if (old.thread == thread)
                was = &old;
        if (was)
            sched_setaffinity(thread, sizeof was->mask, &was->mask);
    }
}

namespace {
constexpr const char* kGnuTime = "/usr/bin/time";
} // namespace

tChildRun runChildProcess(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                          const std::filesystem::path& outputFile, int processors) {
    tChildRun run;
    if (words.empty())
        return run;
    // A forked child's peak resident set starts at this process's (Linux keeps the copy's
    // high-water mark across exec), so the program is started by GNU time, itself started from
    // here: its own child starts from time's few pages, and time writes that child's peak.
    const std::filesystem::path peakFile = outputFile.string() + ".peak";
    std::filesystem::remove(peakFile);
    std::vector<std::string> argumentCopies = {kGnuTime, "--format=%M", "--output=" + peakFile.string()};
    argumentCopies.insert(argumentCopies.end(), words.begin(), words.end());
    // Everything the child needs is made before the fork: after it, in a process with threads,
    // only async-signal-safe calls are allowed until exec.
    std::vector<std::string> environmentCopies = environment;
    std::vector<char*> argv, envp;
    for (std::string& word : argumentCopies)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& entry : environmentCopies)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const cpu_set_t cpus = firstProcessors(processors);
    const std::string output = outputFile.string();

    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        if (processors > 0 && sched_setaffinity(0, sizeof cpus, &cpus) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    pid_t waited;
    do
        waited = wait4(child, &status, 0, &usage);
    while (waited < 0 && errno == EINTR);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (waited != child || !WIFEXITED(status))
        return run;
    run.exitStatus = WEXITSTATUS(status);
    // time passes the program's exit status on; its line reads "Command exited with non-zero
    // status N" first when that is not 0, the peak on the last line.
    std::ifstream peakLines(peakFile);
    for (std::string line; std::getline(peakLines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            run.peakKilobytes = std::atol(line.c_str());
    std::filesystem::remove(peakFile);
    run.processorSeconds = secondsOf(usage);
    return run;
}

} // namespace bench
