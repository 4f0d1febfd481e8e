// Chroma keying of a 24-megapixel green-screen portrait (6000 x 4000) over a background, with
// the key an operator makes from the factory block (backdrop picked and cleaned, figure
// cleaned): spill off, spill from the background, and matte defocus on; on one core and on
// all. Peer: ffmpeg's `chromakey` filter on the same picture as raw ARGB, with the same thread
// count, run as the program and timed from start to end. Lines:
//   chromakey_<case>_<threads>   ours against ffmpeg
//   chromakey_bytes_per_pixel    what our keyer holds per pixel, at its peak
// Each side must give a picture whose backdrop is gone and whose figure stays.

#include "harness/Harness.h"
#include "harness/WorkFolder.h"

#include "chromakey/KeyerManager.h"
#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingBlur.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/devices/ProgramRunner.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;

int width() { return int(bench::inputSize(6000, 120)); }
int height() { return int(bench::inputSize(4000, 80)); }

constexpr UInt8 kBackdrop[3] = {40, 190, 60};
constexpr UInt8 kFigure[3] = {210, 150, 120};

void fill(GWorldPtr world, bool portrait) {
    PixMapHandle pm = GetGWorldPixMap(world);
    const int w = width(), h = height();
    for (int y = 0; y < h; ++y) {
        UInt8* p = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm);
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = 0;
            if (!portrait) {
                p[1] = UInt8(30 + x * 200 / w), p[2] = UInt8(60 + y * 100 / h), p[3] = 200;
                continue;
            }
            const double d = std::hypot(x - w / 2.0, y - h / 2.0), r = std::min(w, h) * 0.3;
            const double t = std::clamp((r + 4 - d) / 8, 0.0, 1.0);
            const int noise = ((x * 7 + y * 13) % 5) - 2;
            for (int c = 0; c < 3; ++c)
                p[c + 1] = UInt8(std::lround(kFigure[c] * t + (kBackdrop[c] + noise) * (1 - t)));
        }
    }
}

vorn::tOwnedOffscreen picture(bool portrait) {
    const Rect bounds{0, 0, SInt16(height()), SInt16(width())};
    vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
    if (world)
        fill(world.get(), portrait);
    return world;
}

// The key, made once on the picture from the factory block.
const fixcoef& key() {
    static const fixcoef block = [] {
        TKeyerMgr2 keyer;
        keyer.SetFGGWorldPtr(picture(true).release());
        keyer.SetBGGWorldPtr(picture(false).release());
        if (keyer.InitializeNew() != 0)
            throw std::runtime_error("the keyer could not take the benchmark's pictures");
        keyer.Reshape(2, 2, true);
        keyer.SetOperationMode(kKeyCleanBackground);
        keyer.Reshape(Rect{0, 0, 40, 40});
        keyer.SetOperationMode(kKeyCleanForeground);
        keyer.Reshape(SInt16(width() / 2), SInt16(height() / 2), true);
        return *keyer.GetParameters();
    }();
    return block;
}

struct tCase {
    SInt32 flag;
    SInt16 defocus;
};

bool backdropGoneFigureStays(const UInt8* corner, const UInt8* centre) {
    return std::abs(int(corner[1]) - 30) < 8 && std::abs(int(corner[2]) - 60) < 8 &&
           std::abs(int(centre[1]) - kFigure[0]) < 8;
}

void ours(benchmark::State& state, tCase c, int threads) {
    MPJobs_Init();
    const int oldBands = vorn::setKeyingBandCount(threads);
    const fixcoef& block = key();
    TKeyerMgr2 keyer;
    fixcoef b = block;
    b.flag = c.flag;
    keyer.SetParameters(b);
    keyer.SetFGGWorldPtr(picture(true).release());
    keyer.SetBGGWorldPtr(picture(false).release());
    vorn::tOwnedOffscreen out = picture(false);
    if (keyer.InitializeNew() != 0 || !out) {
        state.SkipWithError("no memory for the keyer");
        return;
    }
    keyer.SetOutGWorldPtr(out.get());
    keyer.SetDefocusValues(c.defocus, 0, 0.0f);
    for (auto _ : state) {
        keyer.SetReshaped(1);
        const auto start = std::chrono::steady_clock::now();
        const int result = keyer.DisplayImage();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (result != noErr) {
            state.SkipWithError("keying failed");
            break;
        }
    }
    vorn::setKeyingBandCount(oldBands);
    PixMapHandle pm = GetGWorldPixMap(out.get());
    const UInt8* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    const UInt8* centre = base + std::ptrdiff_t(height() / 2) * GetPixRowBytes(pm) + (width() / 2) * 4;
    if (!backdropGoneFigureStays(base, centre))
        state.SkipWithError("our keying left the backdrop or lost the figure");
}

