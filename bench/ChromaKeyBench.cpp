// Chroma keying of a 24-megapixel green-screen portrait (6000 x 4000, the harness's: skin,
// dark-brown hair with fine strands, a dark blue jacket, a sage shirt, an olive scarf, black
// trousers, green spill on the rim, an unevenly lit backdrop with a deep soft shadow), with the
// key an operator makes from the factory block by samples of the backdrop alone: one pick and
// cleaning strokes over both sides, the top and the shadow. On one core and on all. Lines:
//   chromakey_key_<threads>             our key alone (8-bit pixels in, the matte out) against
//                                       ffmpeg's colorkey filter on the same ARGB pixels, and
//                                       its chromakey filter on the picture in YUV 4:4:4, both
//                                       called in process through libavfilter with the same
//                                       number of threads: the filter alone, no program start,
//                                       file or conversion; each side timed from handing the
//                                       pixels in to having the matte, wall time
//   chromakey_key_6mp_<threads>, chromakey_key_processor_6mp_<threads>  our key and colorkey
//                                       on the same portrait made at 3000 x 2000
//   chromakey_key_processor_<threads>   the same two keys, ours and colorkey, each timed by the
//                                       processor time of this whole process (user and system,
//                                       every thread) over the same span as the wall time above
//   chromakey_quality_backdrop_samples  on the same picture: the shares of the portrait's known
//                                       figure our backdrop-sampled key keeps opaque and of its
//                                       known backdrop it clears
//   chromakey_quality_figure_samples    the same of the key with two samples of the figure added
//                                       (the matte tool on the jacket and the face)
//   chromakey_quality_ffmpeg_<filter>   the same of the peers, each with its similarity set from
//                                       the same backdrop samples (the farthest of them from the
//                                       key colour in the filter's own distance) and no blend,
//                                       ffmpeg's default
//   chromakey_quality_dark_backdrop_samples  the same of a darker portrait the key was not tuned
//                                       on (deep brown hair to the shoulders with more and finer
//                                       strands, a charcoal jumper, black trousers from the hips,
//                                       less light, a deeper and wider soft shadow), keyed from
//                                       the same kinds of backdrop samples: the pick, both sides,
//                                       the top and the shadow
//   chromakey_quality_dark_pick_and_sides    the same from the pick and the two side strokes alone
//   chromakey_quality_dark_ffmpeg_colorkey   colorkey on it, its similarity from the samples above
// Each quality line also gives the shares of the figure's hair and trousers kept opaque.
//   chromakey_composite_<case>_<threads>  ours alone, doing more than a key: the composite over
//                                       a background, with spill suppression and matte defocus
//                                       as the case says
//   chromakey_bytes_per_pixel           what our keyer holds per pixel, at its peak
// Our matte must be the same in one band and in many.

#include "harness/GreenScreenPortrait.h"
#include "harness/Harness.h"
#include "harness/PixelsOffscreen.h"
#include "harness/ProcessMeasures.h"
#include "peers/FfmpegKeyer.h"

#include "chromakey/ImageKeying.h"
#include "chromakey/KeyerManager.h"
#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingBlur.h"
#include "chromakey/KeyingGeometry.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// The portrait a line keys: the first, the same made at half the sides (the 6-megapixel lines),
// or the darker one.
enum class tPortrait { first, firstSixMegapixels, dark };
tPortrait gPortrait = tPortrait::first;

int width() { return int(bench::inputSize(gPortrait == tPortrait::firstSixMegapixels ? 3000 : 6000, 120)); }
int height() { return int(bench::inputSize(gPortrait == tPortrait::firstSixMegapixels ? 2000 : 4000, 80)); }

// What `make` gives, made once for each portrait.
template <class Make> const auto& forPortrait(Make make) {
    static std::optional<decltype(make())> made[3];
    auto& mine = made[int(gPortrait)];
    if (!mine)
        mine.emplace(make());
    return *mine;
}

