// One print page drawn by the photo station: a 6 x 8 inch page at 300 dpi (1800 x 2400) with
// four image slots, each filled from its own photo-like 24-megapixel JPEG (6000 x 4000, made here
// with texture, edges and noise, so that it is the size of a photograph and decodes as slowly at
// the reduced scales these pages read; harness/PhotoLikePicture.h), a text,
// a stamp and a graphic of the graphics folder (a PNG with alpha) laid over the whole page. Each
// page reads, crops and resamples all four pictures (the current-image cache keeps one, and
// the slots show four images). The print preview draws the same page at screen resolution
// (72 dpi, 432 x 576) as the station's print preview does: each slot from the preview picture
// the station keeps on disk for the image (imaging/PreviewPictureFiles.h; made here beforehand
// through the station's own background maker, as it makes them when the images enter the
// sitting) where that holds the slot's pixels, else from the file. Each on 2 processors and on
// all. No peer draws our layouts, so these are figures of their own:
//   layout_page/<cores>: <s> s per page (goal 0.5 on 2 cores)
//   print_preview/<cores>: <s> s per page (goal 0.05 on 2 cores), with the kept pictures' longer
//     side, the seconds their making took once (one image after another, on the maker's one
//     thread) and how many of the four slots drew from them
//   print_preview_first/<cores>: the same preview before the kept pictures exist, as the
//     operator's first preview after a capture: the slots read the photos, and each draw has the
//     pictures made in the background as the station does (removed again before the next draw,
//     untimed)
//   <name>: <MB> MB peak RSS per page
//   <name>: <MB> MB per photo file (the JPEGs' mean size)
// Memory is the peak resident set while one page is drawn, above the resident set at its start
// (VmHWM reset through /proc/self/clear_refs, freed heap returned first), so it counts what a
// page needs beyond the program, not what earlier pages left behind. The page must show every
// slot's colour at its centre, and be the same to the byte as the page drawn without reading
// its files ahead.

#include "harness/Harness.h"
#include "harness/LayoutBenchPage.h"
#include "harness/ProcessMeasures.h"
#include "harness/WorkFolder.h"
#include "support/KeptPreviewCounting.h"

#include "imaging/ImageCache.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/PrefetchedReads.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotPictureSource.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/Drawing.h"
#include "platform/threads/MPJobs.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "imaging/PreviewPictureFiles.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/startup/CacheFileHandler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr short kPrintDpi = 300;
constexpr short kScreenDpi = 72;
constexpr int kGoalProcessors = 2;

// The station's cache files folder, in the work folder while a page lives.
class CBenchCacheFolder {
public:
    explicit CBenchCacheFolder(const fs::path& folder) : fBefore(gMiscellaneousFolder) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (!error && directoryIdForPath(folder, &gMiscellaneousFolder.vRefNum, &gMiscellaneousFolder.parID) == noErr)
            createCacheFileHandler();
    }
    ~CBenchCacheFolder() {
        deleteCacheFileHandler();
        gMiscellaneousFolder = fBefore;
    }

private:
    FSSpec fBefore;
};

// The shared layout page with the sitting that fills its slots.
class CBenchPage {
public:
    CBenchPage(const fs::path& folder, short dpi) : fDpi(dpi) {
        fInstallations.Install(gSlotPictureSource, &fSource);
        for (int i = 0; i < bench::kLayoutPageSlots; ++i) {
            const fs::path file = folder / ("photo" + std::to_string(i + 1) + ".jpg");
            FSSpec spec;
            if (!bench::writeLayoutPhoto(file, i) ||
                myMakeFSSpecFromPath(file, &spec) != noErr)
                return;
            auto image = std::make_unique<TImageFileObject>();
            image->IImageFileObject(std::make_unique<CFileObject>(spec), 0);
            fList.InsertLast(image.get());
            fImages.push_back(std::move(image));
        }
        const fs::path graphics = folder / "graphics";
        if (!bench::writeLayoutFrame(graphics) ||
            directoryIdForPath(graphics, &gOverlayFilesFSSpec.vRefNum, &gOverlayFilesFSSpec.parID) != noErr)
            return;
        fLayout = bench::makeLayoutBenchPage();
        const int w = bench::layoutPageWidthPoints(), h = bench::layoutPageHeightPoints();
        const Rect page{0, 0, SInt16(h * dpi / 72), SInt16(w * dpi / 72)};
        fPage.reset(myNewGWorld(&page));
        fReady = bool(fPage);
    }
    ~CBenchPage() {
        fLayout = {};
        while (fList.GetSize() > 0)
            fList.AtDelete(1);
        DisposeCurrentImageGWorldPtr();
        fInstallations.Restore();
    }

