// A photo through the whole export path: read a 24-megapixel JPEG (6000 x 4000, the harness's
// photo-like picture written at quality 90), resize it with Lanczos-3 to 1800 x 1200 and write
// a JPEG of quality 75. Lines:
//   jpeg_read_resize_write_reduced  each side decodes reduced by its own means: ours by DCT
//                                   scaling just above the target, vips_thumbnail by
//                                   shrink-on-load, ImageMagick by its jpeg:size hint, Pillow by
//                                   Image.draft
//   jpeg_read_resize_write_full     each side decodes every pixel
// vips and ImageMagick are called in this process (libvips, MagickWand; both on every core, as
// our resampler is); Pillow times itself inside its own process, without the interpreter's
// start, on one thread ("pillow_one_thread"). Every peer's picture must match ours over every
// pixel to a PSNR that the same picture moved by half a pixel does not reach.

#include "harness/Harness.h"
#include "harness/PhotoLikePicture.h"
#include "harness/PictureCheck.h"
#include "harness/WorkFolder.h"
#include "peers/ImagePeers.h"

#include "imaging/OffscreenDecoding.h"
#include "imaging/Resampling.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/devices/ProgramRunner.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

int sourceWidth() { return int(bench::inputSize(6000, 120)); }
int sourceHeight() { return int(bench::inputSize(4000, 80)); }
int targetWidth() { return int(bench::inputSize(1800, 36)); }
int targetHeight() { return int(bench::inputSize(1200, 24)); }

// The least PSNR of a peer's picture against ours. Lanczos kernels and reduced decodes differ
// a little from library to library: reduced, the peers come within 37 to 38 dB of ours, and
// a peer's picture moved by half a pixel falls to 32. Full, ours maps the first and last pixels
// onto each other where the libraries map pixel centres, which puts ours up to a third of a
// pixel off at the sides: the peers come within 33.3 dB, moved by half a pixel 30.7.
double leastPSNR(bool reduced) { return reduced ? 35 : 32; }

const fs::path& workFolder() {
    static const bench::CWorkFolder folder("vorn-image-file-bench");
    return folder.path();
}

const fs::path& sourceJPEG() {
    static const fs::path file = [] {
        const bench::tPixels picture = bench::photoLikePicture(sourceWidth(), sourceHeight());
        const fs::path path = workFolder() / "source.jpg";
        const vorn::tImageRows rows{picture.argb.data(), std::ptrdiff_t(picture.width) * 4, picture.width,
                                    picture.height};
        vorn::tWriteOptions quality90;
        quality90.jpegQuality = 922;
        if (!vorn::writeImageFile(path, vorn::tWriteFormat::jpeg, rows, quality90))
            throw std::runtime_error("cannot write the benchmark's source picture " + path.string());
        return path;
    }();
    return file;
}

// Keeps the decoder's rows as they come (no averaging): the resampler does the rest. Reduced,
// it asks for the target size, which the decoder meets by DCT scaling; else for every pixel.
class CDecodedSink final : public vorn::MImageRowSink {
public:
    explicit CDecodedSink(bool reduced) : fReduced(reduced) {}
    void requestSize(const vorn::tImageInfo& natural, int& minWidth, int& minHeight) override {
        minWidth = fReduced ? targetWidth() : natural.width;
        minHeight = fReduced ? targetHeight() : natural.height;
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

private:
    bool fReduced;
};

std::string ourReadResizeWrite(const fs::path& in, const fs::path& out, bool reduced) {
    CDecodedSink sink(reduced);
    vorn::tImageInfo info;
    if (!vorn::decodeImageFile(in, {}, info, sink) || !sink.world)
        return "our decoding failed";
    const Rect target{0, 0, SInt16(targetHeight()), SInt16(targetWidth())};
    vorn::tOwnedOffscreen small(myNewGWorld(&target));
    Rect source;
    GetPortBounds(sink.world.get(), &source);
    if (!small || !betterResizeGworldToGworld(sink.world.get(), source, small.get(), target, 4, false))
        return "our resizing failed";
    PixMapHandle pm = GetGWorldPixMap(small.get());
    const vorn::tImageRows rows{reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)), GetPixRowBytes(pm), targetWidth(),
                                targetHeight()};
    return vorn::writeImageFile(out, vorn::tWriteFormat::jpeg, rows, {}) ? "" : "our writing failed";
}

// A written result as pixels; empty unless it is a JPEG of the target size.
bench::tPixels readResult(const fs::path& file) {
    vorn::tDecodedOffscreen decoded = vorn::decodeFileToOffscreen(file, vorn::tImagePart::image, nullptr);
    if (!decoded.result || decoded.info.width != targetWidth() || decoded.info.height != targetHeight())
        return {};
    bench::tPixels pixels{targetWidth(), targetHeight(),
                          std::vector<std::uint8_t>(std::size_t(targetWidth()) * std::size_t(targetHeight()) * 4)};
    PixMapHandle pm = GetGWorldPixMap(decoded.world.get());
    for (int y = 0; y < targetHeight(); ++y)
        std::copy_n(GetPixBaseAddr(pm) + std::ptrdiff_t(y) * GetPixRowBytes(pm), std::size_t(targetWidth()) * 4,
                    pixels.at(0, y));
    return pixels;
}