const bench::tKeyTestPicture& portrait() {
    return forPortrait([] {
        return gPortrait == tPortrait::dark ? bench::darkGreenScreenPortrait(width(), height())
                                            : bench::greenScreenPortrait(width(), height());
    });
}

// Runs a line on another portrait than the first.
template <class Line> auto onPortrait(tPortrait which, Line line) {
    return [which, line](benchmark::State& state, auto... arguments) {
        gPortrait = which;
        line(state, arguments...);
        gPortrait = tPortrait::first;
    };
}

vorn::tOwnedOffscreen foreground() { return bench::offscreenOf(portrait().picture); }
vorn::tOwnedOffscreen background() {
    return bench::offscreenOf(forPortrait([] { return bench::photoLikePicture(width(), height()); }));
}

Rect sampleRect(double left, double top, double right, double bottom) {
    return Rect{SInt16(top * height()), SInt16(left * width()), SInt16(bottom * height()), SInt16(right * width())};
}

// Where the operator picks the backdrop and the strokes that clean it: both sides, then the
// top and the figure's shadow, which falls right of the trousers (they reach 0.21 of the height
// from the middle; the first portrait's shadow 0.04 farther, the darker one's 0.06 and spread
// over 0.03 more).
struct tPick {
    SInt16 x, y;
};
tPick backdropPick() { return {SInt16(width() / 8), SInt16(height() / 2)}; }
std::vector<Rect> sideStrokes() { return {sampleRect(0.01, 0.01, 0.22, 0.99), sampleRect(0.78, 0.01, 0.99, 0.99)}; }
std::vector<Rect> backdropStrokes() {
    const double unit = double(height()) / width();
    const double shadowRight = gPortrait == tPortrait::dark ? 0.29 : 0.245;
    std::vector<Rect> strokes = sideStrokes();
    strokes.push_back(sampleRect(0.3, 0.01, 0.7, 0.05));
    strokes.push_back(sampleRect(0.5 + 0.215 * unit, 0.85, 0.5 + shadowRight * unit, 0.97));
    return strokes;
}

// The samples a key is made from: the pick and every backdrop stroke, the pick and the two side
// strokes alone, or every backdrop stroke and two samples of the figure.
enum class tSamples { backdrop, pickAndSides, backdropAndFigure };

// The key, made once as an operator makes it from the factory block: the backdrop picked beside
// the figure, then cleaned over the strokes; with figure samples, the matte tool then marks the
// jacket's lit side and the face.
fixcoef makeKey(tSamples samples) {
    TKeyerMgr2 keyer;
    keyer.SetFGGWorldPtr(foreground().release());
    keyer.SetBGGWorldPtr(background().release());
    if (keyer.InitializeNew() != 0)
        throw std::runtime_error("the keyer could not take the benchmark's pictures");
    keyer.SetOperationMode(kKeySelectBackground);
    keyer.Reshape(backdropPick().x, backdropPick().y, true);
    keyer.SetOperationMode(kKeyCleanBackground);
    for (const Rect& stroke : samples == tSamples::pickAndSides ? sideStrokes() : backdropStrokes())
        keyer.Reshape(stroke);
    if (samples == tSamples::backdropAndFigure) {
        // In units of the height from the middle.
        const auto figureRect = [](double left, double top, double right, double bottom) {
            const double unit = double(height()) / width();
            return sampleRect(0.5 + left * unit, top, 0.5 + right * unit, bottom);
        };
        keyer.SetOperationMode(kKeyMatteSample);
        keyer.Reshape(figureRect(-0.2, 0.62, -0.1, 0.8));
        keyer.Reshape(figureRect(-0.05, 0.24, 0.05, 0.36));
    }
    fixcoef made = *keyer.GetParameters();
    primcoef(&made);
    return made;
}

const fixcoef& key() { return forPortrait([] { return makeKey(tSamples::backdrop); }); }