    bool ready() const { return fReady; }

    // The print preview: slots draw from the kept preview pictures where they hold the slot.
    // Each image's picture is made now, before the pages are timed, as the station makes it when
    // the image enters the sitting (one image after another on one background thread): the
    // seconds that took, or a negative figure when a picture was not made.
    double preview() {
        fSource.SetDrawsPreview(true);
        const auto begin = std::chrono::steady_clock::now();
        for (auto& image : fImages) {
            std::filesystem::path path;
            const FSSpec spec = image->GetFileSpec();
            if (pathFromFSSpec(&spec, &path) != noErr)
                return -1;
            vorn::queuePreviewPicture(path);
        }
        vorn::waitForPreviewPictures();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        for (auto& image : fImages) {
            std::filesystem::path path;
            const FSSpec spec = image->GetFileSpec();
            std::error_code error;
            if (pathFromFSSpec(&spec, &path) != noErr ||
                !fs::exists(vorn::previewPictureFile(vorn::previewPictureFolder(), path), error))
                return -1;
        }
        return seconds;
    }

    // The print preview before any kept picture is made: each slot whose picture is missing
    // reads its photo and has the picture made in the background.
    void previewFirst() { fSource.SetDrawsPreview(true); }

    // Removes the kept pictures, once those being made are made: the next preview is a first
    // one again.
    bool forgetKeptPictures() {
        vorn::waitForPreviewPictures();
        for (auto& image : fImages) {
            std::filesystem::path path;
            const FSSpec spec = image->GetFileSpec();
            std::error_code error;
            if (pathFromFSSpec(&spec, &path) != noErr)
                return false;
            fs::remove(vorn::previewPictureFile(vorn::previewPictureFolder(), path), error);
            if (error)
                return false;
        }
        return true;
    }

    // How many slots drew from the kept pictures since the last call.
    int slotsFromKeptPictures() { return std::exchange(fSource.fromKept, 0); }

    // A first preview's pixels to compare, from a draw in which no slot took a kept picture:
    // the background maker may finish one during any draw, and a slot drawn from it shows the
    // smaller picture, not its photo. Empty when no such draw came in a few tries (reading ahead
    // on few cores, the maker often finishes the first slots' pictures before the last are drawn).
    std::vector<UInt8> firstPreviewPixels(bool readAhead) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!forgetKeptPictures() || !blank())
                return {};
            (void)slotsFromKeptPictures();
            if (draw(readAhead) && slotsFromKeptPictures() == 0)
                return pixels();
        }
        return {};
    }

    // Draws every object the way the print view does, each slot showing its own image: the
    // page's files read together ahead (unless `readAhead` is false), then each object drawn.
    bool draw(bool readAhead = true) {
        vorn::CPrefetchedReads reads;
        if (readAhead) {
            eachObject([&](TLayoutObject& object) { object.ReadAhead4Printing(reads, fDpi); });
            reads.readAll();
        }
        bool drawn = true;
        eachObject([&](TLayoutObject& object) { drawn = object.Draw4Printing(fPage.get(), fDpi, nullptr) && drawn; });
        return drawn;
    }

    // The page's pixels as they are now.
    std::vector<UInt8> pixels() const {
        const Rect bounds = boundsAtOrigin(fPage.get());
        std::vector<UInt8> out;
        for (int y = 0; y < bounds.height(); ++y) {
            const UInt8* row = pixel(0, y);
            out.insert(out.end(), row, row + std::ptrdiff_t(bounds.width()) * 4);
        }
        return out;
    }

    // A new blank page, as the print view starts each page.
    bool blank() {
        const Rect bounds = boundsAtOrigin(fPage.get());
        fPage.reset(myNewGWorld(&bounds));
        return bool(fPage);
    }

    // Every slot shows its photo's tint at its centre; empty, else what is wrong.
    std::string check() const {
        for (std::size_t i = 0; i < fLayout.slots.size(); ++i) {
            const Rect r = slotPrintRect(*fLayout.slots[i], fDpi);
            const UInt8* p = pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(p[c + 1]) - int(bench::kLayoutPageTints[i][c])) > 20)
                    return "slot " + std::to_string(i + 1) + " shows (" + std::to_string(p[1]) + ", " +
                           std::to_string(p[2]) + ", " + std::to_string(p[3]) + ")";
        }
        return {};
    }

