// Resampling a photo: Lanczos-3 and box reductions of 6000 x 4000 to 1800 x 1200 and a
// Lanczos-3 enlargement of 1800 x 1200 to 3600 x 2400, four bytes a pixel, on one thread and
// in one band per core of the job pool, of the benchmarks' photo-like picture
// (harness/PhotoLikePicture.h). Peers on the same input and threads: Pillow's Image.resize on an
// image in memory (bench/peers/resize_peers.py; one thread, as Pillow has), and libvips's
// vips_resize (kernel lanczos3) called in this process on an image in memory, with as many
// threads as ours has on the line. Lines:
//   resample/<task>            ours on one thread against each peer on one thread
//   resample/<task>_all_cores  ours on every core against ours on one thread and vips on as many
// Beside each time, the result's PSNR against the exact result of the same filter in double
// precision (imaging/ResampleExact.h) for each of the two ways to place output pixels on the
// source: the end-point mapping (ours: the first and last output pixels on the first and last
// source pixels) and the centre mapping (Pillow's and libvips's: pixel centres on pixel centres).
// Each figure names its mapping, "(own)" marking the one its side resamples with; ours must
// reach kLeastPsnr against its own. Pillow runs twice: as it maps (pillow_centres) and given the
// end-point mapping (pillow_end_points: its resize box set so that its centres fall where ours
// do, on the source with its edge pixels repeated, as ours holds taps past an edge to it), which
// puts it on ours' reference. The box reduction averages pixel areas, one reference for all.
// libvips has no Lanczos-3 enlargement (vips_resize enlarges through a bicubic affine, and its
// interpolators have no Lanczos), so it is left out of the enlargement lines rather than
// compared on another operation.

#include "harness/Harness.h"
#include "harness/PhotoLikePicture.h"
#include "harness/WorkFolder.h"
#include "peers/ImagePeers.h"

#include "imaging/ResampleBands.h"
#include "imaging/ResampleExact.h"
#include "platform/devices/ProgramRunner.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The goal for ours on the measured input; below the second a result is wrong (a wrong size or
// filter), which is all the few pixels of a smoke run can tell.
constexpr double kLeastPsnr = 55.0;
constexpr double kLeastSanePsnr = 40.0;

using vorn::EResampleMapping;

struct tTask {
    const char* name;
    int srcWidth, srcHeight, dstWidth, dstHeight;
    scaleType type;
    const char* filter; // the peers' name of the filter
    bool mapped;        // false: a box average over pixel areas, which no mapping changes
    bool vips;          // whether libvips does the same operation
};

const std::vector<tTask>& tasks() {
    static const std::vector<tTask> list = {
        {"lanczos3_reduce_6000x4000", 6000, 4000, 1800, 1200, kScaleLanczos3, "lanczos3", true, true},
        {"box_reduce_6000x4000", 6000, 4000, 1800, 1200, kScaleBoxLinear, "box", false, false},
        {"lanczos3_enlarge_1800x1200", 1800, 1200, 3600, 2400, kScaleLanczos3, "lanczos3", true, false},
    };
    return list;
}

// The figures' names: the mapping of the exact result each is measured against, "(own)" on the
// one the side resamples with.
std::string psnrCounter(const tTask& task, EResampleMapping against, EResampleMapping own) {
    if (!task.mapped)
        return "dB from exact box average (own)";
    return std::string("dB from exact ") + (against == EResampleMapping::ends ? "end-point" : "centre") +
           " mapping" + (against == own ? " (own)" : "");
}

// Smoke runs keep the shapes at a hundredth of the size.
int scaled(int size) { return int(bench::inputSize(std::size_t(size), std::size_t(std::max(1, size / 100)))); }

struct tImage {
    int width = 0;
    int height = 0;
    std::vector<UInt8> bytes; // rows packed

    vorn::tPixelView view() { return {bytes.data(), std::ptrdiff_t(width) * 4, width, height}; }
};

// The benchmarks' photo-like picture, made once per size.
const tImage& photo(int width, int height) {
    static std::map<std::pair<int, int>, tImage> made;
    tImage& image = made[{width, height}];
    if (image.bytes.empty())
        image = {width, height, bench::photoLikePicture(width, height).argb};
    return image;
}

struct tRun {
    tImage source;
    tImage destination;
};

