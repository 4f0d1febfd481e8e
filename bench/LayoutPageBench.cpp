// One print page drawn by the photo station: a 6 x 8 inch page at 300 dpi (1800 x 2400) with
// four image slots, each filled from its own 24-megapixel JPEG (6000 x 4000, made here), a text,
// a stamp and a graphic of the graphics folder (a PNG with alpha) laid over the whole page. Each
// page reads, crops and resamples all four pictures (the current-image cache keeps one, and
// the slots show four images). No peer draws our layouts, so this is a figure of its own:
//   layout_page: <s> s per page
//   layout_page: <MB> MB peak RSS per page
// Memory is the peak resident set while one page is drawn, above the resident set at its start
// (VmHWM reset through /proc/self/clear_refs, freed heap returned first), so it counts what a
// page needs beyond the program, not what earlier pages left behind. The page must show every
// slot's colour at its centre.

#include "harness/Harness.h"
#include "harness/WorkFolder.h"

#include "imaging/ImageCache.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/SlotPictureSource.h"
#include "layout/graphics/GraphicsFolder.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/codecs/ImageWriters.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/Drawing.h"
#include "platform/threads/MPJobs.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/ResizeSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr short kDpi = 300;
constexpr int kSlots = 4;
constexpr const char* kCategory = "Frames";

int photoWidth() { return int(bench::inputSize(6000, 120)); }
int photoHeight() { return int(bench::inputSize(4000, 80)); }
// The page in points: 6 x 8 inches, or a tenth of it for the smoke check.
int pageWidthPoints() { return int(bench::inputSize(432, 43)); }
int pageHeightPoints() { return int(bench::inputSize(576, 58)); }

// Each photo's colour, told apart on the page.
constexpr std::array<std::array<UInt8, 3>, kSlots> kTints{
    {{200, 60, 40}, {40, 170, 60}, {50, 80, 210}, {220, 200, 40}}};

bool writeRows(const fs::path& file, vorn::tWriteFormat format, std::vector<UInt8>& argb, int width, int height) {
    std::ofstream(file).put('x');
    return bool(vorn::writeImageFile(file, format, {argb.data(), std::ptrdiff_t(width) * 4, width, height}, {}));
}

// A photo in one tint with smooth shading and fine detail, as a photo has.
bool writePhoto(const fs::path& file, const std::array<UInt8, 3>& tint) {
    const int w = photoWidth(), h = photoHeight();
    std::vector<UInt8> pixels(std::size_t(w) * std::size_t(h) * 4);
    const double scale = 6000.0 / w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            UInt8* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            const double shade = 12 * std::sin(x * scale / 310.0) * std::cos(y * scale / 270.0) +
                                 4 * std::sin((x + 2 * y) * scale / 90.0);
            p[0] = 0xFF;
            for (int c = 0; c < 3; ++c)
                p[c + 1] = UInt8(std::clamp(tint[c] + shade, 0.0, 255.0));
        }
    return writeRows(file, vorn::tWriteFormat::jpeg, pixels, w, h);
}

// A frame for the whole page: a dark border a twentieth of the width; inside, alpha 255, which
// the graphics folder's masks read as "show the page here".
bool writeFrame(const fs::path& file) {
    const int w = 600, h = 800, border = w / 20;
    std::vector<UInt8> pixels(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            UInt8* p = &pixels[(std::size_t(y) * w + x) * 4];
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            p[0] = edge ? 0 : 0xFF, p[1] = 30, p[2] = 30, p[3] = 40;
        }
    return writeRows(file, vorn::tWriteFormat::png, pixels, w, h);
}

long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Returns freed heap to the system and starts a new peak at the present resident set; the
// resident set then, in kilobytes (-1 when the peak cannot be reset).
long startPeakWatch() {
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    if (!(clear << "5" << std::flush))
        return -1;
    return statusKilobytes("VmRSS:");
}

