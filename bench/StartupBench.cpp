// What a program of the project costs before its first piece of work: the built
// `vorn-processor --headless --once` run as a child over an empty spool folder, so that it starts,
// opens the folder, finds no job and ends. No peer runs our spooler, so this is a figure of its
// own, timed from the fork to the child's end (wait4's figures of the child alone):
//   startup_processor_once/ours   its processor time (user and system, all its threads) in the
//                                 time column, and counters for the same in seconds, its wall
//                                 time and its peak resident set in MB

#include "harness/Harness.h"
#include "harness/ProcessMeasures.h"
#include "harness/WorkFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// vorn-processor as the bench build builds it, beside this program's folder.
fs::path startupProgram() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "apps" /
                             "vorn-processor" / "vorn-processor";
    return !error && fs::exists(program, error) ? program : fs::path();
}

void startupOnce(benchmark::State& state) {
    const fs::path program = startupProgram();
    if (program.empty()) {
        state.SkipWithError("vorn-processor is not built beside vorn_bench");
        return;
    }
    static bench::CWorkFolder folder("vorn-startup-bench");
    const fs::path spool = folder.path() / "spool", home = folder.path() / "home";
    fs::create_directories(spool);
    fs::create_directories(home / ".config");
    double processor = 0, wall = 0;
    long peak = 0;
    for (auto _ : state) {
        const bench::tChildRun child = bench::runChildProcess(
            {program.string(), "--headless", "--once", "--spool-folder", spool.string()},
            {"HOME=" + home.string(), "VORN_HOME=" + (home / "run").string(),
             "XDG_CONFIG_HOME=" + (home / ".config").string(), "QT_QPA_PLATFORM=offscreen"},
            folder.path() / "output.txt", 0);
        if (child.exitStatus != 0) {
            std::ifstream in(folder.path() / "output.txt");
            const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            state.SkipWithError(("vorn-processor ended with " + std::to_string(child.exitStatus) + ": " + said).c_str());
            return;
        }
        state.SetIterationTime(child.processorSeconds);
        processor += child.processorSeconds;
        wall += child.seconds;
        peak = std::max(peak, child.peakKilobytes);
    }
    const double runs = double(state.iterations());
    state.counters["s processor time"] = processor / runs;
    state.counters["s wall"] = wall / runs;
    state.counters["MB peak RSS"] = double(peak) / 1024.0;
}

} // namespace

BENCHMARK(startupOnce)
    ->Name("startup_processor_once/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
