// Colour matching of a 24-megapixel (6000 x 4000) offscreen from an input profile to a printer
// profile, as the print path does it: ours is the imaging layer's call from the two profile
// files (MyMatchBitmap), the peer "lcms2" is bare Little CMS 2 doing the same match: open both
// files, make the transform, run it over the pixels in place. Lines:
//   color_match            ours on one core against bare lcms2
//   color_match_all_cores  ours on the job pool against ours on one core
// The result must be byte for byte the peer's. On one core the matching thread's processor
// time is taken, which the load of other programs on a shared machine does not lengthen; on all
// cores the wall clock's.

#include "harness/Harness.h"
#include "harness/PhotoLikePicture.h"
#include "harness/WorkFolder.h"

#include "imaging/ColorSyncMatching.h"
#include "imaging/Offscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A matrix-and-curves profile written to `file`: the fastest match the engine has, so any cost
// of ours around it shows.
bool writeRgbProfile(const fs::path& file, const cmsCIExyYTRIPLE& primaries, double gamma,
                     cmsProfileClassSignature profileClass) {
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (profile == nullptr)
        return false;
    cmsSetDeviceClass(profile, profileClass);
    const bool saved = cmsSaveProfileToFile(profile, file.c_str());
    cmsCloseProfile(profile);
    return saved;
}

// The input and printer profiles, written to files once.
struct tProfiles {
    bench::CWorkFolder folder{"vorn-color-match-bench"};
    fs::path input, printer;
    FSSpec inputSpec, printerSpec;
    bool ready = false;

    tProfiles() {
        if (folder.path().empty())
            return;
        input = folder.path() / "Camera RGB.icc";
        printer = folder.path() / "Printer.icc";
        ready =
            writeRgbProfile(input, {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, 2.2, cmsSigInputClass) &&
            writeRgbProfile(printer, {{0.55, 0.35, 1.0}, {0.33, 0.45, 1.0}, {0.20, 0.15, 1.0}}, 1.8,
                            cmsSigOutputClass) &&
            myMakeFSSpecFromPath(input, &inputSpec) == noErr && myMakeFSSpecFromPath(printer, &printerSpec) == noErr;
    }
};

const tProfiles& profiles() {
    static const tProfiles made;
    return made;
}

// The benchmarks' photo-like picture (harness/PhotoLikePicture.h).
class CPicture {
public:
    CPicture() {
        const int width = fWidth, height = int(bench::inputSize(4000, 40));
        const Rect bounds{0, 0, SInt16(height), SInt16(width)};
        fWorld = myNewGWorld(&bounds);
        fOriginal = bench::photoLikePicture(width, height).argb;
        restore();
    }
    ~CPicture() { myDisposeGWorld(fWorld); }
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    bool usable() const { return fWorld != nullptr; }

    // The pixels as made, again.
    void restore() {
        eachRow([&](int y, UInt8* row, std::size_t bytes) { std::memcpy(row, original(y), bytes); });
    }
    std::vector<UInt8> pixels() const {
        std::vector<UInt8> bytes;
        eachRow([&](int, const UInt8* row, std::size_t count) { bytes.insert(bytes.end(), row, row + count); });
        return bytes;
    }

    // The whole match as the print path makes it.
    bool matchOurs() const {
        GWorldFlags state = 0;
        PixMapHandle pixMap = GetPixMapAndLockIt(fWorld, &state);
        const OSErr result = MyMatchBitmap(pixMap, profiles().inputSpec, profiles().printerSpec);
        mySetPixelsState(pixMap, state);
        return result == noErr;
    }