fs::path resultFile(const std::string& side, bool reduced) {
    return workFolder() / (side + (reduced ? "-reduced.jpg" : "-full.jpg"));
}

// Our picture, made once for each way of decoding, that the peers' are held against.
const bench::tPixels& ourResult(bool reduced) {
    static std::map<bool, bench::tPixels> results;
    bench::tPixels& result = results[reduced];
    if (result.argb.empty()) {
        MPJobs_Init();
        const fs::path file = resultFile("ours-reference", reduced);
        if (ourReadResizeWrite(sourceJPEG(), file, reduced).empty())
            result = readResult(file);
    }
    return result;
}

// The empty string when the side's written picture matches ours.
std::string checkAgainstOurs(const std::string& side, bool reduced) {
    const bench::tPixels theirs = readResult(resultFile(side, reduced));
    if (theirs.argb.empty())
        return side + "'s result is not a JPEG of the target size";
    const double match = bench::psnr(ourResult(reduced), theirs);
    // Tiny smoke pictures are mostly border, where the libraries' edge rules differ most.
    if (!bench::smoke() && match < leastPSNR(reduced)) {
        std::ostringstream text;
        text << side << "'s picture differs from ours: PSNR " << match << " dB, less than " << leastPSNR(reduced);
        return text.str();
    }
    return {};
}

using tReadResizeWrite = std::function<std::string(const fs::path& in, const fs::path& out, bool reduced)>;

// Times the side's whole read, resize and write in this process.
void inProcess(benchmark::State& state, const std::string& side, bool reduced, const tReadResizeWrite& work) {
    MPJobs_Init();
    const fs::path in = sourceJPEG(), out = resultFile(side, reduced);
    // Once untimed: a library's start-up (vips's, ImageMagick's) is not part of the work.
    if (const std::string problem = work(in, out, reduced); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string problem = work(in, out, reduced);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    if (const std::string problem = checkAgainstOurs(side, reduced); !problem.empty())
        state.SkipWithError(problem.c_str());
}

void ours(benchmark::State& state, bool reduced) { inProcess(state, "ours", reduced, ourReadResizeWrite); }

void vips(benchmark::State& state, bool reduced) {
    inProcess(state, "vips", reduced, [](const fs::path& in, const fs::path& out, bool r) {
        return bench::peers::vipsReadResizeWrite(in, out, targetWidth(), targetHeight(), r);
    });
}

void imageMagick(benchmark::State& state, bool reduced) {
    inProcess(state, "imagemagick", reduced, [](const fs::path& in, const fs::path& out, bool r) {
        return bench::peers::magickReadResizeWrite(in, out, targetWidth(), targetHeight(), r);
    });
}

// Pillow times itself in its own process: one run of the script is one measurement.
void pillow(benchmark::State& state, bool reduced) {
    const std::string side = "pillow_one_thread";
    const fs::path out = resultFile(side, reduced), result = workFolder() / (side + ".seconds");
    const fs::path script = bench::peerScript("pillow_read_resize_write.py");
    const vorn::tProgramResult ran =
        vorn::runProgram({"/usr/bin/python3", script.string(), reduced ? "reduced" : "full", sourceJPEG().string(),
                          std::to_string(targetWidth()), std::to_string(targetHeight()), out.string(),
                          std::to_string(bench::inputSize(3, 1)), result.string()});
    if (!ran.started || ran.exitStatus != 0) {
        state.SkipWithError(("pillow did not run (bench/packages.txt): " + ran.errorOutput).c_str());
        return;
    }
    std::ifstream fields(result);
    std::string word;
    double seconds = 0;
    fields >> word >> seconds;
    if (word != "seconds" || !(seconds > 0)) {
        state.SkipWithError("pillow gave no time");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
    if (const std::string problem = checkAgainstOurs(side, reduced); !problem.empty())
        state.SkipWithError(problem.c_str());
}

const bool registered = [] {
    for (const bool reduced : {true, false}) {
        const std::string name = std::string("jpeg_read_resize_write_") + (reduced ? "reduced" : "full");
        const auto add = [&](const std::string& side, void (*run)(benchmark::State&, bool)) {
            return benchmark::RegisterBenchmark((name + "/" + side).c_str(), run, reduced)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        };
        add("ours", ours);
        add("vips", vips);
        add("imagemagick", imageMagick);
        add("pillow_one_thread", pillow)->Iterations(1);
    }
    return true;
}();

} // namespace