private:
    // Each object in drawing order, the source's current image set to a slot's own image.
    template <typename F> void eachObject(F&& f) {
        std::size_t slot = 0;
        for (auto& object : fLayout.objects) {
            if (slot < fLayout.slots.size() && object.get() == fLayout.slots[slot])
                fSource.SetCurrentImage(long(++slot));
            f(*object);
        }
    }

    const UInt8* pixel(int x, int y) const {
        PixMapHandle pm = GetGWorldPixMap(fPage.get());
        return reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4;
    }

    short fDpi;
    TImageFileList fList;
    std::vector<std::unique_ptr<TImageFileObject>> fImages;
    CKeptPreviewCountingSource fSource{&fList};
    vorn::CInstallations fInstallations;
    bench::tLayoutBenchPage fLayout;
    vorn::tOwnedOffscreen fPage;
    bool fReady = false;
};

std::string goal(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "(goal %g on %d cores)", seconds, kGoalProcessors);
    return text;
}

// The photos' mean size in MB, that a reader sees they are of a photograph's size.
double photoMegabytes(const fs::path& folder) {
    std::error_code error;
    double bytes = 0;
    for (int i = 0; i < bench::kLayoutPageSlots; ++i)
        bytes += double(fs::file_size(folder / ("photo" + std::to_string(i + 1) + ".jpg"), error));
    return error ? 0 : bytes / bench::kLayoutPageSlots / 1e6;
}