    // The same with Little CMS alone.
    bool matchBare() const {
        cmsHPROFILE input = cmsOpenProfileFromFile(profiles().input.c_str(), "r");
        cmsHPROFILE printer = cmsOpenProfileFromFile(profiles().printer.c_str(), "r");
        cmsHTRANSFORM transform =
            input && printer ? cmsCreateTransform(input, TYPE_ARGB_8, printer, TYPE_ARGB_8, INTENT_PERCEPTUAL, 0)
                             : nullptr;
        if (transform) {
            theGworldInfoStruct info;
            info.gworld = fWorld;
            if (getMyGworldInfo(&info)) {
                cmsDoTransformLineStride(transform, info.baseAddr, info.baseAddr, cmsUInt32Number(info.width),
                                         cmsUInt32Number(info.height), cmsUInt32Number(info.rowBytes),
                                         cmsUInt32Number(info.rowBytes), 0, 0);
                mySetPixelsState(info.pixMap, info.pixState);
            } else {
                cmsDeleteTransform(transform);
                transform = nullptr;
            }
        }
        if (transform)
            cmsDeleteTransform(transform);
        if (input)
            cmsCloseProfile(input);
        if (printer)
            cmsCloseProfile(printer);
        return transform != nullptr;
    }

private:
    const UInt8* original(int y) const { return fOriginal.data() + std::size_t(y) * std::size_t(fWidth) * 4; }

    template <typename F> void eachRow(F&& f) const {
        theGworldInfoStruct info;
        info.gworld = fWorld;
        if (!getMyGworldInfo(&info))
            return;
        for (int y = 0; y < info.height; ++y)
            f(y, reinterpret_cast<UInt8*>(info.baseAddr) + std::ptrdiff_t(y) * info.rowBytes,
              std::size_t(info.width) * 4);
        mySetPixelsState(info.pixMap, info.pixState);
    }

    int fWidth = int(bench::inputSize(6000, 60));
    GWorldPtr fWorld = nullptr;
    std::vector<UInt8> fOriginal;
};

// Empty when ours gives bare lcms2's bytes.
const std::string& problem() {
    static const std::string text = [] {
        if (MPJobs_Init() != noErr)
            return std::string("the job pool did not start");
        if (!profiles().ready)
            return std::string("the profiles could not be written");
        CPicture picture;
        if (!picture.usable())
            return std::string("the offscreen could not be made");
        if (!picture.matchBare())
            return std::string("bare lcms2 could not match");
        const std::vector<UInt8> bare = picture.pixels();
        picture.restore();
        if (!picture.matchOurs())
            return std::string("our match failed");
        if (picture.pixels() != bare)
            return std::string("ours differs from bare lcms2");
        return std::string();
    }();
    return text;
}

enum class EClock { thread, wall };

double seconds(EClock clock) {
    if (clock == EClock::wall)
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Times the match alone; the picture is put back between matches.
template <typename Match> void timeMatches(benchmark::State& state, EClock clock, Match match) {
    if (!problem().empty()) {
        state.SkipWithError(problem().c_str());
        return;
    }
    CPicture picture;
    for (auto _ : state) {
        picture.restore();
        const double start = seconds(clock);
        const bool matched = match(picture);
        state.SetIterationTime(seconds(clock) - start);
        if (!matched) {
            state.SkipWithError("the match failed");
            return;
        }
    }
}

void oursOneCore(benchmark::State& state, EClock clock) {
    MPJobs_Stop();
    timeMatches(state, clock, [](const CPicture& p) { return p.matchOurs(); });
    MPJobs_Init();
}

void oursAllCores(benchmark::State& state) {
    MPJobs_Init();
    timeMatches(state, EClock::wall, [](const CPicture& p) { return p.matchOurs(); });
}

void bare(benchmark::State& state) {
    timeMatches(state, EClock::thread, [](const CPicture& p) { return p.matchBare(); });
}

BENCHMARK_CAPTURE(oursOneCore, thread, EClock::thread)
    ->Name("color_match/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(bare)->Name("color_match/lcms2")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(oursAllCores)->Name("color_match_all_cores/ours")->Unit(benchmark::kMillisecond)->UseManualTime();
// Ours on one core again on the wall clock, as the pool's figure is.
BENCHMARK_CAPTURE(oursOneCore, wall, EClock::wall)
    ->Name("color_match_all_cores/single")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
