// A 5x5 box blur of a 4000x3000 RGBA image, its rows cut into one slice per worker of the
// processor job pool, against the same loop on one thread and against the fixed split into
// two halves that the image code used to make. No std::execution::par peer:
// without TBB, libstdc++ runs the parallel policies serially, so it would measure nothing new.

#include "harness/Harness.h"

#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Rows or columns taken on each side of the centre: 2 * 2 + 1 = 5, so a full window holds 25
// pixels.
constexpr int kRadius = 2;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 4 bytes per pixel, rows without padding
};

// Filled once from a fixed seed, then only read, so the blurs can share it across threads without
// locking.
const Image& source() {
    static const Image image = [] {
        Image i;
        i.width = int(bench::inputSize(4000, 64));
        i.height = int(bench::inputSize(3000, 48));
        i.pixels.resize(std::size_t(i.width) * i.height * 4);
        std::uint32_t state = 0x2545F491;
        for (std::uint8_t& byte : i.pixels) {
            // A xorshift step. The state must start nonzero, since zero would map to itself and
            // leave the image black.
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            byte = std::uint8_t(state >> 24);
        }
        return i;
    }();
    return image;
}

// Output rows `first` to `end` - 1; the window is clamped at the image's edges.
void blurRows(const Image& in, std::uint8_t* out, int first, int end) {
    const std::size_t rowBytes = std::size_t(in.width) * 4;
    for (int y = first; y < end; ++y) {
        const int top = std::max(0, y - kRadius);
        const int bottom = std::min(in.height - 1, y + kRadius);
        for (int x = 0; x < in.width; ++x) {
            const int left = std::max(0, x - kRadius);
            const int right = std::min(in.width - 1, x + kRadius);
            // Clamping shrinks the window instead of repeating edge pixels, so the divisor varies:
            // at the top left corner rows 0 to 2 and columns 0 to 2 give 9, in the interior it is
            // 25.
            const unsigned count = unsigned((bottom - top + 1) * (right - left + 1));
            for (int c = 0; c < 4; ++c) {
                // At most 25 * 255 = 6375, far inside the range of unsigned. The division below
                // truncates.
                unsigned sum = 0;
                for (int yy = top; yy <= bottom; ++yy) {
                    const std::uint8_t* row = in.pixels.data() + rowBytes * std::size_t(yy);
                    for (int xx = left; xx <= right; ++xx)
                        sum += row[std::size_t(xx) * 4 + c];
                }
                // Writes stay within rows first to end - 1 while neighbouring rows are read from
                // the separate input. Disjoint ranges can therefore run at the same time, and the
                // result does not depend on where the rows are cut. Blurring in place would break
                // both.
                out[rowBytes * std::size_t(y) + std::size_t(x) * 4 + c] = std::uint8_t(sum / count);
            }
        }
    }
}

// Each slice's half-open row range goes straight to blurRows. The lambda holds references to this
// call's arguments.
void blurOnPool(const Image& in, std::uint8_t* out) {
    // blurRows does not throw, so no slice can fail.
    (void)MPJobs_RunSlices(0, in.height, [&](SInt32 first, SInt32 end) { blurRows(in, out, first, end); });
}

// The arguments of one queued job. It borrows the image and the output, so these and the struct
// itself must outlive the job.
struct Half {
    const Image* in;
    std::uint8_t* out;
    int first;
    int end;
};

// Adapts blurRows to the pool's untyped job signature; the second argument is not used.
OSStatus blurHalf(void* half, void*) {
    const Half& h = *static_cast<const Half*>(half);
    blurRows(*h.in, h.out, h.first, h.end);
    return noErr;
}

// With an odd height the bottom half gets the extra row: 5 rows split into 0 to 1 and 2 to 4.
bool blurInTwoHalves(const Image& in, std::uint8_t* out) {
    Half top{&in, out, 0, in.height / 2};
    Half bottom{&in, out, in.height / 2, in.height};
    // If the first submission fails, the second is not tried.
    const bool queued =
        MPJobs_Submit(&blurHalf, &top, nullptr) == noErr && MPJobs_Submit(&blurHalf, &bottom, nullptr) == noErr;
    // The wait comes before the test of queued. In the other order a failed second submission
    // would skip the wait and return while the first job may still be using top on this stack
    // frame.
    return MPJobs_Wait() == noErr && queued;
}

// Empty when the pool and the single thread give the same image.
const std::string& problem() {
    // Runs once and keeps its text, so the benchmarks share one check. The pool is started here,
    // before anything is handed to it.
    static const std::string text = [] {
        if (MPJobs_Init() != noErr)
            return std::string("the job pool did not start");
        const Image& in = source();
        std::vector<std::uint8_t> pooled(in.pixels.size()), halves(in.pixels.size()), single(in.pixels.size());
        blurOnPool(in, pooled.data());
        blurRows(in, single.data(), 0, in.height);
        if (!blurInTwoHalves(in, halves.data()))
            return std::string("the two halves could not be queued");
        // Exact equality is a fair test because the blur uses integers only: there is no rounding
        // that could vary with the split.
        if (pooled != single || halves != single)
            return std::string("the split blurs differ from the single-threaded one");
        return std::string();
    }();
    return text;
}

// Called before the timed loop, so the first benchmark's check stays out of its figure. On false
// the caller must return at once, as the state is already marked skipped.
bool usable(benchmark::State& state) {
    if (problem().empty())
        return true;
    state.SkipWithError(problem().c_str());
    return false;
}

void oursBoxBlur(benchmark::State& state) {
    if (!usable(state))
        return;
    const Image& in = source();
    // Allocated once outside the loop, so allocation is not timed.
    std::vector<std::uint8_t> out(in.pixels.size());
    for (auto _ : state) {
        blurOnPool(in, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["slices"] = double(MPJobs_WorkerCount());
    // Counts the image's size once per pass, not the up to 25 reads behind each output byte.
    state.SetBytesProcessed(state.iterations() * std::int64_t(in.pixels.size()));
}

void singleThreadBoxBlur(benchmark::State& state) {
    if (!usable(state))
        return;
    const Image& in = source();
    std::vector<std::uint8_t> out(in.pixels.size());
    for (auto _ : state) {
        blurRows(in, out.data(), 0, in.height);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(in.pixels.size()));
}

void twoHalvesBoxBlur(benchmark::State& state) {
    if (!usable(state))
        return;
    const Image& in = source();
    std::vector<std::uint8_t> out(in.pixels.size());
    for (auto _ : state) {
        if (!blurInTwoHalves(in, out.data())) {
            // After an error is reported the loop must be left by hand, hence the break.
            state.SkipWithError("the two halves could not be queued");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(in.pixels.size()));
}

} // namespace

// Wall time is used because the processor time of the calling thread would miss work done on the
// pool's threads. The single-threaded line uses it too, so the three figures compare directly.
BENCHMARK(oursBoxBlur)->Name("box_blur_rows/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(singleThreadBoxBlur)->Name("box_blur_rows/ours_one_thread")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(twoHalvesBoxBlur)->Name("box_blur_rows/ours_older_two_halves")->UseRealTime()->Unit(benchmark::kMillisecond);
