// Chroma keying of a 24-megapixel green-screen portrait (6000 x 4000, the harness's, with fine
// strands of hair and a dark blue jacket), with the key an operator makes from the factory
// block by samples of the backdrop alone: one pick and cleaning strokes over its bright, dark
// and shadowed parts. On one core and on all. Lines:
//   chromakey_key_<threads>             our key alone (8-bit pixels in, the matte out) against
//                                       ffmpeg's colorkey filter on the same ARGB pixels, and
//                                       its chromakey filter on the picture in YUV 4:4:4, both
//                                       called in process through libavfilter: the filter
//                                       alone, no program start, file or conversion
//   chromakey_quality                   beside the time: the shares of the portrait's known
//                                       figure our key keeps opaque and of its known backdrop it
//                                       clears; chromakey_quality_ffmpeg_<filter> the same of
//                                       the peers'
//   chromakey_composite_<case>_<threads>  ours alone, doing more than a key: the composite over
//                                       a background, with spill suppression and matte defocus
//                                       as the case says
//   chromakey_bytes_per_pixel           what our keyer holds per pixel, at its peak
// Each peer's matte must agree with ours over the whole picture and lie in place: the same
// matte moved by half a pixel fails.

#include "harness/GreenScreenPortrait.h"
#include "harness/Harness.h"
#include "harness/PixelsOffscreen.h"
#include "harness/PictureCheck.h"
#include "peers/FfmpegKeyer.h"

#include "chromakey/ImageKeying.h"
#include "chromakey/KeyerManager.h"
#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingBlur.h"
#include "chromakey/KeyingGeometry.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

int width() { return int(bench::inputSize(6000, 120)); }
int height() { return int(bench::inputSize(4000, 80)); }

const bench::tKeyTestPicture& portrait() {
    static const bench::tKeyTestPicture picture = bench::greenScreenPortrait(width(), height());
    return picture;
}

vorn::tOwnedOffscreen foreground() { return bench::offscreenOf(portrait().picture); }
vorn::tOwnedOffscreen background() {
    static const bench::tPixels scene = bench::photoLikePicture(width(), height());
    return bench::offscreenOf(scene);
}

Rect sampleRect(double left, double top, double right, double bottom) {
    return Rect{SInt16(top * height()), SInt16(left * width()), SInt16(bottom * height()), SInt16(right * width())};
}

// The key, made once as an operator makes it: the backdrop picked beside the figure, then
// cleaned over both sides, the top, the dark corners and the figure's shadow. Backdrop samples
// alone leave the opaque surface of the key where the pick's artificial foreground put it, far
// beyond the figure's colours, so every figure colour lies on the matte's ramp (about a quarter
// of the figure opaque, the jacket and the face partly clear); the operator sees the figure
// show through and marks it opaque with the matte tool over the jacket and the face, as a peer's
// similarity is set from the figure's distance from the backdrop.
const fixcoef& key() {
    static const fixcoef block = [] {
        TKeyerMgr2 keyer;
        keyer.SetFGGWorldPtr(foreground().release());
        keyer.SetBGGWorldPtr(background().release());
        if (keyer.InitializeNew() != 0)
            throw std::runtime_error("the keyer could not take the benchmark's pictures");
        keyer.SetOperationMode(kKeySelectBackground);
        keyer.Reshape(SInt16(width() / 8), SInt16(height() / 2), true);
        keyer.SetOperationMode(kKeyCleanBackground);
        keyer.Reshape(sampleRect(0.01, 0.01, 0.22, 0.99));
        keyer.Reshape(sampleRect(0.78, 0.01, 0.99, 0.99));
        keyer.Reshape(sampleRect(0.3, 0.01, 0.7, 0.05));
        // The shadow falls right of the jacket, which reaches 0.26 of the height from the middle.
        const double shadowLeft = 0.5 + 0.265 * height() / width(), shadowRight = 0.5 + 0.29 * height() / width();
        keyer.Reshape(sampleRect(shadowLeft, 0.85, shadowRight, 0.97));
        // The figure, in units of the height from the middle: the jacket's lit side and the face.
        const auto figureRect = [](double left, double top, double right, double bottom) {
            const double unit = double(height()) / width();
            return sampleRect(0.5 + left * unit, top, 0.5 + right * unit, bottom);
        };
        keyer.SetOperationMode(kKeyMatteSample);
        keyer.Reshape(figureRect(-0.2, 0.62, -0.1, 0.97));
        keyer.Reshape(figureRect(-0.05, 0.24, 0.05, 0.36));
        fixcoef made = *keyer.GetParameters();
        primcoef(&made);
        return made;
    }();
    return block;
}