const fs::path& workFolder() {
    static const bench::CWorkFolder folder("vorn-chromakey-bench");
    return folder.path();
}

const fs::path& rawPortrait() {
    static const fs::path file = [] {
        vorn::tOwnedOffscreen world = picture(true);
        PixMapHandle pm = GetGWorldPixMap(world.get());
        const fs::path path = workFolder() / "portrait.argb";
        std::ofstream out(path, std::ios::binary);
        for (int y = 0; y < height(); ++y)
            out.write(GetPixBaseAddr(pm) + std::ptrdiff_t(y) * GetPixRowBytes(pm), std::streamsize(width()) * 4);
        return path;
    }();
    return file;
}

void ffmpeg(benchmark::State& state, int threads) {
    const fs::path out = workFolder() / "ffmpeg.argb";
    const std::string size = std::to_string(width()) + "x" + std::to_string(height());
    const std::string n = std::to_string(threads);
    const std::vector<std::string> argv{"/usr/bin/ffmpeg", "-v", "error", "-y", "-threads", n, "-filter_threads", n,
                                        "-f", "rawvideo", "-pix_fmt", "argb", "-s", size, "-i", rawPortrait().string(),
                                        "-vf", "chromakey=0x28BE3C:0.12:0.05", "-f", "rawvideo", "-pix_fmt", "argb",
                                        out.string()};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const vorn::tProgramResult ran = vorn::runProgram(argv);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ran.started || ran.exitStatus != 0) {
            state.SkipWithError(("ffmpeg did not run (bench/packages.txt): " + ran.errorOutput).c_str());
            return;
        }
    }
    std::ifstream in(out, std::ios::binary);
    UInt8 corner[4] = {};
    in.read(reinterpret_cast<char*>(corner), 4);
    if (!in || corner[0] > 16)
        state.SkipWithError("ffmpeg's result keeps the backdrop");
}

void bytesPerPixel(benchmark::State& state) {
    for (auto _ : state) {
        TKeyerMgr2 keyer;
        keyer.SetFGGWorldPtr(picture(true).release());
        keyer.SetBGGWorldPtr(picture(false).release());
        if (keyer.InitializeNew() != 0)
            throw std::runtime_error("the keyer could not take the benchmark's pictures");
        // Held between keyings (the blurred spill reference is made in the keyed map, the matte's
        // plane for its defocus is kept), plus, at the peak, the blur's scratch.
        const std::size_t pixels = std::size_t(keyer.GetPixelCount());
        const vorn::tBlurImage spill{nullptr, 4, std::ptrdiff_t(width()) * 4, 3};
        const std::size_t peak = keyer.BytesHeld() + vorn::blurScratchBytes(spill, width(), height());
        state.counters["B/pixel"] = double(peak) / double(pixels);
    }
}

int allCores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

void registerAll() {
    struct Named {
        const char* name;
        tCase c;
    };
    const Named cases[] = {{"nospill", {kKeyNoSpill, 0}}, {"spill", {0, 0}}, {"spill_defocus", {0, 10}}};
    for (const Named& n : cases)
        for (int threads : {1, allCores()}) {
            const std::string name = std::string("chromakey_") + n.name + "_" + (threads == 1 ? "1core" : "allcores");
            benchmark::RegisterBenchmark((name + "/ours").c_str(), ours, n.c, threads)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/ffmpeg").c_str(), ffmpeg, threads)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("chromakey_bytes_per_pixel", bytesPerPixel)->Iterations(1);
}

const bool registered = (registerAll(), true);

} // namespace
