// The chroma-key editor as the operator feels it: a 24-megapixel green-screen portrait (the
// harness's, 6000 x 4000) over a photo-like background in the stand-alone editor (view 2120) on
// the offscreen display, the composite zoomed out to a quarter; each iteration is a sample click
// on the backdrop in the composite, from the press until
//   keyeditor_click_to_reduced_preview  the key of the reduced copy (longer side 480) is drawn
//                                       (the whole key for a picture too small to reduce)
//   keyeditor_click_to_whole_key        the whole picture keyed off the event thread is drawn
// Figures without a peer: the time per iteration is the latency.

#include "harness/GreenScreenPortrait.h"
#include "harness/Harness.h"
#include "harness/PixelsOffscreen.h"

#include "windows/chromakey/ChromaKeyView.h"
#include "windows/chromakey/ChromaKeyViewClasses.h"
#include "windows/chromakey/ChromaKeyWindow.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Application.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

int width() { return int(bench::inputSize(6000, 120)); }
int height() { return int(bench::inputSize(4000, 80)); }

// The editor with both pictures, made once for the run.
struct tEditor {
    std::unique_ptr<TApplication> application;
    TChromaKeyWindow* window = nullptr;
    TChromaKeyView* view = nullptr;
    TKeyPicture* composite = nullptr;
    Clock::time_point reducedAt, wholeAt;
};

tEditor& editor() {
    static tEditor made = [] {
        tEditor e;
        if (!gApplication)
            e.application = std::make_unique<TApplication>();
        registerFrameworkViewClasses();
        registerChromaKeyViewClasses();
        e.window = TestChromaKey();
        if (!e.window)
            return e;
        e.view = e.window->GetKeyView();
        e.composite = findSubViewAs<TKeyPicture>(*e.window, kCompositePicture);
        e.view->SetFGImagePtr(bench::offscreenOf(bench::greenScreenPortrait(width(), height()).picture).release(),
                              false);
        e.view->SetBGImagePtr(bench::offscreenOf(bench::photoLikePicture(width(), height())).release(), false);
        e.view->ZoomComposite(true);
        e.view->ZoomComposite(true);
        e.view->Preview().SetStageObserver(
            [](bool whole) { (whole ? editor().wholeAt : editor().reducedAt) = Clock::now(); });
        return e;
    }();
    return made;
}

// One sample click on the backdrop near the top-left corner, alternating between two places so
// that every click changes the key.
void clickAndTime(benchmark::State& state, bool whole) {
    tEditor& e = editor();
    if (!e.view || !e.composite) {
        state.SkipWithError("the editor could not be made");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QPoint at = (n++ % 2) ? QPoint(20, 24) : QPoint(40, 12);
        const Clock::time_point start = Clock::now();
        e.reducedAt = e.wholeAt = {};
        e.composite->DoMouseCommand(tMouseDown{at});
        gApplication->RunUntilIdle();
        // A picture too small for a reduced copy (the smoke run's) is keyed whole at once.
        const Clock::time_point end = whole || e.reducedAt == Clock::time_point{} ? e.wholeAt : e.reducedAt;
        if (end == Clock::time_point{}) {
            state.SkipWithError("no key was shown");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void clickToReducedPreview(benchmark::State& state) { clickAndTime(state, false); }
void clickToWholeKey(benchmark::State& state) { clickAndTime(state, true); }

} // namespace

BENCHMARK(clickToReducedPreview)
    ->Name("keyeditor_click_to_reduced_preview")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(clickToWholeKey)->Name("keyeditor_click_to_whole_key")->UseManualTime()->Unit(benchmark::kMillisecond);
