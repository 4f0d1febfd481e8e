// Colour adjustment of a 24-megapixel (6000 x 4000) offscreen: ours maps the offscreen's own
// pixels through the channel tables in place, in one slice of rows per worker of the job pool;
// the peer "ours_older_rgb_copy" is our older way: copy the image into a packed RGB buffer
// (W x H x 3 bytes), map the buffer byte by byte, copy it back. A third figure gives ours on
// one thread, to tell the gain of working in place from the gain of the pool.

#include "harness/Harness.h"

#include "imaging/ColorAdjust.h"
#include "imaging/Offscreen.h"
#include "imaging/TransformPixels.h"
#include "platform/threads/MPJobs.h"
#include "platform/toolbox/Memory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr myImageColorAdjustInfo kValues{12, -7, 20, 4, -3, -10};

class CImage {
public:
    CImage() {
        const Rect bounds{0, 0, SInt16(bench::inputSize(4000, 40)), SInt16(bench::inputSize(6000, 60))};
        fWorld = myNewGWorld(&bounds);
        if (!fWorld)
            return;
        std::uint32_t state = 0x2545F491;
        withView([&](const vorn::tPixelView& view) {
            for (int y = 0; y < view.height; ++y)
                for (UInt8* p = view.row(y); p < view.row(y) + view.width * 4; ++p) {
                    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
                    *p = UInt8(state >> 24);
                }
        });
    }
    ~CImage() { myDisposeGWorld(fWorld); }
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    GWorldPtr world() const { return fWorld; }

    template <typename F> bool withView(F&& f) const {
        theGworldInfoStruct info;
        info.gworld = fWorld;
        if (!getMyGworldInfo(&info))
            return false;
        f(vorn::tPixelView{reinterpret_cast<UInt8*>(info.baseAddr), info.rowBytes, info.width, info.height});
        mySetPixelsState(info.pixMap, info.pixState);
        return true;
    }

    bool sameColoursAs(const CImage& other) const {
        bool same = true;
        withView([&](const vorn::tPixelView& a) {
            other.withView([&](const vorn::tPixelView& b) {
                for (int y = 0; y < a.height && same; ++y)
                    for (int x = 0; x < a.width * 4 && same; ++x)
                        same = a.row(y)[x] == b.row(y)[x];
            });
        });
        return same;
    }

private:
    GWorldPtr fWorld = nullptr;
};

// The older way: the whole image through a packed RGB buffer and back.
bool adjustThroughRGBCopy(const CImage& image, const myImageColorAdjustInfo& v) {
    bool done = false;
    image.withView([&](const vorn::tPixelView& view) {
        Handle buffer = NewHandle(std::size_t(view.width) * std::size_t(view.height) * 3);
        if (!buffer)
            return;
        vorn::packPixelsAsRGB(view, reinterpret_cast<UInt8*>(*buffer));
        done = upd2500ColorAdjustRGBHandle(buffer, v.red, v.green, v.blue, v.dark, v.light, v.gamma) == 0;
        vorn::unpackRGBToPixels(reinterpret_cast<const UInt8*>(*buffer), view);
        DisposeHandle(buffer);
    });
    return done;
}

// Empty when both ways give the same image.
const std::string& problem() {
    static const std::string text = [] {
        if (MPJobs_Init() != noErr)
            return std::string("the job pool did not start");
        CImage inPlace, copied;
        if (!inPlace.world() || !copied.world())
            return std::string("the offscreens could not be made");
        if (!ApplyColorSettingsToOffscreen(inPlace.world(), kValues, inPlace.world()))
            return std::string("the adjustment in place failed");
        if (!adjustThroughRGBCopy(copied, kValues))
            return std::string("the adjustment through the RGB buffer failed");
        if (!inPlace.sameColoursAs(copied))
            return std::string("the two ways give different images");
        return std::string();
    }();
    return text;
}

bool usable(benchmark::State& state) {
    if (problem().empty())
        return true;
    state.SkipWithError(problem().c_str());
    return false;
}

void oursInPlace(benchmark::State& state) {
    if (!usable(state))
        return;
    const CImage image;
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyColorSettingsToOffscreen(image.world(), kValues, image.world()));
}

void oursInPlaceOneThread(benchmark::State& state) {
    if (!usable(state))
        return;
    const CImage image;
    MPJobs_Stop();
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyColorSettingsToOffscreen(image.world(), kValues, image.world()));
    MPJobs_Init();
}

void peerRGBCopy(benchmark::State& state) {
    if (!usable(state))
        return;
    const CImage image;
    for (auto _ : state)
        benchmark::DoNotOptimize(adjustThroughRGBCopy(image, kValues));
}

} // namespace

BENCHMARK(oursInPlace)->Name("color_adjust_24mp/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(peerRGBCopy)->Name("color_adjust_24mp/ours_older_rgb_copy")->Unit(benchmark::kMillisecond);
BENCHMARK(oursInPlaceOneThread)->Name("color_adjust_24mp_one_thread")->Unit(benchmark::kMillisecond);
