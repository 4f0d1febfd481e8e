// A photo through the whole export path: read a 24-megapixel JPEG (6000 x 4000, the harness's
// photo-like picture written at quality 90), resize it with Lanczos-3 to 1800 x 1200 and write
// a JPEG of quality 75. Lines:
//   jpeg_read_resize_write_reduced  each side decodes reduced by its own means: ours by DCT
//                                   scaling just above the target, vips_thumbnail by
//                                   shrink-on-load, ImageMagick by its jpeg:size hint, Pillow by
//                                   Image.draft
//   jpeg_read_resize_write_full     each side decodes every pixel
//   jpeg_export_process_reduced     the same export as a whole process, what it costs the machine
//   jpeg_export_process_full        from the program's start to its end: our export program
//                                   (bench/programs/ExportJpeg.cpp, the same code) against
//                                   vipsthumbnail (reduced) or `vips resize` (full), ImageMagick's
//                                   convert and Pillow's script with the interpreter's start, each
//                                   timed by its processor time (user and system, every thread)
// vips and ImageMagick are called in this process (libvips, MagickWand; both on every core, as
// our resampler is); Pillow times itself inside its own process, without the interpreter's
// start, on one thread ("pillow_one_thread"). Every peer's picture must match ours over every
// pixel to a PSNR that the same picture moved by half a pixel does not reach.

#include "harness/Harness.h"
#include "harness/JpegExport.h"
#include "harness/PhotoLikePicture.h"
#include "harness/PictureCheck.h"
#include "harness/ProcessMeasures.h"
#include "harness/WorkFolder.h"
#include "peers/ImagePeers.h"

#include "imaging/OffscreenDecoding.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/devices/ProgramRunner.h"
#include "platform/threads/MPJobs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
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

std::string ourReadResizeWrite(const fs::path& in, const fs::path& out, bool reduced) {
    return bench::exportJpeg(in, out, targetWidth(), targetHeight(), reduced);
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
std::string checkAgainstOurs(const std::string& side, bool reduced, const fs::path& written) {
    const bench::tPixels theirs = readResult(written);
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
    if (const std::string problem = checkAgainstOurs(side, reduced, resultFile(side, reduced)); !problem.empty())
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
    if (const std::string problem = checkAgainstOurs(side, reduced, resultFile(side, reduced)); !problem.empty())
        state.SkipWithError(problem.c_str());
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The whole-process lines: each side is a program started afresh for every export, timed by
// its processor time, so its start, library loading and first touch of fresh memory count.
using tCommand = std::function<std::vector<std::string>(const fs::path& in, const fs::path& out, bool reduced)>;

std::string size() { return std::to_string(targetWidth()) + "x" + std::to_string(targetHeight()); }

// A program built beside vorn_bench.
fs::path builtProgram(const std::string& name) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path() / name;
    return !error && fs::exists(program, error) ? program : fs::path();
}

void wholeProcess(benchmark::State& state, const std::string& side, bool reduced, const tCommand& command) {
    const fs::path in = sourceJPEG(), out = resultFile(side + "-process", reduced);
    const std::vector<std::string> words = command(in, out, reduced);
    if (words.empty() || !fs::exists(words.front())) {
        state.SkipWithError((side + " is not installed or built (bench/packages.txt)").c_str());
        return;
    }
    const fs::path home = workFolder() / "home", said = workFolder() / (side + ".output");
    fs::create_directories(home);
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + home.string()};
    double wall = 0;
    long peak = 0;
    const auto run = [&]() -> std::optional<bench::tChildRun> {
        const bench::tChildRun child = bench::runChildProcess(words, environment, said, 0);
        if (child.exitStatus == 0)
            return child;
        std::ifstream text(said);
        const std::string reason((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
        state.SkipWithError((side + " ended with " + std::to_string(child.exitStatus) + ": " + reason).c_str());
        return std::nullopt;
    };
    if (!run()) // once untimed: the file and the programs in the page cache, as for every side
        return;
    for (auto _ : state) {
        const std::optional<bench::tChildRun> child = run();
        if (!child)
            return;
        state.SetIterationTime(child->processorSeconds);
        wall += child->seconds;
        peak = std::max(peak, child->peakKilobytes);
    }
    state.counters["s wall"] = wall / double(state.iterations());
    state.counters["MB peak RSS"] = double(peak) / 1024.0;
    if (const std::string problem = checkAgainstOurs(side, reduced, out); !problem.empty())
        state.SkipWithError(problem.c_str());
    else if (side == "ours" && fileBytes(out) != fileBytes(resultFile("ours-reference", reduced)))
        state.SkipWithError("our export program wrote other bytes than our export in this process");
}

std::vector<std::string> ourProgram(const fs::path& in, const fs::path& out, bool reduced) {
    const fs::path program = builtProgram("vorn-bench-export-jpeg");
    if (program.empty())
        return {};
    return {program.string(), reduced ? "reduced" : "full", in.string(), std::to_string(targetWidth()),
            std::to_string(targetHeight()), out.string()};
}

// Reduced: vipsthumbnail, which shrinks on load; full: `vips resize` on every decoded pixel, as
// vips_resize in process. Both Lanczos-3, quality 75, on one thread as ours is: processor time
// is what is compared, and a thread pool only adds to it.
std::vector<std::string> vipsProgram(const fs::path& in, const fs::path& out, bool reduced) {
    const std::string saved = out.string() + "[Q=75]";
    if (reduced)
        return {"/usr/bin/env", "VIPS_CONCURRENCY=1", "/usr/bin/vipsthumbnail", in.string(), "--size", size() + "!",
                "-o", saved};
    const std::string hscale = std::to_string(double(targetWidth()) / sourceWidth());
    const std::string vscale = std::to_string(double(targetHeight()) / sourceHeight());
    return {"/usr/bin/env", "VIPS_CONCURRENCY=1", "/usr/bin/vips", "resize", in.string(), saved, hscale, "--vscale",
            vscale, "--kernel", "lanczos3"};
}

// ImageMagick 6's convert by its own name (a `convert` earlier on the path may be another), on
// one thread as ours is.
std::vector<std::string> convertProgram(const fs::path& in, const fs::path& out, bool reduced) {
    std::vector<std::string> words = {"/usr/bin/convert-im6.q16", "-limit", "thread", "1"};
    if (reduced)
        words.insert(words.end(), {"-define", "jpeg:size=" + size()});
    words.insert(words.end(), {in.string(), "-filter", "Lanczos", "-resize", size() + "!", "-quality", "75",
                               out.string()});
    return words;
}

// Pillow's script run once, untimed inside, so the interpreter's start and Pillow's import count.
std::vector<std::string> pillowProgram(const fs::path& in, const fs::path& out, bool reduced) {
    return {"/usr/bin/python3", bench::peerScript("pillow_read_resize_write.py").string(),
            reduced ? "reduced" : "full", in.string(), std::to_string(targetWidth()), std::to_string(targetHeight()),
            out.string(), "0", "-"};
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
    for (const bool reduced : {true, false}) {
        const std::string name = std::string("jpeg_export_process_") + (reduced ? "reduced" : "full");
        const auto add = [&](const std::string& side, tCommand command) {
            benchmark::RegisterBenchmark((name + "/" + side).c_str(), wholeProcess, side, reduced, command)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5); // fixed before --smoke is read; tiny pictures make them quick
        };
        add("ours", ourProgram);
        add(reduced ? "vipsthumbnail" : "vips_resize", vipsProgram);
        add("imagemagick_convert", convertProgram);
        add("pillow_python", pillowProgram);
    }
    return true;
}();

} // namespace
