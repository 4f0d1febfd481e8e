// Resampling a photo: Lanczos-3 and box reductions of 6000 x 4000 to 1800 x 1200 and a
// Lanczos-3 enlargement of 1800 x 1200 to 3600 x 2400, four bytes a pixel, on one thread and
// in one band per core of the job pool. Peers on the same input: Pillow's Image.resize on an
// image in memory and libvips's `vips resize` (kernel lanczos3), run by
// bench/peers/resize_peers.py (packages in bench/packages.txt). Lines:
//   resample/<task>            ours on one thread against each peer on one thread
//   resample/<task>_all_cores  ours on every core against ours on one thread and vips on every core
// Beside each time, the result's PSNR against the exact result of the same filter in double
// precision (imaging/ResampleExact.h): ours must reach kLeastPsnr. The peers map output pixels
// to the source by pixel centres, the engine by its first and last pixels, so each peer is
// measured against the exact result of its own mapping; a peer far from it (a wrong size or
// filter) fails the comparison.

#include "harness/Harness.h"
#include "harness/WorkFolder.h"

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
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The goal for ours on the measured input; below the second a result is wrong (a wrong size or
// filter), which is all the few pixels of a smoke run can tell.
constexpr double kLeastPsnr = 55.0;
constexpr double kLeastSanePsnr = 40.0;
constexpr const char* kPsnrCounter = "dB PSNR";

struct tTask {
    const char* name;
    int srcWidth, srcHeight, dstWidth, dstHeight;
    scaleType type;
    const char* filter; // the peers' name of the filter
    bool vips;
};

const std::vector<tTask>& tasks() {
    static const std::vector<tTask> list = {
        {"lanczos3_reduce_6000x4000", 6000, 4000, 1800, 1200, kScaleLanczos3, "lanczos3", true},
        {"box_reduce_6000x4000", 6000, 4000, 1800, 1200, kScaleBoxLinear, "box", false},
        {"lanczos3_enlarge_1800x1200", 1800, 1200, 3600, 2400, kScaleLanczos3, "lanczos3", true},
    };
    return list;
}

// Smoke runs keep the shapes at a hundredth of the size.
int scaled(int size) { return int(bench::inputSize(std::size_t(size), std::size_t(std::max(1, size / 100)))); }

struct tImage {
    int width = 0;
    int height = 0;
    std::vector<UInt8> bytes; // rows packed

    vorn::tPixelView view() { return {bytes.data(), std::ptrdiff_t(width) * 4, width, height}; }
};

// A smooth picture with some fine detail and a little noise, in every byte of a pixel.
const tImage& photo(int width, int height) {
    static std::map<std::pair<int, int>, tImage> made;
    tImage& image = made[{width, height}];
    if (!image.bytes.empty())
        return image;
    image.width = width;
    image.height = height;
    image.bytes.resize(std::size_t(width) * std::size_t(height) * 4);
    std::uint32_t noise = 0x9E3779B9u;
    const double scale = 6000.0 / width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = x * scale, v = y * scale;
            UInt8* p = &image.bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) {
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                const double level = 128 + 70 * std::sin(u / (310.0 + 40 * c)) * std::cos(v / 270.0) +
                                     30 * std::sin((u + 2 * v) / (90.0 + 7 * c)) + double(noise >> 29) - 4;
                p[c] = UInt8(std::clamp(level, 0.0, 255.0));
            }
        }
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
const std::vector<UInt8>& exactResult(const tTask& task, vorn::EResampleMapping mapping) {
    static std::map<std::pair<std::string, vorn::EResampleMapping>, std::vector<UInt8>> results;
    std::vector<UInt8>& result = results[{task.name, mapping}];
    if (result.empty()) {
        tRun& r = run(task);
        result = vorn::exactResize(r.source.view(), r.destination.width, r.destination.height, task.type, mapping);
    }
    return result;
}

