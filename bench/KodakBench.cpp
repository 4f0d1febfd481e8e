// Kodak DCR pictures: decoding a full-size DCR file through our camera library and family
// handler against LibRaw's own dcraw_emu on the same file, and the sharpening library's unsharp
// mask on a 48-bit picture against ImageMagick's. The "DCR" file is written by the test fixtures'
// raw generator, which writes a DNG (a Bayer mosaic in TIFF form), named IMG_0001.DCR as the
// handler finds its files: LibRaw reads it as the DNG it is, not in Kodak's own layout, so the
// line's name says so. Both sides develop it the same way (full size, AHD interpolation, camera white
// balance, no brightening, sRGB, the BT.709 curve, 16 bits a sample inside, 8 in the result: ours
// the 32-bit offscreen, dcraw_emu's an 8-bit PPM file). The decode is timed by processor time (user and
// system, every thread: LibRaw interpolates on several), dcraw_emu's less that of a run on an
// empty file, its start-up.

#include "harness/Harness.h"
#include "harness/ProcessMeasures.h"
#include "harness/PhotoLikePicture.h"
#include "harness/PictureCheck.h"
#include "harness/WorkFolder.h"

#include "capture/kodak/KodakLoader.h"
#include "capture/kodak/KodakProCameraHandler.h"
#include "capture/kodak/SharpenManager.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/devices/ProgramRunner.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/OffscreenImage.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wand/MagickWand.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

int decodeWidth() { return int(bench::inputSize(6000, 96)); }
int decodeHeight() { return int(bench::inputSize(4000, 64)); }
int sharpenWidth() { return int(bench::inputSize(6000, 96)); }
int sharpenHeight() { return int(bench::inputSize(4000, 64)); }
// The unsharp mask both sides apply: sigma 1.0 pixel, amount 80 %, no threshold.
constexpr int kRadiusTenths = 10, kAmountPercent = 80, kThreshold = 0;
// Both sides' pictures agree this well or the comparison is wrong.
constexpr double kLeastPSNR = 40.0;

bench::CWorkFolder& workFolder() {
    static bench::CWorkFolder folder("vorn-kodak-bench");
    return folder;
}

// Our libraries are found where the build puts them, for this run only.
class CLibraryFolder {
public:
    CLibraryFolder() {
        fSaved = ReadFromMyUserDefaults(kKodakLibraryFolderKey);
        const std::string folder = VORN_KODAK_LIBRARY_DIR;
        WriteToMyUserDefaults(tDefaultsData(folder.begin(), folder.end()), kKodakLibraryFolderKey, false);
    }
    ~CLibraryFolder() {
        WriteToMyUserDefaults(fSaved.value_or(tDefaultsValue(tDefaultsData{})), kKodakLibraryFolderKey, false);
    }

private:
    std::optional<tDefaultsValue> fSaved;
};

// A DCR picture with detail and colour everywhere, made once.
const fs::path& dcrFile() {
    static const fs::path file = [] {
        const fs::path path = workFolder().path() / "IMG_0001.DCR";
        rawtest::tCameraRawOptions options;
        options.width = decodeWidth();
        options.height = decodeHeight();
        options.scene = [](int x, int y) {
            const double u = double(x) / decodeWidth(), v = double(y) / decodeHeight();
            const double fine = bench::valueNoise(x, y, 6, 3);
            return rawtest::tLinearColour{0.05 + 0.5 * u * fine, 0.08 + 0.4 * v, 0.04 + 0.3 * (1 - u) * fine};
        };
        rawtest::writeCameraRaw(path, options);
        return path;
    }();
    return file;
}

bench::tPixels fromOffscreen(GWorldPtr world) {
    const QImage image = offscreenToImage(world).convertToFormat(QImage::Format_ARGB32);
    bench::tPixels pixels;
    pixels.width = image.width();
    pixels.height = image.height();
    pixels.argb.resize(std::size_t(pixels.width) * pixels.height * 4);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const QRgb rgb = image.pixel(x, y);
            std::uint8_t* to = pixels.at(x, y);
            to[0] = 255;
            to[1] = std::uint8_t(qRed(rgb));
            to[2] = std::uint8_t(qGreen(rgb));
            to[3] = std::uint8_t(qBlue(rgb));
        }
    return pixels;
}