// The pixels the operator's pick and strokes sample, as the keyer samples a stroke: at most
// 32,768 points each, spread evenly. Red, green, blue.
std::vector<std::array<std::uint8_t, 3>> backdropSamples() {
    std::vector<std::array<std::uint8_t, 3>> samples;
    const auto take = [&samples](long x, long y) {
        const std::uint8_t* p = portrait().picture.at(int(x), int(y));
        samples.push_back({p[1], p[2], p[3]});
    };
    take(backdropPick().x, backdropPick().y);
    for (const Rect& r : backdropStrokes()) {
        const long n = long(r.right - r.left) * long(r.bottom - r.top);
        const long step = n > 32768 ? n / 32768 + 1 : 1;
        for (long x = std::max<long>(r.left, 0); x <= std::min<long>(r.right, width() - 1); x += step)
            for (long y = std::max<long>(r.top, 0); y <= std::min<long>(r.bottom, height() - 1); y += step)
                take(x, y);
    }
    return samples;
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

// Our matte of the portrait with a block, made by one band.
std::vector<std::uint8_t> oneBandMatte(fixcoef block) {
    block.flag |= kKeyNoSpill;
    std::vector<pixeli> keyed(std::size_t(width()) * std::size_t(height()));
    const int oldBands = vorn::setKeyingBandCount(1);
    const bool done = keyAlone(block, keyed);
    vorn::setKeyingBandCount(oldBands);
    return done ? ourMatte(keyed) : std::vector<std::uint8_t>();
}

const std::vector<std::uint8_t>& referenceMatte() { return forPortrait([] { return oneBandMatte(key()); }); }

// The bands split the rows only: the matte of many is the matte of one.
std::string checkMatte(const std::vector<std::uint8_t>& matte) {
    if (matte != referenceMatte())
        return "our matte in bands differs from our matte in one band";
    return {};
}

// Our key, each pass timed by `seconds` (the wall clock or the processor's).
template <typename Clock> void oursKeyTimed(benchmark::State& state, int threads, Clock seconds) {
    MPJobs_Init();
    const int oldBands = vorn::setKeyingBandCount(threads);
    const fixcoef block = keyAloneBlock();
    std::vector<pixeli> keyed(std::size_t(width()) * std::size_t(height()));
    for (auto _ : state) {
        const double start = seconds();
        const bool done = keyAlone(block, keyed);
        state.SetIterationTime(seconds() - start);
        if (!done) {
            state.SkipWithError("keying failed");
            break;
        }
    }
    vorn::setKeyingBandCount(oldBands);
    if (const std::string problem = checkMatte(ourMatte(keyed)); !problem.empty())
        state.SkipWithError(problem.c_str());
}

void oursKey(benchmark::State& state, int threads) {
    oursKeyTimed(state, threads, [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
}

// The portrait in YUV 4:4:4 with alpha, as ffmpeg's chromakey takes it: limited range, BT.601,
// the conversion ffmpeg makes of the key colour. Made once, outside every timing.
const std::vector<std::vector<std::uint8_t>>& yuvaPlanes() {
    return forPortrait([] {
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
    });
}

// ffmpeg's keys, each with its distance from the key colour, a clear core up to the similarity
// and, without a blend, opaque beyond it. colorkey: the distance in RGB, on the same ARGB pixels
// as ours. chromakey: the distance in U and V, averaged over the pixel's 3 x 3 neighbours (more
// work a pixel than ours), on YUV 4:4:4. Each takes the picked pixel as its key colour and, as
// its similarity, the distance of the farthest backdrop sample from it, as ours is made from
// those samples.
enum class tFfmpegKey { colorkey, chromakey };

const char* roleOf(tFfmpegKey which) {
    return which == tFfmpegKey::colorkey ? "ffmpeg_colorkey" : "ffmpeg_chromakey_yuv_3x3";
}

std::array<std::uint8_t, 3> pickedColour() {
    const std::uint8_t* p = portrait().picture.at(backdropPick().x, backdropPick().y);
    return {p[1], p[2], p[3]};
}

// colorkey's distance of a colour from the key colour.
double colorkeyDistance(const std::array<std::uint8_t, 3>& c, const std::array<std::uint8_t, 3>& key) {
    const double dr = c[0] - key[0], dg = c[1] - key[1], db = c[2] - key[2];
    return std::sqrt((dr * dr + dg * dg + db * db) / (255.0 * 255.0 * 3.0));
}

// The U and V the portrait's planes hold for a colour (limited range, BT.601), and those
// chromakey makes of its key colour (its own fixed-point, full-range formula).
std::array<int, 2> pictureUV(const std::array<std::uint8_t, 3>& c) {
    const double r = c[0], g = c[1], b = c[2];
    return {int(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255)),
            int(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255))};
}
std::array<int, 2> chromakeyKeyUV(const std::array<std::uint8_t, 3>& c) {
    const auto fix = [](double v) { return int(v * (1 << 10) + 0.5); };
    const int r = c[0], g = c[1], b = c[2];
    return {((-fix(0.16874) * r - fix(0.33126) * g + fix(0.5) * b + (1 << 9) - 1) >> 10) + 128,
            ((fix(0.5) * r - fix(0.41869) * g - fix(0.08131) * b + (1 << 9) - 1) >> 10) + 128};
}
double chromakeyDistance(const std::array<std::uint8_t, 3>& c, const std::array<int, 2>& keyUV) {
    const std::array<int, 2> uv = pictureUV(c);
    const double du = uv[0] - keyUV[0], dv = uv[1] - keyUV[1];
    return std::sqrt((du * du + dv * dv) / (255.0 * 255.0 * 2));
}

double similarityFromSamples(tFfmpegKey which) {
    const std::array<std::uint8_t, 3> key = pickedColour();
    double farthest = 0.00001; // the filters' least
    for (const auto& c : backdropSamples())
        farthest = std::max(farthest, which == tFfmpegKey::colorkey ? colorkeyDistance(c, key)
                                                                     : chromakeyDistance(c, chromakeyKeyUV(key)));
    return farthest;
}

bench::peers::CFfmpegKeyer ffmpegKeyer(tFfmpegKey which, int threads) {
    const std::array<double, 2> similarity = forPortrait([] {
        return std::array<double, 2>{similarityFromSamples(tFfmpegKey::colorkey),
                                     similarityFromSamples(tFfmpegKey::chromakey)};
    });
    const std::array<std::uint8_t, 3> key = pickedColour();
    char options[64];
    std::snprintf(options, sizeof options, "=0x%02X%02X%02X:%.6f:0", key[0], key[1], key[2],
                  similarity[which == tFfmpegKey::colorkey ? 0 : 1]);
    if (which == tFfmpegKey::colorkey) {
        bench::peers::CFfmpegKeyer keyer(std::string("colorkey") + options, "argb", width(), height(), threads);
        keyer.setSource({portrait().picture.argb.data()});
        return keyer;
    }
    bench::peers::CFfmpegKeyer keyer(std::string("chromakey") + options, "yuva444p", width(), height(), threads);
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
}

// Our key and colorkey timed by processor time: what each costs the machine, whatever other
// programs run beside it.
void oursKeyProcessor(benchmark::State& state, int threads) {
    oursKeyTimed(state, threads, [] { return bench::processorSeconds(); });
}

void colorkeyProcessor(benchmark::State& state, int threads) {
    bench::peers::CFfmpegKeyer keyer = ffmpegKeyer(tFfmpegKey::colorkey, threads);
    double seconds = 0;
    if (!keyer.key(seconds)) {
        state.SkipWithError(keyer.error().c_str());
        return;
    }
    for (auto _ : state) {
        const bool done = keyer.key(seconds);
        state.SetIterationTime(keyer.lastProcessorSeconds());
        if (!done) {
            state.SkipWithError(keyer.error().c_str());
            return;
        }
    }
}

// How a matte keeps the portrait's known figure and clears its known backdrop: the shares of
// the pixels wholly of the figure that stay opaque (at least 95 %), of those wholly of its hair
// and of its trousers alike, and of those wholly of the backdrop that go clear (at most 5 %).
void reportQuality(benchmark::State& state, const std::vector<std::uint8_t>& matte) {
    const std::vector<std::uint8_t>& truth = portrait().matte;
    const std::vector<bench::tPortraitPart>& parts = portrait().parts;
    if (matte.size() != truth.size()) {
        state.SkipWithError("no matte to measure");
        return;
    }
    struct tShare {
        double of = 0, kept = 0;
        void add(bool in) { ++of, kept += in; }
        double percent() const { return of > 0 ? 100 * kept / of : 0; }
    };
    tShare figure, hair, trousers, backdrop;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        if (truth[i] == 255) {
            const bool opaque = matte[i] >= 242;
            figure.add(opaque);
            if (parts[i] == bench::tPortraitPart::hair)
                hair.add(opaque);
            else if (parts[i] == bench::tPortraitPart::trousers)
                trousers.add(opaque);
        } else if (truth[i] == 0)
            backdrop.add(matte[i] <= 13);
    }
    state.counters["figure opaque %"] = figure.percent();
    state.counters["hair opaque %"] = hair.percent();
    state.counters["trousers opaque %"] = trousers.percent();
    state.counters["backdrop clear %"] = backdrop.percent();
}