void ours(benchmark::State& state, const tTask& task, bool allCores) {
    tRun& r = run(task);
    const int bands = allCores ? cores() : 1;
    const std::vector<UInt8>& expected = singleResult(task);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = vorn::resizePixels(r.source.view(), r.destination.view(), task.type, bands, nullptr);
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
        state.counters["bands"] = bands;
        return;
    }
    const double db = vorn::psnr(expected, exactResult(task, vorn::EResampleMapping::ends));
    state.counters[kPsnrCounter] = db;
    const double least = bench::smoke() ? kLeastSanePsnr : kLeastPsnr;
    if (db < least)
        state.SkipWithError(
            ("ours is " + std::to_string(db) + " dB from the exact result, below " + std::to_string(least)).c_str());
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

// Runs the peer script once on the task's input; the seconds of one resize and the result's
// PSNR against the exact one, or an error text.
std::string runPeer(const tTask& task, const std::string& peer, int threads, double& seconds, double& db) {
    const fs::path folder = workFolder();
    if (folder.empty())
        return "no work folder";
    tRun& r = run(task);
    const fs::path input = folder / (std::string(task.name) + ".in");
    if (!fs::exists(input))
        std::ofstream(input, std::ios::binary)
            .write(reinterpret_cast<const char*>(r.source.bytes.data()), std::streamsize(r.source.bytes.size()));
    const fs::path output = folder / (std::string(task.name) + "." + peer + ".out");
    const fs::path result = folder / (std::string(task.name) + "." + peer + ".seconds");
    const fs::path script = bench::peerScript("resize_peers.py");
    const vorn::tProgramResult ran =
        vorn::runProgram({"/usr/bin/python3", script.string(), peer, input.string(), std::to_string(r.source.width),
                          std::to_string(r.source.height), std::to_string(r.destination.width),
                          std::to_string(r.destination.height), task.filter, std::to_string(threads),
                          std::to_string(bench::inputSize(5, 1)), output.string(), result.string()});
    if (!ran.started || ran.exitStatus != 0)
        return peer + " did not run (bench/packages.txt): " + ran.errorOutput;
    std::istringstream fields(readFile(result));
    std::string word;
    fields >> word >> seconds;
    if (word != "seconds" || !(seconds > 0))
        return peer + " gave no time";

    const std::string text = readFile(output);
    const std::vector<UInt8> theirs(text.begin(), text.end());
    const std::vector<UInt8>& exact = exactResult(task, vorn::EResampleMapping::centres);
    if (theirs.size() != exact.size())
        return peer + " made an image of another size";
    db = vorn::psnr(theirs, exact);
    // Tiny smoke images are mostly edge, where the peers treat the taps past it each their way.
    if (!bench::smoke() && db < kLeastSanePsnr)
        return peer + " is " + std::to_string(db) + " dB from the exact result";
    return {};
}

void peer(benchmark::State& state, const tTask& task, const std::string& name, int threads) {
    double seconds = 0, db = 0;
    const std::string problem = runPeer(task, name, threads, seconds, db);
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
    state.counters[kPsnrCounter] = db;
}

const bool registered = [] {
    for (const tTask& task : tasks()) {
        const std::string single = std::string("resample/") + task.name;
        const std::string all = single + "_all_cores";
        benchmark::RegisterBenchmark((single + "/ours").c_str(), [&task](benchmark::State& s) { ours(s, task, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark((single + "/pillow").c_str(),
                                     [&task](benchmark::State& s) { peer(s, task, "pillow", 1); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        if (task.vips)
            benchmark::RegisterBenchmark((single + "/vips").c_str(),
                                         [&task](benchmark::State& s) { peer(s, task, "vips", 1); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
        benchmark::RegisterBenchmark((all + "/ours").c_str(), [&task](benchmark::State& s) { ours(s, task, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark((all + "/ours_one_thread").c_str(),
                                     [&task](benchmark::State& s) { ours(s, task, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        if (task.vips)
            benchmark::RegisterBenchmark(
                (all + "/vips").c_str(),
                [&task](benchmark::State& s) { peer(s, task, "vips", int(std::thread::hardware_concurrency())); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    }
    return true;
}();

} // namespace