// 16-bit RGB samples as 8-bit pixels.
bench::tPixels pixelsOf16(const std::vector<std::uint16_t>& samples, int width, int height) {
    bench::tPixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.argb.resize(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        pixels.argb[i * 4] = 255;
        for (std::size_t c = 0; c < 3; ++c)
            pixels.argb[i * 4 + 1 + c] = std::uint8_t((unsigned(samples[i * 3 + c]) * 255 + 32767) / 65535);
    }
    return pixels;
}

// An 8-bit binary PPM as pixels.
std::optional<bench::tPixels> readPPM(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    in.get();
    if (magic != "P6" || most != 255 || width <= 0 || height <= 0)
        return std::nullopt;
    std::vector<unsigned char> bytes(std::size_t(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return std::nullopt;
    std::vector<std::uint16_t> samples(bytes.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t(bytes[i] * 257); // back to the same 8 bits in pixelsOf16
    return pixelsOf16(samples, width, height);
}

std::optional<bench::tPixels> gOurDecode;

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void decodeOurs(benchmark::State& state) {
    CLibraryFolder libraries;
    FSSpec file;
    if (myMakeFSSpecFromPath(dcrFile(), &file) != noErr) {
        state.SkipWithError("no DCR file");
        return;
    }
    TKodakPro4SLRCameraHandler handler;
    double wall = 0;
    for (auto _ : state) {
        bool flag = false;
        const double startWall = wallSeconds(), start = bench::processorSeconds();
        GWorldPtr world = handler.GetImage(&file, kFamilyFullSize, flag);
        state.SetIterationTime(bench::processorSeconds() - start);
        wall += wallSeconds() - startWall;
        if (!world) {
            state.SkipWithError("our decode failed (are the Kodak libraries built?)");
            return;
        }
        if (!gOurDecode)
            gOurDecode = fromOffscreen(world);
        DisposeGWorld(world);
    }
    state.counters["s wall"] = wall / double(state.iterations());
}

// The environment this process runs with, for the peer: the same OpenMP settings on both sides.
std::vector<std::string> ownEnvironment() {
    std::vector<std::string> words;
    for (char** entry = environ; entry && *entry; ++entry)
        words.emplace_back(*entry);
    return words;
}

// dcraw_emu is a program: each run is timed less a run on an empty file (the same start, no work).
void decodeDcrawEmu(benchmark::State& state) {
    const std::optional<fs::path> program = vorn::findProgram("dcraw_emu");
    if (!program) {
        state.SkipWithError("no dcraw_emu (bench/packages.txt: libraw-bin)");
        return;
    }
    const fs::path empty = workFolder().path() / "EMPTY.DCR";
    std::ofstream(empty).flush();
    const fs::path output = fs::path(dcrFile().string() + ".ppm");
    const fs::path said = workFolder().path() / "dcraw_emu.txt";
    const std::vector<std::string> environment = ownEnvironment();
    // Camera white balance, no brightening; AHD, full size, sRGB and 8 bits a sample (ours narrows
    // its 16-bit rendition to the offscreen's 8) are its defaults.
    const auto run = [&](const fs::path& file) {
        return bench::runChildProcess({program->string(), "-w", "-W", file.string()}, environment, said, 0);
    };
    double wall = 0;
    for (auto _ : state) {
        fs::remove(output);
        const bench::tChildRun work = run(dcrFile());
        const bench::tChildRun idle = run(empty);
        if (work.exitStatus != 0) {
            state.SkipWithError("dcraw_emu failed (bench/packages.txt: libraw-bin)");
            return;
        }
        state.SetIterationTime(std::max(work.processorSeconds - idle.processorSeconds, 1e-6));
        wall += work.seconds - idle.seconds;
    }
    state.counters["s wall"] = wall / double(state.iterations());
    const std::optional<bench::tPixels> theirs = readPPM(output);
    if (!theirs) {
        state.SkipWithError("dcraw_emu wrote no picture");
        return;
    }
    if (gOurDecode) {
        const double agreement = bench::psnr(*theirs, *gOurDecode);
        state.counters["psnr_dB"] = agreement;
        if (agreement < kLeastPSNR)
            state.SkipWithError(("dcraw_emu and ours differ: PSNR " + std::to_string(agreement)).c_str());
    }
}

// --- Sharpening ---

// The 48-bit picture both sides sharpen: the photo-like test picture widened to 16 bits.
const std::vector<std::uint16_t>& sharpenInput() {
    static const std::vector<std::uint16_t> samples = [] {
        const bench::tPixels picture = bench::photoLikePicture(sharpenWidth(), sharpenHeight());
        std::vector<std::uint16_t> out(std::size_t(picture.width) * picture.height * 3);
        for (std::size_t i = 0; i < std::size_t(picture.width) * picture.height; ++i)
            for (std::size_t c = 0; c < 3; ++c)
                out[i * 3 + c] = std::uint16_t(picture.argb[i * 4 + 1 + c] * 257);
        return out;
    }();
    return samples;
}

std::optional<bench::tPixels> gOurSharpened;

void sharpenOurs(benchmark::State& state) {
    CLibraryFolder libraries;
    const int width = sharpenWidth(), height = sharpenHeight();
    TSharpenManager manager;
    if (manager.Initialize() != kKPDCNoErr) {
        state.SkipWithError("the sharpening library did not start (are the Kodak libraries built?)");
        return;
    }
    manager.SetLightnessOnly(false);
    KPDCRect rect{0, 0, height, width};
    if (manager.CreateSharpeningObject(rect, kRadiusTenths, kAmountPercent, kThreshold) != kKPDCNoErr) {
        state.SkipWithError("no sharpening filter");
        return;
    }
    std::vector<std::uint16_t> buffer;
    for (auto _ : state) {
        state.PauseTiming();
        buffer = sharpenInput();
        KPDCPixelLayout layout{3, 16, 6, width * 6, height, width, {}};
        for (int c = 0; c < 3; ++c)
            layout.plane[c] = buffer.data() + c;
        state.ResumeTiming();
        if (manager.Sharpen(&rect, &layout, &layout) != kKPDCNoErr) {
            state.SkipWithError("our sharpening failed");
            return;
        }
    }
    gOurSharpened = pixelsOf16(buffer, width, height);
}

struct tWandFree {
    void operator()(MagickWand* wand) const { DestroyMagickWand(wand); }
};

void sharpenImageMagick(benchmark::State& state) {
    static const bool started = (MagickWandGenesis(), true);
    (void)started;
    const int width = sharpenWidth(), height = sharpenHeight();
    std::unique_ptr<MagickWand, tWandFree> wand;
    for (auto _ : state) {
        state.PauseTiming();
        wand.reset(NewMagickWand());
        if (MagickConstituteImage(wand.get(), std::size_t(width), std::size_t(height), "RGB", ShortPixel,
                                  sharpenInput().data()) == MagickFalse) {
            state.SkipWithError("ImageMagick took no picture");
            return;
        }
        state.ResumeTiming();
        // Radius 0: ImageMagick sizes the kernel for the sigma itself.
        if (MagickUnsharpMaskImage(wand.get(), 0.0, kRadiusTenths / 10.0, kAmountPercent / 100.0,
                                   kThreshold / 255.0) == MagickFalse) {
            state.SkipWithError("ImageMagick's unsharp mask failed");
            return;
        }
    }
    std::vector<std::uint16_t> theirs(std::size_t(width) * height * 3);
    if (MagickExportImagePixels(wand.get(), 0, 0, std::size_t(width), std::size_t(height), "RGB", ShortPixel,
                                theirs.data()) == MagickFalse) {
        state.SkipWithError("ImageMagick gave no pixels back");
        return;
    }
    if (gOurSharpened) {
        const double agreement = bench::psnr(pixelsOf16(theirs, width, height), *gOurSharpened);
        state.counters["psnr_dB"] = agreement;
        if (agreement < kLeastPSNR)
            state.SkipWithError(("ImageMagick and ours differ: PSNR " + std::to_string(agreement)).c_str());
    }
}

} // namespace

BENCHMARK(decodeOurs)
    ->Name("kodak_dng_named_dcr_decode_processor/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(decodeDcrawEmu)
    ->Name("kodak_dng_named_dcr_decode_processor/dcraw_emu_less_empty_run")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(sharpenOurs)->Name("kodak_unsharp_48bit/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(sharpenImageMagick)->Name("kodak_unsharp_48bit/imagemagick")->Unit(benchmark::kMillisecond)->Iterations(3);
