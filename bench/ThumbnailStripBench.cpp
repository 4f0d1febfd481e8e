// Scrolling the thumbnail strip through a sitting of 1,000 pictures (the harness's photo-like
// picture, 1600 x 1200, JPEG quality 90), a page of 16 slots at a time, each slot's picture read
// at the medium slot's size (105 x 79) as the strip reads it off the event thread:
//   thumbnail_strip_scroll_cached  every page from the thumbnail cache files (the strip's usual
//                                  case once a sitting was shown): pages and thumbnails a second
//   thumbnail_strip_scroll_first   the same pages read for the first time, each picture decoded
//                                  reduced and its cache file written
// Figures without a peer.

#include "harness/Harness.h"
#include "harness/PhotoLikePicture.h"
#include "harness/WorkFolder.h"

#include "platform/codecs/ImageWriters.h"
#include "platform/graphics/OffscreenImage.h"
#include "review/ThumbnailPictures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSlotsPerPage = 16;
constexpr Point kSlotSize{79, 105};

// The sitting's files, made once for the run: one picture written, the others copies of it
// under their own names (each has its own cache file).
class CThumbnailSitting {
public:
    CThumbnailSitting() : fFolder("vorn-thumbnail-bench") {
        if (fFolder.path().empty())
            throw std::runtime_error("no work folder");
        const int count = int(bench::inputSize(1000, 20));
        const bench::tPixels picture =
            bench::photoLikePicture(int(bench::inputSize(1600, 120)), int(bench::inputSize(1200, 90)));
        const vorn::tImageRows rows{picture.argb.data(), std::ptrdiff_t(picture.width) * 4, picture.width,
                                    picture.height};
        vorn::tWriteOptions quality90;
        quality90.jpegQuality = 922;
        const fs::path sitting = fFolder.path() / "sitting";
        fs::create_directories(sitting);
        const fs::path first = sitting / "IMG_0001.jpg";
        if (!vorn::writeImageFile(first, vorn::tWriteFormat::jpeg, rows, quality90))
            throw std::runtime_error("cannot write " + first.string());
        fFiles.push_back(first);
        for (int n = 2; n <= count; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.jpg", n);
            fs::copy_file(first, sitting / name);
            fFiles.push_back(sitting / name);
        }
    }

    const std::vector<fs::path>& Files() const { return fFiles; }
    fs::path CacheFolder(const std::string& name) const { return fFolder.path() / name; }

private:
    bench::CWorkFolder fFolder;
    std::vector<fs::path> fFiles;
};

CThumbnailSitting& sitting() {
    static CThumbnailSitting made;
    return made;
}

// Every page of the sitting once, slot by slot, as the strip loads them; false when a picture
// could not be read.
bool scrollThroughAll(const std::vector<fs::path>& files, const fs::path& cache) {
    for (const fs::path& file : files) {
        vorn::tOwnedOffscreen read = loadThumbnailPicture(file, 0, kSlotSize, cache);
        if (!read)
            return false;
        benchmark::DoNotOptimize(offscreenToImage(read.get()).copy());
    }
    return true;
}

void countPages(benchmark::State& state, size_t files) {
    const double pages = double((files + kSlotsPerPage - 1) / kSlotsPerPage) * double(state.iterations());
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["thumbnails/s"] =
        benchmark::Counter(double(files) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void scrollCached(benchmark::State& state) {
    const CThumbnailSitting& made = sitting();
    const fs::path cache = made.CacheFolder("cache-kept");
    fs::create_directories(cache);
    if (!scrollThroughAll(made.Files(), cache)) { // fills the cache
        state.SkipWithError("a thumbnail could not be read");
        return;
    }
    for (auto _ : state)
        if (!scrollThroughAll(made.Files(), cache)) {
            state.SkipWithError("a cached thumbnail could not be read");
            return;
        }
    countPages(state, made.Files().size());
}

void scrollFirst(benchmark::State& state) {
    const CThumbnailSitting& made = sitting();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path cache = made.CacheFolder("cache-" + std::to_string(++run));
        fs::create_directories(cache);
        state.ResumeTiming();
        if (!scrollThroughAll(made.Files(), cache)) {
            state.SkipWithError("a thumbnail could not be read");
            return;
        }
        state.PauseTiming();
        fs::remove_all(cache);
        state.ResumeTiming();
    }
    countPages(state, made.Files().size());
}

} // namespace

BENCHMARK(scrollCached)->Name("thumbnail_strip_scroll_cached")->Unit(benchmark::kMillisecond);
BENCHMARK(scrollFirst)->Name("thumbnail_strip_scroll_first")->Unit(benchmark::kMillisecond)->Iterations(2);