void oursQuality(benchmark::State& state, tSamples samples) {
    for (auto _ : state)
        reportQuality(state, samples == tSamples::backdrop ? referenceMatte() : oneBandMatte(makeKey(samples)));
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
    for (int threads : {1, allCores()}) {
        const std::string name = "chromakey_key_processor_" + coresName(threads);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), oursKeyProcessor, threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/ffmpeg_colorkey").c_str(), colorkeyProcessor, threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The same keys at 6 megapixels, where the key's fixed costs weigh more.
    const auto sixMegapixels = [](auto line) { return onPortrait(tPortrait::firstSixMegapixels, line); };
    for (int threads : {1, allCores()}) {
        const std::string name = "chromakey_key_6mp_" + coresName(threads);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), sixMegapixels(oursKey), threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/ffmpeg_colorkey").c_str(),
                                     sixMegapixels([](benchmark::State& state, int t) {
                                         ffmpegKey(state, tFfmpegKey::colorkey, t);
                                     }),
                                     threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        const std::string processor = "chromakey_key_processor_6mp_" + coresName(threads);
        benchmark::RegisterBenchmark((processor + "/ours").c_str(), sixMegapixels(oursKeyProcessor), threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((processor + "/ffmpeg_colorkey").c_str(), sixMegapixels(colorkeyProcessor),
                                     threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("chromakey_quality_backdrop_samples", oursQuality, tSamples::backdrop)->Iterations(1);
    benchmark::RegisterBenchmark("chromakey_quality_figure_samples", oursQuality, tSamples::backdropAndFigure)
        ->Iterations(1);
    for (tFfmpegKey which : {tFfmpegKey::colorkey, tFfmpegKey::chromakey})
        benchmark::RegisterBenchmark((std::string("chromakey_quality_") + roleOf(which)).c_str(), ffmpegQuality, which)
            ->Iterations(1);
    benchmark::RegisterBenchmark("chromakey_quality_dark_backdrop_samples", onPortrait(tPortrait::dark, oursQuality),
                                 tSamples::backdrop)
        ->Iterations(1);
    benchmark::RegisterBenchmark("chromakey_quality_dark_pick_and_sides", onPortrait(tPortrait::dark, oursQuality),
                                 tSamples::pickAndSides)
        ->Iterations(1);
    benchmark::RegisterBenchmark("chromakey_quality_dark_ffmpeg_colorkey", onPortrait(tPortrait::dark, ffmpegQuality),
                                 tFfmpegKey::colorkey)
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