int allCores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// Our matte of the portrait, 0 ... 255 a pixel, made once by one band: what every side is held
// against.
std::vector<std::uint8_t> ourMatte(const std::vector<pixeli>& keyed) {
    std::vector<std::uint8_t> matte(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        matte[i] = std::uint8_t(keyed[i].a >> 8);
    return matte;
}

bool keyAlone(const fixcoef& block, std::vector<pixeli>& out) {
    vorn::tKeySources sources;
    sources.width = width(), sources.height = height();
    sources.foreground8 = portrait().picture.argb.data();
    return vorn::keyImage(sources, out.data(), block);
}

fixcoef keyAloneBlock() {
    fixcoef block = key();
    block.flag |= kKeyNoSpill;
    return block;
}

const std::vector<std::uint8_t>& referenceMatte() {
    static const std::vector<std::uint8_t> matte = [] {
        std::vector<pixeli> keyed(std::size_t(width()) * std::size_t(height()));
        const int oldBands = vorn::setKeyingBandCount(1);
        const bool done = keyAlone(keyAloneBlock(), keyed);
        vorn::setKeyingBandCount(oldBands);
        return done ? ourMatte(keyed) : std::vector<std::uint8_t>();
    }();
    return matte;
}

// Mattes agree when few pixels differ by more than a quarter: the keys shape their ramps
// differently where the hair's strands and the figure's edges mix with the backdrop. Such a bound
// cannot tell half a pixel's move, so the mattes must also lie in place: the closest shift of
// theirs onto ours a quarter of a pixel at most (moved by half a pixel, it answers half).
constexpr int kMatteTolerance = 64;
constexpr double kMostDiffering = 0.01;

std::string checkMatte(const std::string& side, const std::vector<std::uint8_t>& matte) {
    if (bench::smoke())
        return {};
    std::ostringstream text;
    const double differing = bench::shareDiffering(referenceMatte(), matte, kMatteTolerance);
    const bench::tQuarterShift shift = bench::closestShift(referenceMatte(), matte, width(), height());
    if (differing > kMostDiffering)
        text << side << "'s matte differs from ours in " << differing * 100 << " % of the pixels, more than "
             << kMostDiffering * 100;
    else if (std::abs(shift.x) > 1 || std::abs(shift.y) > 1)
        text << side << "'s matte lies " << shift.x / 4.0 << ", " << shift.y / 4.0 << " pixels off ours";
    return text.str();
}

void oursKey(benchmark::State& state, int threads) {
    MPJobs_Init();
    const int oldBands = vorn::setKeyingBandCount(threads);
    const fixcoef block = keyAloneBlock();
    std::vector<pixeli> keyed(std::size_t(width()) * std::size_t(height()));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = keyAlone(block, keyed);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!done) {
            state.SkipWithError("keying failed");
            break;
        }
    }
    vorn::setKeyingBandCount(oldBands);
    if (const std::string problem = checkMatte("ours", ourMatte(keyed)); !problem.empty())
        state.SkipWithError(problem.c_str());
}

