// A photo through the whole export path: read a 24-megapixel JPEG (6000 x 4000, made here from
// a synthetic picture by our writer), resize it with Lanczos-3 to 1800 x 1200 and write a JPEG,
// through our code: the reader decodes with DCT scaling just above the target size, the
// resampler runs in bands on every core, the writer streams rows. Peers on the same file:
// libvips (`vips resize`, kernel lanczos3) and ImageMagick (`convert -filter Lanczos -resize`),
// each run as the program, timed from start to end. Lines:
//   jpeg_read_resize_write   ours against vips and ImageMagick
// Each result must be a 1800 x 1200 JPEG; ours must stay within a few levels of vips's on average.

#include "harness/Harness.h"
#include "harness/WorkFolder.h"

#include "imaging/OffscreenDecoding.h"
#include "imaging/Resampling.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/devices/ProgramRunner.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

int sourceWidth() { return int(bench::inputSize(6000, 120)); }
int sourceHeight() { return int(bench::inputSize(4000, 80)); }
int targetWidth() { return int(bench::inputSize(1800, 36)); }
int targetHeight() { return int(bench::inputSize(1200, 24)); }

const fs::path& workFolder() {
    static const bench::CWorkFolder folder("vorn-image-file-bench");
    return folder.path();
}

// The source JPEG, made once: smooth shapes with fine detail, as a photo has.
const fs::path& sourceJPEG() {
    static const fs::path file = [] {
        const int w = sourceWidth(), h = sourceHeight();
        std::vector<UInt8> pixels(std::size_t(w) * std::size_t(h) * 4);
        const double scale = 6000.0 / w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                UInt8* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                const double u = x * scale, v = y * scale;
                p[0] = 0xFF;
                for (int c = 1; c < 4; ++c)
                    p[c] = UInt8(std::clamp(128 + 70 * std::sin(u / (310.0 + 40 * c)) * std::cos(v / 270.0) +
                                                30 * std::sin((u + 2 * v) / (90.0 + 7 * c)),
                                            0.0, 255.0));
            }
        const fs::path path = workFolder() / "source.jpg";
        if (!vorn::writeImageFile(path, vorn::tWriteFormat::jpeg, {pixels.data(), std::ptrdiff_t(w) * 4, w, h}, {}))
            throw std::runtime_error("cannot write the benchmark's source picture " + path.string());
        return path;
    }();
    return file;
}

// Keeps the decoder's reduced size as it comes (no averaging): the resampler does the rest.
class CReducedSink final : public vorn::MImageRowSink {
public:
    void requestSize(const vorn::tImageInfo&, int& minWidth, int& minHeight) override {
        minWidth = targetWidth(), minHeight = targetHeight();
    }
    bool beginImage(int width, int height) override {
        const Rect bounds{0, 0, SInt16(height), SInt16(width)};
        world.reset(myNewGWorld(&bounds));
        return bool(world);
    }
    void putRow(int y, const UInt8* argb) override {
        PixMapHandle pm = GetGWorldPixMap(world.get());
        Rect r;
        GetPortBounds(world.get(), &r);
        std::copy_n(argb, std::size_t(r.right) * 4, GetPixBaseAddr(pm) + std::ptrdiff_t(y) * GetPixRowBytes(pm));
    }
    vorn::tOwnedOffscreen world;
};

bool readResizeWrite(const fs::path& in, const fs::path& out) {
    CReducedSink sink;
    vorn::tImageInfo info;
    if (!vorn::decodeImageFile(in, {}, info, sink) || !sink.world)
        return false;
    const Rect target{0, 0, SInt16(targetHeight()), SInt16(targetWidth())};
    vorn::tOwnedOffscreen small(myNewGWorld(&target));
    Rect source;
    GetPortBounds(sink.world.get(), &source);
    if (!small || !betterResizeGworldToGworld(sink.world.get(), source, small.get(), target, 4, false))
        return false;
    PixMapHandle pm = GetGWorldPixMap(small.get());
    const vorn::tImageRows rows{reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)), GetPixRowBytes(pm), targetWidth(),
                                targetHeight()};
    return bool(vorn::writeImageFile(out, vorn::tWriteFormat::jpeg, rows, {}));
}

// The result must be a JPEG of the target size; its mean level, for comparing the sides.
bool checkResult(const fs::path& file, double& mean) {
    vorn::tDecodedOffscreen decoded = vorn::decodeFileToOffscreen(file, vorn::tImagePart::image, nullptr);
    if (!decoded.result || decoded.info.width != targetWidth() || decoded.info.height != targetHeight())
        return false;
    PixMapHandle pm = GetGWorldPixMap(decoded.world.get());
    double sum = 0;
    for (int y = 0; y < targetHeight(); ++y)
        for (int x = 0; x < targetWidth(); ++x)
            sum += UInt8(GetPixBaseAddr(pm)[std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4 + 2]);
    mean = sum / (double(targetWidth()) * targetHeight());
    return true;
}

double gVipsMean = -1;

void ours(benchmark::State& state) {
    MPJobs_Init();
    const fs::path out = workFolder() / "ours.jpg";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = readResizeWrite(sourceJPEG(), out);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!done) {
            state.SkipWithError("our read-resize-write failed");
            return;
        }
    }
    double mean = 0;
    if (!checkResult(out, mean))
        state.SkipWithError("our result is not a JPEG of the target size");
    else if (gVipsMean >= 0 && std::abs(mean - gVipsMean) > 4)
        state.SkipWithError("our result differs from vips's");
}

void peer(benchmark::State& state, const std::string& name, const std::vector<std::string>& arguments) {
    const fs::path out = workFolder() / (name + ".jpg");
    std::vector<std::string> argv = arguments;
    for (auto& a : argv) {
        if (a == "IN")
            a = sourceJPEG().string();
        else if (a.rfind("OUT", 0) == 0)
            a = out.string() + a.substr(3); // options may follow the name: OUT[Q=75]
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const vorn::tProgramResult ran = vorn::runProgram(argv);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ran.started || ran.exitStatus != 0) {
            state.SkipWithError((name + " did not run (bench/packages.txt): " + ran.errorOutput).c_str());
            return;
        }
    }
    double mean = 0;
    if (!checkResult(out, mean))
        state.SkipWithError((name + "'s result is not a JPEG of the target size").c_str());
    else if (name == "vips")
        gVipsMean = mean;
}

void vips(benchmark::State& state) {
    const double scale = double(targetWidth()) / sourceWidth();
    peer(state, "vips", {"/usr/bin/vips", "resize", "IN", "OUT[Q=75]", std::to_string(scale), "--kernel", "lanczos3"});
}

void imageMagick(benchmark::State& state) {
    const std::string size = std::to_string(targetWidth()) + "x" + std::to_string(targetHeight()) + "!";
    // The real program, not a stand-in that may shadow it on the path.
    peer(state, "imagemagick",
         {"/usr/bin/convert", "IN", "-filter", "Lanczos", "-resize", size, "-quality", "75", "OUT"});
}

BENCHMARK(vips)->Name("jpeg_read_resize_write/vips")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ours)->Name("jpeg_read_resize_write/ours")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(imageMagick)->Name("jpeg_read_resize_write/imagemagick")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
