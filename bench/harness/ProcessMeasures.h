#pragma once
// Measures of processes for benchmarks: a built program run as a child with its wall time and
// its own peak resident set, optionally on fewer processors; this process kept on fewer
// processors; this process's peak resident set from a point on.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct tChildRun {
    // The exit status; -1 when the program could not be started or did not exit normally.
    int exitStatus = -1;
    double seconds = 0;
    // Processor time, user and system, of all its threads.
    double processorSeconds = 0;
    // The program's own peak resident set (not this process's, nor earlier children's), in kB.
    long peakKilobytes = 0;
};

// Runs `words` (the program's path first) with exactly `environment`, its standard output and
// error into `outputFile`. `processors` > 0 keeps the child on that many of the processors this
// process may use (the first ones); 0 leaves it on all of them.
tChildRun runChildProcess(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                          const std::filesystem::path& outputFile, int processors);

// The processors this process may run on.
int usableProcessorCount();

// Keeps every thread of this process (the job pool's workers too) on the first `processors`
// of those it may use, for the scope; 0 changes nothing. Threads started meanwhile inherit it
// and are given this thread's former processors at the end.
class CProcessorLimit {
public:
    explicit CProcessorLimit(int processors);
    ~CProcessorLimit();
    CProcessorLimit(const CProcessorLimit&) = delete;
    CProcessorLimit& operator=(const CProcessorLimit&) = delete;

private:
    struct tThreadMask;
    bool fLimited = false;
    std::vector<tThreadMask> fOld;
};

// Returns freed heap to the system and starts a new peak at the present resident set (VmHWM
// reset through /proc/self/clear_refs); the resident set then, in kilobytes, -1 when the peak
// cannot be reset.
long startPeakWatch();
// The peak resident set since the last start, in kilobytes; -1 when it cannot be read.
long peakKilobytes();

// Processor time, user and system, this process has used so far.
double processorSeconds();

} // namespace bench