tRun& run(const tTask& task) {
    static std::map<std::string, tRun> runs;
    tRun& r = runs[task.name];
    if (r.source.bytes.empty()) {
        r.source = photo(scaled(task.srcWidth), scaled(task.srcHeight));
        r.destination.width = scaled(task.dstWidth);
        r.destination.height = scaled(task.dstHeight);
        r.destination.bytes.assign(std::size_t(r.destination.width) * std::size_t(r.destination.height) * 4, 0);
    }
    return r;
}

int cores() {
    static const int count = [] {
        MPJobs_Init();
        return int(std::max<std::size_t>(1, MPJobs_WorkerCount()));
    }();
    return count;
}

// Our result on one thread, once per task; the banded result must equal it byte for byte.
const std::vector<UInt8>& singleResult(const tTask& task) {
    static std::map<std::string, std::vector<UInt8>> results;
    std::vector<UInt8>& result = results[task.name];
    if (result.empty()) {
        tRun& r = run(task);
        vorn::resizePixels(r.source.view(), r.destination.view(), task.type, 1, nullptr);
        result = r.destination.bytes;
    }
    return result;
}

// The exact result of the task's filter, once per task and mapping.
const std::vector<UInt8>& exactResult(const tTask& task, EResampleMapping mapping) {
    static std::map<std::pair<std::string, EResampleMapping>, std::vector<UInt8>> results;
    std::vector<UInt8>& result = results[{task.name, mapping}];
    if (result.empty()) {
        tRun& r = run(task);
        result = vorn::exactResize(r.source.view(), r.destination.width, r.destination.height, task.type, mapping);
    }
    return result;
}

// A side's result against the exact one of each mapping (one, for a box average), as counters;
// the PSNR against its own mapping, or an error text when the result has another size.
std::string setPsnrs(benchmark::State& state, const tTask& task, const std::vector<UInt8>& result,
                     EResampleMapping own, double& ownDb) {
    for (const EResampleMapping against : {EResampleMapping::ends, EResampleMapping::centres}) {
        if (!task.mapped && against != own)
            continue;
        const std::vector<UInt8>& exact = exactResult(task, against);
        if (result.size() != exact.size())
            return "an image of another size";
        const double db = vorn::psnr(result, exact);
        state.counters[psnrCounter(task, against, own)] = db;
        if (against == own)
            ownDb = db;
    }
    return {};
}

// `figures`: the PSNRs beside the time (the one-thread line has them; as the all-cores line's
// partner, the time alone).
void ours(benchmark::State& state, const tTask& task, bool allCores, bool figures = true) {
    tRun& r = run(task);
    const int threads = allCores ? cores() : 1;
    const std::vector<UInt8>& expected = singleResult(task);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = vorn::resizePixels(r.source.view(), r.destination.view(), task.type, threads, nullptr);
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (outcome != vorn::EResizeOutcome::done) {
            state.SkipWithError("the resampler failed");
            return;
        }
    }
    if (r.destination.bytes != expected) {
        state.SkipWithError("the bands differ from the single run");
        return;
    }
    if (allCores) {
        state.counters["threads"] = threads;
        return;
    }
    if (!figures)
        return;
    double db = 0;
    setPsnrs(state, task, expected, EResampleMapping::ends, db);
    const double least = bench::smoke() ? kLeastSanePsnr : kLeastPsnr;
    if (db < least)
        state.SkipWithError(
            ("ours is " + std::to_string(db) + " dB from the exact result, below " + std::to_string(least)).c_str());
}

// A peer far from the exact result of its own mapping does another operation (a wrong size or
// filter); tiny smoke images are mostly edge, where the peers treat the taps past it each their
// way.
bool peerSane(benchmark::State& state, const std::string& peer, double db) {
    if (bench::smoke() || db >= kLeastSanePsnr)
        return true;
    state.SkipWithError((peer + " is " + std::to_string(db) + " dB from the exact result of its mapping").c_str());
    return false;
}