// The portrait in YUV 4:4:4 with alpha, as ffmpeg's chromakey takes it: limited range, BT.601,
// the conversion ffmpeg makes of the key colour. Made once, outside every timing.
const std::vector<std::vector<std::uint8_t>>& yuvaPlanes() {
    static const std::vector<std::vector<std::uint8_t>> planes = [] {
        const std::size_t count = std::size_t(width()) * std::size_t(height());
        std::vector<std::vector<std::uint8_t>> p(4, std::vector<std::uint8_t>(count));
        const std::vector<std::uint8_t>& argb = portrait().picture.argb;
        for (std::size_t i = 0; i < count; ++i) {
            const double r = argb[i * 4 + 1], g = argb[i * 4 + 2], b = argb[i * 4 + 3];
            p[0][i] = std::uint8_t(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
            p[1][i] = std::uint8_t(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
            p[2][i] = std::uint8_t(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
            p[3][i] = 255;
        }
        return p;
    }();
    return planes;
}

// ffmpeg's keys, each with its distance from the key colour, a clear core and a linear blend.
// colorkey: the distance in RGB, on the same ARGB pixels as ours; the backdrop lies within
// 0.21 of the key colour (the shadow in the dark corners the farthest), the figure's darkest
// colours, the jacket and the hair, 0.3 away. chromakey: the distance in U and V, averaged over
// the pixel's 3 x 3 neighbours (more work a pixel than ours), on YUV 4:4:4; the backdrop lies
// within 0.075, the figure's greys 0.157 away.
enum class tFfmpegKey { colorkey, chromakey };

const char* roleOf(tFfmpegKey which) {
    return which == tFfmpegKey::colorkey ? "ffmpeg_colorkey" : "ffmpeg_chromakey_yuv_3x3";
}

bench::peers::CFfmpegKeyer ffmpegKeyer(tFfmpegKey which, int threads) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "0x%02X%02X%02X", bench::kGreenScreen[0], bench::kGreenScreen[1],
                  bench::kGreenScreen[2]);
    if (which == tFfmpegKey::colorkey) {
        bench::peers::CFfmpegKeyer keyer(std::string("colorkey=") + colour + ":0.22:0.08", "argb", width(), height(),
                                         threads);
        keyer.setSource({portrait().picture.argb.data()});
        return keyer;
    }
    bench::peers::CFfmpegKeyer keyer(std::string("chromakey=") + colour + ":0.09:0.05", "yuva444p", width(), height(),
                                     threads);
    const auto& planes = yuvaPlanes();
    keyer.setSource({planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data()});
    return keyer;
}

void ffmpegKey(benchmark::State& state, tFfmpegKey which, int threads) {
    bench::peers::CFfmpegKeyer keyer = ffmpegKeyer(which, threads);
    double seconds = 0;
    if (!keyer.key(seconds)) { // once untimed, as ours keys the same picture again
        state.SkipWithError(keyer.error().c_str());
        return;
    }
    for (auto _ : state) {
        const bool done = keyer.key(seconds);
        state.SetIterationTime(seconds);
        if (!done) {
            state.SkipWithError(keyer.error().c_str());
            return;
        }
    }
    if (const std::string problem = checkMatte(roleOf(which), keyer.alpha()); !problem.empty())
        state.SkipWithError(problem.c_str());
}

// How a matte keeps the portrait's known figure and clears its known backdrop: the shares of
// the pixels wholly of the figure that stay opaque (at least 95 %), and of those wholly of the
// backdrop that go clear (at most 5 %).
void reportQuality(benchmark::State& state, const std::vector<std::uint8_t>& matte) {
    const std::vector<std::uint8_t>& truth = portrait().matte;
    if (matte.size() != truth.size()) {
        state.SkipWithError("no matte to measure");
        return;
    }
    double figure = 0, opaque = 0, backdrop = 0, clear = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        if (truth[i] == 255)
            ++figure, opaque += matte[i] >= 242;
        else if (truth[i] == 0)
            ++backdrop, clear += matte[i] <= 13;
    }
    state.counters["figure opaque %"] = figure > 0 ? 100 * opaque / figure : 0;
    state.counters["backdrop clear %"] = backdrop > 0 ? 100 * clear / backdrop : 0;
}

void oursQuality(benchmark::State& state) {
    for (auto _ : state)
        reportQuality(state, referenceMatte());
}

void ffmpegQuality(benchmark::State& state, tFfmpegKey which) {
    bench::peers::CFfmpegKeyer keyer = ffmpegKeyer(which, allCores());
    double seconds = 0;
    for (auto _ : state)
        if (!keyer.key(seconds)) {
            state.SkipWithError(keyer.error().c_str());
            return;
        }
    reportQuality(state, keyer.alpha());
}

struct tCase {
    SInt32 flag;
    SInt16 defocus;
};

void oursComposite(benchmark::State& state, tCase c, int threads) {
    MPJobs_Init();
    const int oldBands = vorn::setKeyingBandCount(threads);
    TKeyerMgr2 keyer;
    fixcoef b = key();
    b.flag = c.flag;
    keyer.SetParameters(b);
    keyer.SetFGGWorldPtr(foreground().release());
    keyer.SetBGGWorldPtr(background().release());
    vorn::tOwnedOffscreen out = background();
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
}

void bytesPerPixel(benchmark::State& state) {
    for (auto _ : state) {
        TKeyerMgr2 keyer;
        keyer.SetFGGWorldPtr(foreground().release());
        keyer.SetBGGWorldPtr(background().release());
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

std::string coresName(int threads) { return threads == 1 ? "1core" : "allcores"; }

void registerAll() {
    for (int threads : {1, allCores()}) {
        const std::string name = "chromakey_key_" + coresName(threads);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), oursKey, threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (tFfmpegKey which : {tFfmpegKey::colorkey, tFfmpegKey::chromakey})
            benchmark::RegisterBenchmark((name + "/" + roleOf(which)).c_str(), ffmpegKey, which, threads)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("chromakey_quality", oursQuality)->Iterations(1);
    for (tFfmpegKey which : {tFfmpegKey::colorkey, tFfmpegKey::chromakey})
        benchmark::RegisterBenchmark((std::string("chromakey_quality_") + roleOf(which)).c_str(), ffmpegQuality, which)
            ->Iterations(1);
    struct Named {
        const char* name;
        tCase c;
    };
    const Named cases[] = {{"nospill", {kKeyNoSpill, 0}}, {"spill", {0, 0}}, {"spill_defocus", {0, 10}}};
    for (const Named& n : cases)
        for (int threads : {1, allCores()})
            benchmark::RegisterBenchmark(
                (std::string("chromakey_composite_") + n.name + "_" + coresName(threads)).c_str(), oursComposite, n.c,
                threads)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("chromakey_bytes_per_pixel", bytesPerPixel)->Iterations(1);
}

const bool registered = (registerAll(), true);

} // namespace