// The page's objects, in drawing order, with the sitting that fills its slots.
class CBenchPage {
public:
    explicit CBenchPage(const fs::path& folder) {
        fPrevious = setSlotPictureSource(&fSource);
        for (int i = 0; i < kSlots; ++i) {
            const fs::path file = folder / ("photo" + std::to_string(i + 1) + ".jpg");
            FSSpec spec;
            if (!writePhoto(file, kTints[i]) || myMakeFSSpecFromPath(file, &spec) != noErr)
                return;
            auto image = std::make_unique<TImageFileObject>();
            image->IImageFileObject(std::make_unique<CFileObject>(spec), 0);
            fList.InsertLast(image.get());
            fImages.push_back(std::move(image));
        }
        const fs::path graphics = folder / "graphics";
        fs::create_directories(graphics / kCategory);
        if (!writeFrame(graphics / kCategory / "frame.png") ||
            directoryIdForPath(graphics, &gOverlayFilesFSSpec.vRefNum, &gOverlayFilesFSSpec.parID) != noErr)
            return;

        // Four slots of 2.5 x 3.25 inches in two rows (scaled with the page for the smoke check).
        const int w = pageWidthPoints(), h = pageHeightPoints();
        const int slotW = w * 180 / 432, slotH = h * 234 / 576, gapX = w * 24 / 432, gapY = h * 24 / 576;
        for (int i = 0; i < kSlots; ++i) {
            const int left = gapX + (i % 2) * (slotW + gapX), top = gapY + (i / 2) * (slotH + gapY);
            auto slot = TImageObject::New(rect(top, left, top + slotH, left + slotW));
            slot->fBorder = 1;
            slot->fBorderWidth = 2;
            fSlots.push_back(slot.get());
            fObjects.push_back(std::move(slot));
        }
        const int lineH = std::max(1, h * 20 / 576);
        auto text = TTextObject::New(rect(h - gapY - lineH, gapX, h - gapY, w / 2));
        text->fText.assign("Spring Portraits 2024");
        text->fStyle.size = 14;
        fObjects.push_back(std::move(text));
        auto stamp = TStampObject::New(rect(h - gapY - lineH, w / 2, h - gapY, w - gapX));
        stamp->fKind = 1; // the date
        stamp->fStyle.size = 14;
        fObjects.push_back(std::move(stamp));
        auto frame = TFileOverlayObject::New(rect(0, 0, h, w));
        FSSpec name;
        name.name.assign("frame.png");
        frame->SetNewFile(name, Str31(kCategory));
        fObjects.push_back(std::move(frame));
        for (auto& object : fObjects)
            object->SetConstants();
        const Rect page{0, 0, SInt16(h * kDpi / 72), SInt16(w * kDpi / 72)};
        fPage.reset(myNewGWorld(&page));
        fReady = bool(fPage);
    }
    ~CBenchPage() {
        fObjects.clear();
        while (fList.GetSize() > 0)
            fList.AtDelete(1);
        DisposeCurrentImageGWorldPtr();
        setSlotPictureSource(fPrevious);
    }

    bool ready() const { return fReady; }

    // Draws every object the way the print view does, each slot showing its own image.
    bool draw() {
        bool drawn = true;
        int slot = 0;
        for (auto& object : fObjects) {
            if (slot < kSlots && object.get() == fSlots[slot])
                fSource.SetCurrentImage(++slot);
            drawn = object->Draw4Printing(fPage.get(), kDpi, nullptr) && drawn;
        }
        return drawn;
    }

    // Every slot shows its photo's tint at its centre; empty, else what is wrong.
    std::string check() const {
        for (int i = 0; i < kSlots; ++i) {
            const Rect r = slotPrintRect(*fSlots[i], kDpi);
            const UInt8* p = pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c + 1]) - int(kTints[i][c])) > 20)
                    return "slot " + std::to_string(i + 1) + " shows (" + std::to_string(p[1]) + ", " +
                           std::to_string(p[2]) + ", " + std::to_string(p[3]) + ")";
        }
        return {};
    }

private:
    static CLongRect_AC rect(int top, int left, int bottom, int right) {
        return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
    }
    const UInt8* pixel(int x, int y) const {
        PixMapHandle pm = GetGWorldPixMap(fPage.get());
        return reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4;
    }

    TImageFileList fList;
    std::vector<std::unique_ptr<TImageFileObject>> fImages;
    TImageListPictureSource fSource{&fList};
    MSlotPictureSource* fPrevious = nullptr;
    std::vector<std::unique_ptr<TLayoutObject>> fObjects;
    std::vector<TImageObject*> fSlots;
    vorn::tOwnedOffscreen fPage;
    bool fReady = false;
};

void layoutPage(benchmark::State& state) {
    MPJobs_Init();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    installPlatformTextMeasurer();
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
        CBenchPage page(folder.path());
        if (!page.ready()) {
            state.SkipWithError("the photos, the graphic or the page could not be made");
        } else {
            double seconds = 0;
            long peakKilobytes = 0;
            bool drawn = true;
            for (auto _ : state) {
                const long start = startPeakWatch();
                const auto begin = std::chrono::steady_clock::now();
                drawn = page.draw() && drawn;
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                state.SetIterationTime(s);
                seconds += s;
                if (start >= 0)
                    peakKilobytes = std::max(peakKilobytes, statusKilobytes("VmHWM:") - start);
            }
            if (!drawn)
                state.SkipWithError("an object of the page was not drawn");
            else if (const std::string wrong = page.check(); !wrong.empty())
                state.SkipWithError(("a slot does not show its photo: " + wrong).c_str());
            else {
                state.counters["s per page"] = seconds / double(state.iterations());
                state.counters["MB peak RSS per page"] = double(peakKilobytes) / 1024.0;
            }
        }
    }
    *getMyPreviewPrefs() = previewBefore;
    *getMyResizePrefs() = resizeBefore;
    gOverlayFilesFSSpec = graphicsBefore;
    setDirectoryIndexFile({});
}

BENCHMARK(layoutPage)->Name("layout_page")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
