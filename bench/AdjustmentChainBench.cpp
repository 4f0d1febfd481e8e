// The fine image adjustment of a 24-megapixel (6000 x 4000) picture with all ten values away
// from neutral: ours runs the chain in bands on the job pool from one offscreen-like buffer into
// another; the peer is libvips, one operation per step on a packed RGB picture, evaluated by
// its own threads into memory. Both results are checked over the whole picture.

#include "harness/Harness.h"
#include "harness/PhotoLikePicture.h"
#include "harness/PictureCheck.h"
#include "peers/VipsAdjustPeer.h"

#include "imaging/AdjustmentChain.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

const vorn::tImageAdjustments kValues{{1.3, 0.05, 1.2, 0.9, 1.1, 1.05, 0.7, 1.4, 0.3, 0.4}};

const bench::tPixels& picture() {
    static const bench::tPixels made =
        bench::photoLikePicture(int(bench::inputSize(6000, 60)), int(bench::inputSize(4000, 40)));
    return made;
}

vorn::tPixelView viewOf(bench::tPixels& pixels) {
    return {pixels.argb.data(), std::ptrdiff_t(pixels.width) * 4, pixels.width, pixels.height};
}

// Ours with one thread, made once: what both sides are held to.
const bench::tPixels& reference() {
    static const bench::tPixels made = [] {
        bench::tPixels source = picture(), out = picture();
        const bool threaded = gThreaded;
        gThreaded = false;
        (void)vorn::AdjustmentChain(kValues).apply(viewOf(source), viewOf(out));
        gThreaded = threaded;
        return out;
    }();
    return made;
}

// The peer clamps by rounding to whole levels before the gamma, where ours keeps the fraction:
// results differ by a level or two, never in place.
constexpr double kLeastPSNR = 40;

std::string check(const std::string& side, const bench::tPixels& result) {
    if (bench::smoke())
        return {};
    const double quality = bench::psnr(reference(), result);
    if (quality >= kLeastPSNR)
        return {};
    std::ostringstream text;
    text << side << "'s picture is " << quality << " dB from ours, below " << kLeastPSNR;
    return text.str();
}

void ours(benchmark::State& state) {
    (void)MPJobs_Init();
    bench::tPixels source = picture(), out = picture();
    const vorn::AdjustmentChain chain(kValues);
    for (auto _ : state)
        if (!chain.apply(viewOf(source), viewOf(out))) {
            state.SkipWithError("the chain refused the picture");
            return;
        }
    if (const std::string problem = check("ours", out); !problem.empty())
        state.SkipWithError(problem.c_str());
}

void vips(benchmark::State& state) {
    const bench::tPixels& in = picture();
    std::vector<std::uint8_t> rgb(std::size_t(in.width) * std::size_t(in.height) * 3), out;
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + std::size_t(c)] = in.argb[i * 4 + 1 + std::size_t(c)];
    for (auto _ : state)
        if (const std::string problem = bench::peers::vipsAdjust(rgb, in.width, in.height, kValues.values, out);
            !problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    bench::tPixels result = in;
    for (std::size_t i = 0, n = out.size() / 3; i < n && i * 4 + 3 < result.argb.size(); ++i)
        for (int c = 0; c < 3; ++c)
            result.argb[i * 4 + 1 + std::size_t(c)] = out[i * 3 + std::size_t(c)];
    if (const std::string problem = check("vips", result); !problem.empty())
        state.SkipWithError(problem.c_str());
}

} // namespace

BENCHMARK(ours)->Name("adjustment_chain_24mp/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(vips)->Name("adjustment_chain_24mp/vips")->Unit(benchmark::kMillisecond)->UseRealTime();