// The peers' input and output files.
fs::path workFolder() {
    static const bench::CWorkFolder folder("vorn-resample-bench");
    return folder.path();
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs Pillow once on the task's input with the mapping; the seconds of one resize and its
// result, or an error text.
std::string runPillow(const tTask& task, EResampleMapping mapping, double& seconds, std::vector<UInt8>& result) {
    const fs::path folder = workFolder();
    if (folder.empty())
        return "no work folder";
    tRun& r = run(task);
    const fs::path input = folder / (std::string(task.name) + ".in");
    if (!fs::exists(input))
        std::ofstream(input, std::ios::binary)
            .write(reinterpret_cast<const char*>(r.source.bytes.data()), std::streamsize(r.source.bytes.size()));
    const std::string how = mapping == EResampleMapping::ends ? "end_points" : "centres";
    const fs::path output = folder / (std::string(task.name) + ".pillow-" + how + ".out");
    const fs::path times = folder / (std::string(task.name) + ".pillow-" + how + ".seconds");
    const vorn::tProgramResult ran = vorn::runProgram(
        {"/usr/bin/python3", bench::peerScript("resize_peers.py").string(), input.string(),
         std::to_string(r.source.width), std::to_string(r.source.height), std::to_string(r.destination.width),
         std::to_string(r.destination.height), task.filter, how, std::to_string(bench::inputSize(5, 1)),
         output.string(), times.string()});
    if (!ran.started || ran.exitStatus != 0)
        return "Pillow did not run (bench/packages.txt): " + ran.errorOutput;
    std::istringstream fields(readFile(times));
    std::string word;
    fields >> word >> seconds;
    if (word != "seconds" || !(seconds > 0))
        return "Pillow gave no time";
    const std::string text = readFile(output);
    result.assign(text.begin(), text.end());
    return {};
}

void pillow(benchmark::State& state, const tTask& task, EResampleMapping mapping) {
    double seconds = 0;
    std::vector<UInt8> result;
    if (const std::string problem = runPillow(task, mapping, seconds, result); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
    double db = 0;
    if (const std::string problem = setPsnrs(state, task, result, mapping, db); !problem.empty()) {
        state.SkipWithError(("Pillow made " + problem).c_str());
        return;
    }
    peerSane(state, "Pillow", db);
}

// libvips in this process, on `threads` threads, each iteration one resize of the image in
// memory into memory.
void vips(benchmark::State& state, const tTask& task, int threads) {
    tRun& r = run(task);
    std::vector<UInt8> result;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string problem = bench::peers::vipsResizeLanczos3(
            r.source.bytes.data(), r.source.width, r.source.height, r.destination.width, r.destination.height,
            threads, result);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    state.counters["threads"] = threads;
    double db = 0;
    if (const std::string problem = setPsnrs(state, task, result, EResampleMapping::centres, db); !problem.empty()) {
        state.SkipWithError(("vips made " + problem).c_str());
        return;
    }
    peerSane(state, "vips", db);
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b) {
    return b->Unit(benchmark::kMillisecond)->UseManualTime();
}

const bool registered = [] {
    for (const tTask& task : tasks()) {
        const std::string single = std::string("resample/") + task.name;
        const std::string all = single + "_all_cores";
        timed(benchmark::RegisterBenchmark((single + "/ours").c_str(),
                                           [&task](benchmark::State& s) { ours(s, task, false); }));
        if (task.mapped) {
            timed(benchmark::RegisterBenchmark((single + "/pillow_centres").c_str(), [&task](benchmark::State& s) {
                pillow(s, task, EResampleMapping::centres);
            }))->Iterations(1);
            timed(benchmark::RegisterBenchmark((single + "/pillow_end_points").c_str(), [&task](benchmark::State& s) {
                pillow(s, task, EResampleMapping::ends);
            }))->Iterations(1);
        } else {
            timed(benchmark::RegisterBenchmark((single + "/pillow").c_str(), [&task](benchmark::State& s) {
                pillow(s, task, EResampleMapping::centres);
            }))->Iterations(1);
        }
        if (task.vips)
            timed(benchmark::RegisterBenchmark((single + "/vips_centres").c_str(),
                                               [&task](benchmark::State& s) { vips(s, task, 1); }));
        timed(benchmark::RegisterBenchmark((all + "/ours").c_str(),
                                           [&task](benchmark::State& s) { ours(s, task, true); }));
        timed(benchmark::RegisterBenchmark((all + "/ours_one_thread").c_str(),
                                           [&task](benchmark::State& s) { ours(s, task, false, false); }));
        if (task.vips)
            timed(benchmark::RegisterBenchmark((all + "/vips_centres").c_str(),
                                               [&task](benchmark::State& s) { vips(s, task, cores()); }));
    }
    return true;
}();

} // namespace