// The page at `dpi` on `processors` processors (0: all); `goalSeconds` per page on two.
void layoutPage(benchmark::State& state, short dpi, int processors, double goalSeconds, bool firstPreview = false) {
    const bool preview = dpi == kScreenDpi && !firstPreview;
    MPJobs_Init();
    if (processors > bench::usableProcessorCount()) {
        state.SkipWithError("fewer processors than that here");
        return;
    }
    const bench::CProcessorLimit limit(processors);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    gTextMeasurer.install(platformTextMeasurer());
    const bench::CWorkFolder folder("vorn-layout-page-bench");
    setDirectoryIndexFile(folder.path() / "index");
    const tPreviewPrefStruct previewBefore = *getMyPreviewPrefs();
    const tResizePrefStruct resizeBefore = *getMyResizePrefs();
    const FSSpec graphicsBefore = gOverlayFilesFSSpec;
    getMyPreviewPrefs()->cropMarkMode = 1;
    getMyPreviewPrefs()->cropPosition = 1;
    getMyPreviewPrefs()->printCropPosition = 1;
    getMyPreviewPrefs()->matchOrientation = 1;
    getMyPreviewPrefs()->matchRotation = 2;
    setMyResizePrefToFactoryDefaults(getMyResizePrefs());
    {
        const CBenchCacheFolder cache(folder.path() / "misc");
        CBenchPage page(folder.path(), dpi);
        if (!page.ready()) {
            state.SkipWithError("the photos, the graphic or the page could not be made");
        } else {
            if (firstPreview)
                page.previewFirst();
            const double making = preview ? page.preview() : 0;
            // The page drawn as before reading ahead, one read after another: the pages timed
            // must match it to the byte.
            bool drawn = true;
            std::vector<UInt8> expected;
            bool comparedToTheByte = true;
            // A first preview is compared to the byte only where neither draw took a kept picture.
            const auto differsFromSequential = [&](const std::vector<UInt8>& pixels) {
                comparedToTheByte = !expected.empty() && !pixels.empty();
                return comparedToTheByte && pixels != expected;
            };
            if (firstPreview) {
                expected = page.firstPreviewPixels(false);
                drawn = page.forgetKeptPictures();
            } else {
                drawn = page.draw(false);
                expected = page.pixels();
            }
            (void)page.slotsFromKeptPictures();
            drawn = page.blank() && drawn;
            double seconds = 0;
            long peakKilobytes = 0;
            int keptSlots = 0;
            for (auto _ : state) {
                const long start = bench::startPeakWatch();
                const auto begin = std::chrono::steady_clock::now();
                drawn = page.draw() && drawn;
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                state.SetIterationTime(s);
                seconds += s;
                if (start >= 0)
                    peakKilobytes = std::max(peakKilobytes, bench::peakKilobytes() - start);
                keptSlots = page.slotsFromKeptPictures();
                if (firstPreview)
                    drawn = page.forgetKeptPictures() && drawn; // outside the time set above
            }
            if (!drawn)
                state.SkipWithError("an object of the page was not drawn");
            else if (making < 0)
                state.SkipWithError("the kept preview pictures were not made");
            else if (const std::string wrong = page.check(); !wrong.empty())
                state.SkipWithError(("a slot does not show its photo: " + wrong).c_str());
            else if (firstPreview ? differsFromSequential(page.firstPreviewPixels(true))
                                  : !page.blank() || !page.draw() || page.pixels() != expected)
                state.SkipWithError("the page differs from the one drawn without reading ahead");
            else {
                state.counters["s per page " + goal(goalSeconds)] = seconds / double(state.iterations());
                state.counters["MB peak RSS per page"] = double(peakKilobytes) / 1024.0;
                state.counters["MB per photo file"] = photoMegabytes(folder.path());
                // A picture the background maker finished while the page was still being drawn
                // is drawn from, as the station draws it: said, not hidden.
                if (firstPreview) {
                    state.counters["slots drawn from a kept picture made during the draw"] = keptSlots;
                    state.counters["page compared to the byte with the one drawn without reading ahead"] =
                        comparedToTheByte;
                }
                if (preview) {
                    state.counters["px kept preview picture (longer side)"] = vorn::kPreviewPictureSide;
                    state.counters["s to make the 4 kept pictures once, beforehand (1 thread)"] = making;
                    state.counters["slots drawn from kept pictures"] = keptSlots;
                }
            }
        }
    }
    *getMyPreviewPrefs() = previewBefore;
    *getMyResizePrefs() = resizeBefore;
    gOverlayFilesFSSpec = graphicsBefore;
    setDirectoryIndexFile({});
}

BENCHMARK_CAPTURE(layoutPage, print_2, kPrintDpi, kGoalProcessors, 0.5)
    ->Name("layout_page/2_cores")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutPage, print_all, kPrintDpi, 0, 0.5)
    ->Name("layout_page/all_cores")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutPage, preview_2, kScreenDpi, kGoalProcessors, 0.05)
    ->Name("print_preview/2_cores")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutPage, preview_all, kScreenDpi, 0, 0.05)
    ->Name("print_preview/all_cores")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutPage, preview_first_2, kScreenDpi, kGoalProcessors, 0.05, true)
    ->Name("print_preview_first/2_cores")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(layoutPage, preview_first_all, kScreenDpi, 0, 0.05, true)
    ->Name("print_preview_first/all_cores")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
